/*
 * Builds a throwaway set of applications and reads back what they were launched with. The
 * constructor writes a recorder script, desktop entries that run it, a MIME index and a default
 * list, then points the XDG variables at them. Launching an entry makes the script save its
 * arguments, and recorded() waits for that file and splits it. The entries must be written before
 * the index is built from them.
 */
#include "PrivateApps.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

void write(const QString& path, const QByteArray& text) {
    // Takes all before the last slash, so ".../bin/record" gets its bin folder first; opening a
    // file makes no folders.
    QDir().mkpath(path.section('/', 0, -2));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}

} // namespace

PrivateApps::PrivateApps() {
    const QString root = tmp_.path();
    // The recorder: each argument, ended by a NUL byte, in a file named after its tag.
    write(root + "/bin/record",
          "#!/bin/sh\n"
          "out=\"" +
              QFile::encodeName(root) +
              "/out/$1\"; shift\n"
              "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.part\"\n"
              "mv \"$out.part\" \"$out\"\n");
    // The Exec lines start the script directly, so it needs the execute bit, which a newly written
    // file lacks.
    QFile::setPermissions(root + "/bin/record",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(root + "/out");
    // The system's MIME database, but none of its applications.
    QDir().mkpath(root + "/share");
    QFile::link("/usr/share/mime", root + "/share/mime");
    entry("test-viewer", "viewer", "application/pdf;", "%F");
    // For i = 1 the id is "test-app-01" but the tag is "app1", and recorded() needs the tag.
    for (int i = 1; i <= pdfApps; ++i)
        entry(QStringLiteral("test-app-%1").arg(i, 2, 10, QLatin1Char('0')),
              QStringLiteral("app%1").arg(i), "application/pdf;", "%F");
    entry("test-mail", "mail", "x-scheme-handler/mailto;", "%u");
    entry("com.rtosta.zapzap", "chat", "", "%U");
    entry("test-editor", "editor", "application/x-desktop;", "%F");
    entry("test-scripts", "scripts", "application/x-shellscript;", "%F");
    // The applications' MIME index, as package installs leave it.
    QProcess::execute(QStringLiteral("update-desktop-database"), {root + "/share/applications"});
    // Each default names an entry's id plus ".desktop", so renaming an entry above means changing
    // it here too.
    write(root + "/config/mimeapps.list", "[Default Applications]\n"
                                          "application/pdf=test-viewer.desktop\n"
                                          "x-scheme-handler/mailto=test-mail.desktop\n"
                                          "application/x-desktop=test-editor.desktop\n"
                                          "application/x-shellscript=test-scripts.desktop\n");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(root + "/share"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/home-share"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root + "/config-dirs"));
    qputenv("XDG_CURRENT_DESKTOP", "");
}

void PrivateApps::entry(const QString& id, const QString& tag, const QString& mimeTypes,
                        const QString& field) const {
    const QString name = id == "test-viewer" ? QStringLiteral("Test Viewer") : id;
    write(tmp_.path() + "/share/applications/" + id + ".desktop",
          ("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + tmp_.path() +
           "/bin/record " + tag + " " + field + "\nMimeType=" + mimeTypes + "\n")
              .toUtf8());
}

QStringList PrivateApps::recorded(const QString& tag) const {
    const QString out = tmp_.path() + "/out/" + tag;
    const QDeadlineTimer deadline(10000);
    // The script renames its finished file into place, so once this name exists the recording is
    // whole.
    while (!QFile::exists(out) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<nothing recorded>")};
    QStringList args;
    for (const QByteArray& a : f.readAll().split('\0'))
        args << QFile::decodeName(a);
    // Two arguments split into three pieces, the last one empty. A launch without arguments leaves
    // an empty file, which splits into one empty piece and so gives an empty list.
    args.removeLast(); // after the last NUL
    return args;
}

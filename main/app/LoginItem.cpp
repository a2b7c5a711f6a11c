/*
 * Keeps an autostart desktop entry in step with a stored wish. set() stores the wish and then
 * writes or removes the entry, while enabled() reads the state back from the file, because others
 * may edit it too. The wish and the entry can therefore differ: restore() acts only when a wanted
 * entry is missing, and repairStale() changes an entry without touching the wish.
 */
#include "app/LoginItem.h"

#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <syslog.h>
#include <unistd.h>

namespace {

const QString programName = QStringLiteral("tenvo-dock");

// Quoting of an Exec argument as desktop entries define it; a plain path goes bare.
QString quoteExecArg(const QString& arg) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    if (plain.match(arg).hasMatch())
        return arg;
    QString out;
    for (QChar c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
    }
    // Percent signs are doubled because a single one starts a field code in an Exec value: the
    // path /opt/my app/50% is written as "/opt/my app/50%%".
    return '"' + out.replace('%', "%%") + '"';
}

// The program an Exec value starts: its first argument, unquoted as quoteExecArg quotes.
QString execProgram(const QString& exec) {
    if (!exec.startsWith(u'"'))
        return exec.section(u' ', 0, 0).replace(QStringLiteral("%%"), QStringLiteral("%"));
    // Undoes both steps of quoteExecArg: a backslash gives way to the character after it, the
    // first unescaped quote ends the argument, and doubled percent signs become single.
    QString out;
    for (qsizetype i = 1; i < exec.size() && exec[i] != u'"'; ++i) {
        if (exec[i] == u'\\' && i + 1 < exec.size())
            ++i;
        out += exec[i];
    }
    return out.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// The values of the main group's keys, as a desktop entry file holds them.
QHash<QString, QString> entryKeys(const QByteArray& text) {
    // Only lines between [Desktop Entry] and the next group header count, so the Exec of an
    // action's group cannot replace the main one. The value is everything after the first equals
    // sign: Exec=env A=1 dock gives env A=1 dock. A repeated key keeps its last value.
    QHash<QString, QString> keys;
    bool main = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            main = line == u"[Desktop Entry]";
        else if (main && line.contains(u'=') && !line.startsWith(u'#'))
            keys.insert(line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1).trimmed());
    }
    return keys;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isProgram(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString LoginItem::commandFor(const QString& program, const QString& searchPath) {
    const QString self = QFileInfo(program).canonicalFilePath();
    // The first program of that name on the path decides, as it is the one a bare name would
    // start. With /usr/local/bin:/usr/bin and this program in /usr/bin, a different copy in
    // /usr/local/bin makes the result the full path. Comparing canonical paths lets a symlink
    // count as the same program.
    for (const QString& dir : searchPath.split(u':', Qt::SkipEmptyParts)) {
        const QString candidate = dir + u'/' + programName;
        if (isProgram(candidate))
            return QFileInfo(candidate).canonicalFilePath() == self ? programName : program;
    }
    return program;
}

QString LoginItem::runningCommand() {
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return commandFor(self.isEmpty() ? QCoreApplication::applicationFilePath() : self,
                      qEnvironmentVariable("PATH"));
}

QString LoginItem::standardEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/com.mervane.edgeshelf.desktop");
}

LoginItem::LoginItem(Defaults& defaults, QString entryPath, QString command)
    : defaults_(defaults), entryPath_(std::move(entryPath)), command_(std::move(command)) {}

bool LoginItem::enabled() const {
    if (!QFileInfo(entryPath_).isFile())
        return false;
    const QHash<QString, QString> keys = entryKeys(readAll(entryPath_));
    return keys.value(QStringLiteral("Hidden")) != u"true" &&
           keys.value(QStringLiteral("X-GNOME-Autostart-enabled")) != u"false";
}

bool LoginItem::wanted() const {
    const QVariant v = defaults_.object("startAtLogin");
    // A stored value of another type counts as never stated.
    return v.typeId() == QMetaType::Bool ? v.toBool() : true;
}

QString LoginItem::writeText(const QByteArray& text) const {
    if (!QDir().mkpath(QFileInfo(entryPath_).absolutePath()))
        return QStringLiteral("cannot create the autostart folder");
    // QSaveFile writes to a temporary file and renames it over the entry on commit, so a failed
    // write leaves the old entry whole.
    QSaveFile f(entryPath_);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit())
        return f.errorString();
    return {};
}

// The whole file is replaced, so a Hidden=true written elsewhere is gone and the last line
// switches the entry on again.
QString LoginItem::writeEntry() const {
    return writeText("[Desktop Entry]\n"
                     "Type=Application\n"
                     "Name=Tenvo Dock\n"
                     "Comment=Your folders and files on any edge of the screen\n"
                     "Exec=" +
                     quoteExecArg(command_).toUtf8() +
                     "\n"
                     "Icon=" +
                     iconName.toUtf8() +
                     "\n"
                     "Terminal=false\n"
                     "X-GNOME-Autostart-enabled=true\n");
}

// The wish is stored even when the file step fails. A failure is only logged, so a caller that
// needs the real outcome asks enabled() afterwards.
void LoginItem::set(bool on) {
    defaults_.set("startAtLogin", on);
    QString error;
    if (on) {
        error = writeEntry();
    } else {
        error = unregister(entryPath_);
    }
    if (!error.isEmpty())
        syslog(LOG_WARNING, "%s",
               ("Tenvo Dock: Start at Login " + QString(on ? "on" : "off") + " failed: " + error)
                   .toUtf8()
                   .constData());
}

void LoginItem::restore() {
    if (wanted() && !QFileInfo::exists(entryPath_))
        set(true);
}

void LoginItem::firstLaunch() {
    if (QFileInfo::exists(entryPath_))
        defaults_.set("startAtLogin", enabled());
    else
        set(true);
}

QStringList LoginItem::watchPaths() const {
    const QFileInfo entry(entryPath_);
    QStringList paths;
    if (entry.exists())
        paths << entryPath_;
    const QString folder = entry.absolutePath();
    // The folder's watch catches the entry being created; while the folder is missing, its
    // parent's watch catches the folder being created.
    if (QFileInfo(folder).isDir())
        paths << folder;
    else if (const QString parent = QFileInfo(folder).absolutePath(); QFileInfo(parent).isDir())
        paths << parent;
    return paths;
}

// An entry without an Exec value, a missing file included, is left alone. A program given with a
// slash is checked as a file, a bare name is looked up on the search path.
void LoginItem::repairStale() {
    const QByteArray text = readAll(entryPath_);
    const QString exec = entryKeys(text).value(QStringLiteral("Exec"));
    if (exec.isEmpty())
        return;
    const QString program = execProgram(exec);
    if (program.contains(u'/') ? isProgram(program)
                               : !QStandardPaths::findExecutable(program).isEmpty())
        return;
    QByteArrayList lines = text.split('\n');
    bool main = false;
    // Lines are changed in place and joined again, so other groups, translations and a
    // switched-off state survive.
    for (QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('['))
            main = trimmed == "[Desktop Entry]";
        else if (main && trimmed.startsWith("Exec="))
            line = "Exec=" + quoteExecArg(command_).toUtf8();
        else if (main && trimmed == "Icon=folder")
            line = "Icon=" + iconName.toUtf8();
    }
    const QString error = writeText(lines.join('\n'));
    if (!error.isEmpty())
        syslog(LOG_WARNING, "Tenvo Dock: cannot update the login item: %s", qPrintable(error));
}

QString LoginItem::unregister(const QString& entryPath) {
    // A missing entry, or a missing folder for it, is a login item already gone.
    if (::unlink(QFile::encodeName(entryPath).constData()) == 0 || errno == ENOENT ||
        errno == ENOTDIR)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

#include "app/LoginItem.h"

#include "platform/Defaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <syslog.h>
#include <unistd.h>

namespace {
// Quoting of an Exec argument as desktop entries define it.
QString quoteExecArg(const QString& arg) {
    QString out;
    for (QChar c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
    }
    return '"' + out.replace('%', "%%") + '"';
}
} // namespace

QString LoginItem::standardEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/com.mervane.edgeshelf.desktop");
}

LoginItem::LoginItem(Defaults& defaults, QString entryPath, QString command)
    : defaults_(defaults), entryPath_(std::move(entryPath)), command_(std::move(command)) {}

bool LoginItem::enabled() const {
    return QFileInfo(entryPath_).isFile();
}

bool LoginItem::wanted() const {
    const QVariant v = defaults_.object("startAtLogin");
    return v.typeId() == QMetaType::Bool ? v.toBool() : true;
}

QString LoginItem::writeEntry() const {
    if (!QDir().mkpath(QFileInfo(entryPath_).absolutePath()))
        return QStringLiteral("cannot create the autostart folder");
    QSaveFile f(entryPath_);
    const QByteArray text = "[Desktop Entry]\n"
                            "Type=Application\n"
                            "Name=Tenvo Dock\n"
                            "Comment=Your folders and files on any edge of the screen\n"
                            "Exec=" +
                            quoteExecArg(command_).toUtf8() +
                            "\n"
                            "Icon=folder\n"
                            "Terminal=false\n"
                            "X-GNOME-Autostart-enabled=true\n";
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit())
        return f.errorString();
    return {};
}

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
    if (wanted() && !enabled())
        set(true);
}

QString LoginItem::unregister(const QString& entryPath) {
    // A missing entry, or a missing folder for it, is a login item already gone.
    if (::unlink(QFile::encodeName(entryPath).constData()) == 0 || errno == ENOENT ||
        errno == ENOTDIR)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

#pragma once

#include <QString>
#include <QStringList>

class Defaults;

// Start at login through an XDG autostart entry, and the user's wish ("startAtLogin").
class LoginItem {
public:
    // $XDG_CONFIG_HOME/autostart/com.mervane.edgeshelf.desktop
    static QString standardEntryPath();

    // The command of the entry for the program at `program` (this process's, resolved from
    // /proc/self/exe): its bare name when the search path finds that very program, else the
    // path. `searchPath` is a PATH value.
    static QString commandFor(const QString& program, const QString& searchPath);
    // The command for the running program.
    static QString runningCommand();
    // The icon of the application, installed in the hicolor theme.
    static inline const QString iconName = QStringLiteral("com.mervane.edgeshelf");

    // `command` is the program the entry starts.
    LoginItem(Defaults& defaults, QString entryPath, QString command);

    // The entry is registered and not switched off in it (Hidden, or
    // X-GNOME-Autostart-enabled=false, as the desktop's own startup settings write it).
    bool enabled() const;
    // The user's stored wish; true when never stated.
    bool wanted() const;
    void set(bool on);
    // Registers again a login item whose entry was lost while the user still wants it. An
    // entry that is there but switched off stays so: that was the user's doing elsewhere.
    void restore();
    // The first launch switches start at login on, unless an entry is there already: then
    // what it says is the user's choice, taken as the wish and left as it is.
    void firstLaunch();
    // What to watch for changes of the entry made elsewhere: the entry, and the nearest of
    // its folder and that folder's parent that exists.
    QStringList watchPaths() const;
    // Points an entry whose program no longer exists (written by an older build, say) at this
    // program and its icon, editing only those lines.
    void repairStale();
    // Removes the entry without touching the wish. Empty when it is gone (or was not
    // there), else why it could not be removed.
    static QString unregister(const QString& entryPath);

private:
    // Empty on success, else the reason.
    QString writeEntry() const;
    QString writeText(const QByteArray& text) const;
    Defaults& defaults_;
    QString entryPath_;
    QString command_;
};

#pragma once

#include <QString>

class Defaults;

// Start at login through an XDG autostart entry, and the user's wish ("startAtLogin").
class LoginItem {
public:
    // $XDG_CONFIG_HOME/autostart/com.mervane.edgeshelf.desktop
    static QString standardEntryPath();

    // `command` is the program the entry starts.
    LoginItem(Defaults& defaults, QString entryPath, QString command);

    // The entry is registered.
    bool enabled() const;
    // The user's stored wish; true when never stated.
    bool wanted() const;
    void set(bool on);
    // Registers again a login item that was lost while the user still wants it.
    void restore();
    // Removes the entry without touching the wish. Empty when it is gone (or was not
    // there), else why it could not be removed.
    static QString unregister(const QString& entryPath);

private:
    // Empty on success, else the reason.
    QString writeEntry() const;
    Defaults& defaults_;
    QString entryPath_;
    QString command_;
};

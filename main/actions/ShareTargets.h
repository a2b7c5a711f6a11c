#pragma once

#include "platform/Workspace.h"

#include <QString>
#include <QStringList>
#include <vector>

// Where files can be shared to: chat and mail applications that take them by paste (each
// found by a short list of desktop-entry ids) and the desktop's own ways of sending files.
class ShareTargets {
public:
    struct Target {
        QString title;
        // The desktop-entry ids the application goes by, the most likely first.
        QStringList ids;
        // Shown after sharing.
        QString hint;
        // A mail client that gets a new message.
        bool newEmail = false;
    };
    // An installed target and the application found for it.
    struct Found {
        Target target;
        Workspace::App app;
    };
    // A program of the desktop that sends the files itself.
    struct Service {
        QString title;
        QString icon;
        QString program;
        QStringList arguments;
        bool operator==(const Service&) const = default;
    };

    static const std::vector<Target>& targets();
    // The installed targets, in order.
    static std::vector<Found> installed(const Workspace& workspace);
    // The services present for these files: mail with attachments when a mail client is
    // set up, Bluetooth when its sender is installed.
    static std::vector<Service> services(const Workspace& workspace, const QStringList& paths);
    // A new message's subject: the file's name for one file, else how many.
    static QString subject(const Workspace& workspace, const QStringList& paths);
    // A "mailto" URL without an address whose subject is percent-encoded.
    static QString mailto(const QString& subject);
    // "Copy File" or "Copy 3 Files".
    static QString copyTitle(int count);
};

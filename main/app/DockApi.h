#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

class QDBusArgument;

// What the dock's scripting interface on the session bus and the command line that talks to it
// agree on: the interface, what a kept item looks like on the wire and which paths a request
// may name. Any peer on the user's session bus may call it, as the bus belongs to the user.
class DockApi {
public:
    static inline const QString interface = QStringLiteral("com.mervane.edgeshelf.Dock");

    // One entry of the dock: kind is "folder", "file", "missing" (a kept path that is not
    // there now), "group" (name and items set) or "separator".
    struct Item {
        QString kind;
        QString path;
        QString name;
        QStringList items;
        bool operator==(const Item&) const = default;
    };

    // Registers Item with Qt's D-Bus type system; both sides call it before their first call.
    static void registerTypes();

    // Why `paths` cannot be kept (a path that is not absolute, or names nothing), naming the
    // first such path; absent when all can.
    static std::optional<QString> keepError(const QStringList& paths);
    // Why `paths` cannot be removed from a dock keeping `kept`; absent when all can.
    static std::optional<QString> removeError(const QStringList& paths, const QStringList& kept);
    // The kind of a kept path as it is on disk now.
    static QString kindOf(const QString& path);
};

QDBusArgument& operator<<(QDBusArgument& arg, const DockApi::Item& item);
const QDBusArgument& operator>>(const QDBusArgument& arg, DockApi::Item& item);

Q_DECLARE_METATYPE(DockApi::Item)

/*
 * The rules and the wire format shared by the two ends of the scripting interface. Requests are
 * checked before they are acted on, and a check returns either nothing or the text of the first
 * problem. The stream operators carry an Item over D-Bus once registerTypes has run.
 */
#include "app/DockApi.h"

#include "model/Paths.h"

#include <QDBusArgument>
#include <QDBusMetaType>

namespace {

// An empty list is an error too, so a request without paths does not pass as done.
std::optional<QString> notAbsolute(const QStringList& paths) {
    for (const QString& p : paths)
        if (!p.startsWith(u'/'))
            return QStringLiteral("not an absolute path: %1").arg(p);
    if (paths.isEmpty())
        return QStringLiteral("no path given");
    return std::nullopt;
}

} // namespace

void DockApi::registerTypes() {
    qDBusRegisterMetaType<Item>();
    qDBusRegisterMetaType<QList<Item>>();
}

std::optional<QString> DockApi::keepError(const QStringList& paths) {
    if (auto error = notAbsolute(paths))
        return error;
    // Runs after the whole list has passed the form check: for "/gone" and "b", the error names
    // "b".
    for (const QString& p : paths)
        if (!exists(p))
            return QStringLiteral("no such file or folder: %1").arg(p);
    return std::nullopt;
}

std::optional<QString> DockApi::removeError(const QStringList& paths, const QStringList& kept) {
    if (auto error = notAbsolute(paths))
        return error;
    // The disk is not asked whether the path exists, so a kept item that has since gone can still
    // be removed. `kept` is compared as given and must already be in normalizePath's form.
    for (const QString& p : paths)
        if (!kept.contains(normalizePath(p)))
            return QStringLiteral("not in the dock: %1").arg(p);
    return std::nullopt;
}

QString DockApi::kindOf(const QString& path) {
    if (!exists(path))
        return QStringLiteral("missing");
    return isFolder(path) ? QStringLiteral("folder") : QStringLiteral("file");
}

// The order of the fields is the wire format; operator>> must read them in the same order.
QDBusArgument& operator<<(QDBusArgument& arg, const DockApi::Item& item) {
    arg.beginStructure();
    arg << item.kind << item.path << item.name << item.items;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, DockApi::Item& item) {
    arg.beginStructure();
    arg >> item.kind >> item.path >> item.name >> item.items;
    arg.endStructure();
    return arg;
}

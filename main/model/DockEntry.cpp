/*
 * Cuts off the six characters of "group:"; that prefix alone gives an empty id, not an absent one.
 */
#include "model/DockEntry.h"

std::optional<QString> DockEntry::groupID() const {
    if (!path.startsWith(QLatin1String("group:")))
        return std::nullopt;
    return path.mid(6);
}

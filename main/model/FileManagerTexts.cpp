/*
 * Finds the id's pattern and fills in the name; the row is dereferenced unchecked, so each Id
 * needs one in the table.
 */
#include "model/FileManagerTexts.h"

#include <algorithm>

QString FileManagerTexts::text(Id id, const QString& name) {
    const auto row =
        std::find_if(table.begin(), table.end(), [id](const Row& r) { return r.id == id; });
    return QString::fromUtf16(row->pattern)
        .arg(name.isEmpty() ? QString::fromUtf16(fallbackName) : name);
}

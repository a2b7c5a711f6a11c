#pragma once

#include <QString>
#include <optional>

// One row of a browser column.
struct BrowserRow {
    QString path;
    // Full, never shortened.
    QString name;
    bool isFolder = false;
    // A second line under the name: only search results have one.
    std::optional<QString> detail;
    bool operator==(const BrowserRow&) const = default;
};

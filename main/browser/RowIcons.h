#pragma once

#include <QIcon>
#include <QString>
#include <map>

// Icons for browser rows. A file with an extension gets its type's icon, one per type for
// the whole program, so a folder of thousands of files loads a handful of icons; folders,
// packages and files without an extension get the file's own.
class RowIcons {
public:
    QIcon icon(const QString& path, bool isFolder);

private:
    std::map<QString, QIcon> byType_;
};

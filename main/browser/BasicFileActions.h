#pragma once

#include "browser/FileActionsPort.h"

// Opening through the desktop's default applications, and menus that offer just that, until
// the full file menus are in.
class BasicFileActions : public FileActionsPort {
public:
    void open(const QString& path) override;
    void reveal(const QString& path) override;
    std::unique_ptr<QMenu> menu(const QString& path, bool isFolder, bool kept,
                                QWidget* anchor) override;
    std::unique_ptr<QMenu> menu(const QStringList& paths, const QSet<QString>& kept,
                                QWidget* anchor) override;
};

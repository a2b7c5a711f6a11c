#pragma once

#include "ports/FileActionsPort.h"

// Records what it is asked as "what argument"; its menus hold one item named after them.
class FakeFileActions : public FileActionsPort {
public:
    QStringList calls;

    void open(const QString& path) override { calls << "open " + path; }
    void reveal(const QString& path) override { calls << "reveal " + path; }
    std::unique_ptr<QMenu> menu(const QString& path, bool isFolder, bool kept,
                                QWidget* anchor) override;
    std::unique_ptr<QMenu> menu(const QStringList& paths, const QSet<QString>& kept,
                                QWidget* anchor) override;
    QMenu* shareMenu(const QStringList& paths, QWidget* parent) override;
};

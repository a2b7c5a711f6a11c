#pragma once

#include "browser/FileActionsPort.h"

#include <functional>

// Opening through the desktop's default applications and the full-screen viewer, and menus
// that offer just these, until the full file menus are in.
class BasicFileActions : public FileActionsPort {
public:
    // `quickLook` shows the items in the full-screen viewer.
    explicit BasicFileActions(std::function<void(const QStringList&)> quickLook);
    void open(const QString& path) override;
    std::unique_ptr<QMenu> menu(const QString& path, bool isFolder, bool kept,
                                QWidget* anchor) override;
    std::unique_ptr<QMenu> menu(const QStringList& paths, const QSet<QString>& kept,
                                QWidget* anchor) override;

private:
    std::function<void(const QStringList&)> quickLook_;
};

/*
 * Base bodies for part of the interface the dock view, its tiles and its grip use: icons and beeps
 * reach real services, while the rest do nothing or return fixed neutral answers. The functions
 * stay pure virtual despite these bodies, so a concrete host must still override them and reaches
 * a body here only through a qualified call.
 */
#include "dock/DockViewHost.h"

#include "dock/FileIcons.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>

bool DockViewHost::isShown() const {
    return true;
}

bool DockViewHost::menuOpen() const {
    return false;
}

void DockViewHost::setMenuOpen(bool) {}

bool DockViewHost::internalDragActive() const {
    return false;
}

bool DockViewHost::movingDock() const {
    return false;
}

void DockViewHost::trackMove(Point) {}

QIcon DockViewHost::icon(const QString& path, bool available) {
    return FileIcons::icon(path, available);
}

void DockViewHost::beep() {
    QApplication::beep();
}

void DockViewHost::hoverLabelShow(const QString&, const QString&, const QWidget*, const QRectF&) {}

void DockViewHost::browserCloseAll() {}

void DockViewHost::browserToggle(const QString&, const Rect&) {}

void DockViewHost::browserTogglePreview(const QString&, const Rect&) {}

void DockViewHost::browserGroupAddItems() {}

void DockViewHost::fileActionsReveal(const QString&) {}

void DockViewHost::fileActionsOpen(const QString&) {}

// The menu is empty and has no parent, so the returned pointer alone owns it.
std::unique_ptr<QMenu> DockViewHost::fileActionsMenu(const QString&, bool, bool, QWidget*) {
    return std::make_unique<QMenu>();
}

std::optional<GroupStore::Group> DockViewHost::groupStoreGroup(const QString&) const {
    return std::nullopt;
}

void DockViewHost::groupStoreDelete(const QString&) {}

#pragma once

#include "ports/BrowserPort.h"

// The dock as the browser sees it: a frame and an edge set by the test; counts what it is told.
class FakeBrowserDock : public BrowserPort::Dock {
public:
    Rect frame;
    DockEdge dockEdge = DockEdge::right;
    QStringList kept;
    bool menuOpen = false;
    int panelsChangedCount = 0;

    Rect dockFrame() const override { return frame; }
    DockEdge edge() const override { return dockEdge; }
    QStringList keptPaths() const override { return kept; }
    void setMenuOpen(bool open) override { menuOpen = open; }
    void panelsChanged() override { ++panelsChangedCount; }
};

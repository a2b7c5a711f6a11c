#pragma once

#include "FakeDesktop.h"
#include "FakeDockViewHost.h"
#include "ManualClock.h"

#include "dock/DockView.h"
#include "model/DockEntry.h"
#include "platform/Defaults.h"

#include <QTemporaryDir>

// A real dock view over a recording host, with the settings registered, on a desktop of one
// 1440 × 900 screen.
struct DockViewRig {
    DockViewRig();

    // An empty file in the rig's folder (folders on the way are made); its path.
    QString file(const QString& name) const;
    // Empty files "f0" … "f<count - 1>" in the rig's folder; their paths.
    QStringList emptyFiles(int count) const;
    // A kept (pinned) or open-only entry for the path.
    static DockEntry entry(const QString& path, bool pinned = true);
    // Keeps the paths in the host's store; their entries, for the view.
    std::vector<DockEntry> kept(const QStringList& paths);

    QTemporaryDir tmp;
    Defaults defaults;
    ManualClock clock;
    FakeDockViewHost host{defaults, clock};
    FakeDesktop desktop;
    DockView view{host, defaults, clock, desktop};
};

#include "dock/DockParts.h"
#include "DockRig.h"
#include "DockTestPeer.h"
#include "dock/DockItemView.h"
#include "dock/DockPanel.h"
#include "dock/DockParts.h"
#include "dock/DockView.h"
#include "model/Settings.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The real panel and view as the program builds them, driven by a fake desktop.
TEST(DockPartsTest, TheShownDockDrawsItsTilesAndGrip) {
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath("Documents");
    QDir(tmp.path()).mkpath("Projects");
    DockRig rig;
    Settings(rig.defaults).setAutoHide(false);
    rig.desktop.setScreenFrames({Rect(0, 0, 1440, 900)});
    rig.store.append({tmp.filePath("Documents"), tmp.filePath("Projects")});
    auto controller = rig.makeController(DockParts::factory(rig.defaults, rig.clock, rig.desktop));
    DockController& dock = *controller;
    dock.start();
    rig.clock.advance(1);
    QApplication::processEvents();

    auto* panel = dynamic_cast<DockPanel*>(&DockTestPeer::panel(dock));
    ASSERT_NE(panel, nullptr);
    // Sliding in from 36 points out (the slide runs on the window system's time).
    const Rect frame = panel->frame();
    EXPECT_EQ(frame.size, (Size{92, 216}));
    EXPECT_EQ(frame.minY(), 342);
    EXPECT_TRUE(frame.minX() >= 1344 && frame.minX() <= 1380) << frame.minX();
    auto* view = qobject_cast<DockView*>(panel->content());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), QSize(92, 216));
    DockItemView* tile = view->tile("k:" + tmp.filePath("Documents"));
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isVisible());
    EXPECT_EQ(tile->geometry(), QRect(0, 42, 92, 74));

    // Something is drawn inside the first tile's icon area (the icon, not the plain panel).
    const QImage image = panel->grab().toImage();
    const QColor background = image.pixelColor(46, 40);
    int differing = 0;
    for (int y = 47; y < 47 + 48; ++y)
        for (int x = 22; x < 22 + 48; ++x)
            differing += image.pixelColor(x, y) != background;
    EXPECT_GT(differing, 200);
}

} // namespace

#include "dock/HoverLabel.h"
#include "FakeDesktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const Rect visible(0, 0, 1440, 875);
const Size labelSize{200, 40};

TEST(HoverLabelTest, PlacedTenPointsOutsideTheDockOnTheTilesLevel) {
    const Rect icon(20, 400, 48, 48); // centre (44, 424)
    struct Case {
        DockEdge edge;
        Rect dock;
        Rect expected;
    } cases[] = {
        {DockEdge::left, Rect(4, 200, 92, 500), Rect(106, 404, 200, 40)},
        {DockEdge::right, Rect(1344, 200, 92, 500), Rect(1134, 404, 200, 40)},
        {DockEdge::bottom, Rect(4, 4, 600, 92), Rect(4, 106, 200, 40)}, // clamped at x
        {DockEdge::top, Rect(4, 779, 600, 92), Rect(4, 729, 200, 40)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HoverLabel::placement(c.edge, icon, c.dock, labelSize, visible), c.expected)
            << DockEdges::rawValue(c.edge).toStdString();
}

TEST(HoverLabelTest, KeptFourPointsInsideTheVisibleFrame) {
    // A tile near the top of a right dock would push the label past the top.
    const Rect icon(1360, 860, 48, 48);
    const Rect dock(1344, 300, 92, 571);
    EXPECT_EQ(HoverLabel::placement(DockEdge::right, icon, dock, labelSize, visible),
              Rect(1134, 831, 200, 40));
    // Without a screen there is no clamping.
    EXPECT_EQ(HoverLabel::placement(DockEdge::right, icon, dock, labelSize, std::nullopt),
              Rect(1134, 864, 200, 40));
}

TEST(HoverLabelTest, LongTextNeverMakesItWiderThanTheMaximum) {
    const Size small = HoverLabel::sizeFor("Docs", "~/Work");
    const Size huge = HoverLabel::sizeFor("Docs", QString(400, 'x'));
    EXPECT_LT(small.width, 200);
    EXPECT_EQ(huge.width, HoverLabel::maxWidth);
    EXPECT_GT(small.height, 2 * HoverLabel::padY + 10);
}

TEST(HoverLabelTest, OnlyItsOwnerOrNobodyHidesIt) {
    QWidget window;
    window.resize(200, 200);
    QWidget tileA(&window), tileB(&window);
    window.show();
    FakeDesktop desktop;
    desktop.setScreenFrames({Rect(0, 0, 1440, 900)});
    HoverLabel label(desktop);
    label.show("A", "~/a", &tileA, QRectF(0, 0, 48, 48), Rect(0, 0, 92, 200), DockEdge::left);
    label.show("B", "~/b", &tileB, QRectF(0, 0, 48, 48), Rect(0, 0, 92, 200), DockEdge::left);
    EXPECT_TRUE(label.isVisible());
    label.hide(&tileA); // A was left after B took the label
    EXPECT_TRUE(label.isVisible());
    EXPECT_EQ(label.owner(), &tileB);
    label.hide(&tileB);
    EXPECT_FALSE(label.isVisible());
    label.show("B", "~/b", &tileB, QRectF(0, 0, 48, 48), Rect(0, 0, 92, 200), DockEdge::left);
    label.hide(nullptr);
    EXPECT_FALSE(label.isVisible());
    EXPECT_EQ(label.owner(), nullptr);

    QWidget orphan; // not in a shown window: ignored
    label.show("X", "", &orphan, QRectF(), Rect(), DockEdge::left);
    EXPECT_FALSE(label.isVisible());
}

TEST(HoverLabelTest, PlacedOnTheDesktopsScreensNotQts) {
    // Qt's space begins at the second screen's top, global 1380; the primary's visible frame
    // stops 25 below its top.
    FakeDesktop desktop;
    desktop.setScreens({{"S0", Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875)},
                        {"S1", Rect(1440, 300, 1920, 1080), Rect(1440, 300, 1920, 1080)}});
    ASSERT_NE(QGuiApplication::primaryScreen()->geometry().bottom() + 1, 1380);
    // A dock on the primary's left edge, global (4, 400, 92, 500), with a tile at its top.
    QWidget dock;
    dock.setGeometry(4, 1380 - 900, 92, 500);
    QWidget tile(&dock);
    tile.setGeometry(22, 10, 48, 48);
    dock.show();
    HoverLabel label(desktop);
    label.show("Docs", "~/Docs", &tile, QRectF(0, 0, 48, 48), Rect(4, 400, 92, 500),
               DockEdge::left);
    ASSERT_TRUE(label.isVisible());
    // Level with the tile (global 842..890) it would reach above the visible frame: its top
    // stays 4 below it, global 871.
    EXPECT_EQ(label.geometry().topLeft(), QPoint(106, 1380 - 871));
}

} // namespace

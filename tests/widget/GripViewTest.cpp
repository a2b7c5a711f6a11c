/*
 * Checks the dock's grip inside a real DockView: the bar it draws, the label it asks for on hover,
 * and the move or menu it requests. Events are sent straight to the widget, and the rig's host
 * plays two parts: its fields for edge, shown, moving and menu are inputs, while its lists and
 * counter record what the grip asked for. Those records pile up within a test, so a test that
 * loops over cases clears them between steps.
 */
#include "dock/GripView.h"
#include "DockViewRig.h"
#include "dock/DockView.h"
#include "model/Settings.h"
#include "platform/Defaults.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct GripViewTest : testing::Test, DockViewRig {
    // Borrowed from the view, which is in a base class and so is already built when this is
    // initialised.
    GripView* grip = view.grip();

    // Gives the view the shape of a dock on this edge, 92 across and as long as fit() says: 92
    // wide on the left or right, 92 high at the top or bottom. The grip's size and bar are to be
    // read after this.
    void layOut(DockEdge edge) {
        host.dockEdge = edge;
        const double length = view.fit(2000);
        const bool vertical = DockEdges::vertical(edge);
        view.resize(vertical ? 92 : int(length), vertical ? int(length) : 92);
        view.layoutItems(false);
    }
    // Sent directly, so hovering does not depend on where the real pointer is.
    void enter() {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(grip, &event);
    }
    void leave() {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(grip, &event);
    }
    // Renders without DrawWindowBackground onto a transparent image, so a pixel's alpha comes from
    // the grip's own painting and can be compared with the expected opacity.
    QImage pixels() const {
        QImage image(grip->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        grip->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
};

TEST_F(GripViewTest, BarRunsAcrossTheDockAndDarkensWhileHoveredOrMoving) {
    struct Case {
        DockEdge edge;
        bool hovering, moving;
        QSize bar;
        int alpha;
    };
    // Hovering and moving are tried one at a time, as either alone must darken the bar. An alpha
    // of 64 is about a quarter of 255 and 153 is 0.6 of it.
    const Case cases[] = {
        {DockEdge::left, false, false, {28, 4}, 64},
        {DockEdge::right, true, false, {28, 4}, 153},
        {DockEdge::bottom, false, true, {4, 28}, 153},
        {DockEdge::top, false, false, {4, 28}, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DockEdges::rawValue(c.edge).toStdString());
        layOut(c.edge);
        host.moving = c.moving;
        // Both branches send an event because the same grip serves all cases: the bottom case has
        // to undo the hover that the right case left behind.
        c.hovering ? enter() : leave();
        const QSize size = grip->size();
        EXPECT_EQ(size, DockEdges::vertical(c.edge) ? QSize(92, 18) : QSize(18, 92));
        const QRectF bar = grip->bar();
        EXPECT_EQ(bar.size(), QSizeF(c.bar));
        EXPECT_EQ(bar.center(), QRectF(grip->rect()).center());

        const QImage image = pixels();
        // On a vertical dock the grip is 92 × 18 and its centre (46, 9), so the 28 × 4 bar spans x
        // 32 to 60 and y 7 to 11. The point beyond it is then at y 12.
        const QPoint centre = bar.center().toPoint();
        EXPECT_NEAR(image.pixelColor(centre).alpha(), c.alpha, 2);
        // Just beyond the bar's long side nothing is drawn.
        const QPoint beyond = DockEdges::vertical(c.edge)
                                  ? QPoint(centre.x(), int(bar.bottom()) + 1)
                                  : QPoint(int(bar.right()) + 1, centre.y());
        EXPECT_EQ(image.pixelColor(beyond).alpha(), 0);
    }
}

TEST_F(GripViewTest, LabelOnlyForAShownDockThatIsNotMovingWithoutMenu) {
    struct Case {
        const char* what;
        bool shown, moving, menu;
        bool label;
    };
    // Each case after the first changes one condition, so a label that wrongly appears points at
    // the condition that was ignored.
    const Case cases[] = {{"shown", true, false, false, true},
                          {"hidden", false, false, false, false},
                          {"moving", true, true, false, false},
                          {"menu open", true, false, true, false}};
    layOut(DockEdge::left);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.shown = c.shown;
        host.moving = c.moving;
        host.menuIsOpen = c.menu;
        host.labels.clear();
        enter();
        EXPECT_TRUE(grip->hovering());
        // Stops the test on a wrong count, since labels[0] is read next.
        ASSERT_EQ(host.labels.size(), c.label ? 1u : 0u);
        if (c.label) {
            EXPECT_EQ(host.labels[0].name, "Move the dock");
            EXPECT_EQ(host.labels[0].detail,
                      "Drag to any edge of either screen · right-click for options");
            EXPECT_EQ(host.labels[0].owner, grip);
            EXPECT_EQ(host.labels[0].iconRect, QRectF(grip->rect()));
        }
        // Cleared after entering, so that what is compared below comes from the leave alone.
        host.hoverHidden.clear();
        leave();
        EXPECT_FALSE(grip->hovering());
        // The grip names itself as owner, and does so even in the cases where it had shown no
        // label.
        EXPECT_EQ(host.hoverHidden, std::vector<const QWidget*>{grip});
    }
    EXPECT_EQ(grip->accessibleName(), "Move the dock");
}

TEST_F(GripViewTest, PressHidesTheLabelAndMovesTheDockRightClickAsksForOptions) {
    layOut(DockEdge::left);
    QTest::mousePress(grip, Qt::RightButton, Qt::NoModifier, QPoint(40, 9));
    EXPECT_TRUE(host.moves.empty());

    QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, QPoint(40, 9));
    // A press passes no owner, which hides the label whoever holds it. The list has not been
    // cleared, so a single entry also shows that the right press hid nothing.
    EXPECT_EQ(host.hoverHidden, std::vector<const QWidget*>{nullptr});
    ASSERT_EQ(host.moves.size(), 1u);
    // Global coordinates have y growing upwards from the bottom of the desktop's primary screen
    // (not the offscreen one).
    const QPoint global = grip->mapToGlobal(QPoint(40, 9));
    // The vertical flip is taken from this height: a Qt y of 100 is recorded as 800.
    const double bottom = 900;
    EXPECT_DOUBLE_EQ(host.moves[0].x, global.x());
    EXPECT_DOUBLE_EQ(host.moves[0].y, bottom - global.y());
    QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, QPoint(40, 9));

    // QTest's right press brings no context menu event with it, so the event is sent on its own.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(40, 9),
                           grip->mapToGlobal(QPoint(40, 9)));
    QApplication::sendEvent(grip, &menu);
    EXPECT_EQ(host.menusAsked, 1);
}

} // namespace

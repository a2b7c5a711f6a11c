/*
 * Checks how dragging a bottom corner grip turns a start rectangle and a pointer offset into a new
 * frame. The top edge and the side opposite the grip stay put, while the screen limits growth and
 * the minimum size limits shrinking. Each case starts from the same rectangle, so offsets do not
 * add up.
 */
#include "panels/GripResize.h"

#include <gtest/gtest.h>

namespace {

TEST(GripResizeTest, FollowsThePointerWithinTheScreenAndTheMinimum) {
    const Rect start(100, 200, 400, 300); // top edge at 500
    const Size min{300, 200};
    const Rect visible(0, 50, 1000, 800);
    struct Case {
        const char* what;
        bool left;
        double dx, dy;
        std::optional<Rect> visible;
        Rect expected;
    };
    // y grows upwards, so a negative dy lowers the bottom: -40 moves it from 200 to 160 and the
    // height becomes 340.
    const Case cases[] = {
        {"right grip down and right", false, 50, -40, visible, Rect(100, 160, 450, 340)},
        {"right grip far left stops at the minimum width", false, -500, 0, visible,
         Rect(100, 200, 300, 300)},
        {"right grip far right stops at the screen's right side", false, 2000, 0, visible,
         Rect(100, 200, 900, 300)},
        {"any grip upwards shrinks from the bottom down to the minimum height", false, 0, 500,
         visible, Rect(100, 300, 400, 200)},
        {"bottom never below the visible frame", true, 0, -1000, visible, Rect(100, 50, 400, 450)},
        {"left grip left: the right edge stays", true, -60, 0, visible, Rect(40, 200, 460, 300)},
        {"left grip stops at the screen's left side", true, -1000, 0, visible,
         Rect(0, 200, 500, 300)},
        {"left grip right stops at the minimum", true, 500, 0, visible, Rect(200, 200, 300, 300)},
        {"no screen: only the minimum limits", false, 5000, -5000, std::nullopt,
         Rect(100, -4800, 5400, 5300)},
        {"the minimum wins over the screen", false, 0, 0, Rect(0, 400, 350, 500),
         Rect(100, 300, 300, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the last case the screen would leave 350 - 100 = 250 by 500 - 400 = 100, so the
        // minimum 300 × 200 applies and the frame passes the screen's edges.
        EXPECT_EQ(gripResize(start, c.dx, c.dy, min, c.visible, c.left), c.expected);
    }
}

} // namespace

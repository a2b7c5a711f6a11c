#include "platform/ScreenMapping.h"

#include <gtest/gtest.h>

namespace {

// The two monitors of the e2e setup: A (primary) is 1440x900 with its top 180 px below
// B's top, B (1920x1080) sits to its right. Their bottoms line up.
QtScreen screenA(QRect available = {0, 180, 1440, 900}) {
    return {QStringLiteral("A"), {0, 180, 1440, 900}, available, 1};
}
QtScreen screenB(double ratio = 1) {
    return {QStringLiteral("B"), {1440, 0, 1920, 1080}, {1440, 0, 1920, 1040}, ratio};
}

TEST(ScreenMapping, ScreensInGlobalCoordinatesKeepTheirOrder) {
    const std::vector<ScreenInfo> infos =
        ScreenMapping::toScreenInfos({screenA({0, 208, 1440, 872}), screenB()});
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].id, "A");
    EXPECT_EQ(infos[0].frame, Rect(0, 0, 1440, 900));
    EXPECT_EQ(infos[0].visibleFrame, Rect(0, 0, 1440, 872)); // a 28 px panel at its top
    EXPECT_EQ(infos[1].id, "B");
    EXPECT_EQ(infos[1].frame, Rect(1440, 0, 1920, 1080));
    EXPECT_EQ(infos[1].visibleFrame, Rect(1440, 40, 1920, 1040)); // a 40 px panel at its bottom
}

TEST(ScreenMapping, ThePrimaryScreensBottomIsTheOrigin) {
    // B primary: the same picture, B's bottom at 1080 is y = 0 for both.
    EXPECT_EQ(ScreenMapping::primaryBottom({screenB(), screenA()}), 1080);
    // A primary but placed at the top: B reaches 180 below A's bottom.
    const QtScreen topA{QStringLiteral("A"), {0, 0, 1440, 900}, {0, 0, 1440, 900}, 1};
    const auto infos = ScreenMapping::toScreenInfos({topA, screenB()});
    EXPECT_EQ(infos[0].frame, Rect(0, 0, 1440, 900));
    EXPECT_EQ(infos[1].frame, Rect(1440, -180, 1920, 1080));
    EXPECT_EQ(ScreenMapping::primaryBottom({}), 0);
}

TEST(ScreenMapping, NativePointerPositions) {
    struct Case {
        const char* name;
        double ratioB;
        QPoint native;
        Point global;
    };
    const Case cases[] = {
        {"on A", 1, {100, 1079}, {100, 1}},
        {"top left of B", 1, {1440, 0}, {1440, 1080}},
        {"bottom right pixel of B", 1, {3359, 1079}, {3359, 1}},
        // B at twice the density: 960x540 logical points over 1920x1080 pixels.
        {"inside a scaled B", 2, {1640, 100}, {1540, 1030}},
        {"bottom of a scaled B", 2, {1440, 1078}, {1440, 541}},
        {"outside every screen", 1, {5000, 10}, {5000, 1070}},
    };
    for (const Case& c : cases) {
        QtScreen b = screenB(c.ratioB);
        b.geometry.setSize(b.geometry.size() / c.ratioB);
        EXPECT_EQ(ScreenMapping::fromNative(c.native, {screenA(), b}), c.global) << c.name;
    }
}

TEST(ScreenMapping, NoScreensWithoutAGuiApplication) {
    EXPECT_TRUE(ScreenMapping::current().empty());
}

} // namespace

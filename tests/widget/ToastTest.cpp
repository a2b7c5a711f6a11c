#include "tags/Toast.h"
#include "ManualClock.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ToastTest, CentredSixtyBelowTheTopOfTheUsableArea) {
    EXPECT_EQ(Toast::placement(QRect(0, 25, 1440, 875), QSize(200, 44)), QRect(620, 85, 200, 44));
    EXPECT_EQ(Toast::placement(QRect(1440, 0, 1920, 1080), QSize(300, 44)),
              QRect(2250, 60, 300, 44));
}

TEST(ToastTest, ANewMessageReplacesTheOldAndGetsItsFullTime) {
    ManualClock clock;
    Toast toast(clock);
    toast.show("Copied. Paste with Ctrl+V");
    EXPECT_TRUE(toast.isVisible());
    EXPECT_EQ(toast.height(), 44);
    EXPECT_GE(toast.width(), 44);
    EXPECT_TRUE(toast.testAttribute(Qt::WA_TransparentForMouseEvents) ||
                toast.windowFlags().testFlag(Qt::WindowTransparentForInput))
        << "clicks go to whatever lies beneath";
    clock.advance(3);
    toast.show("Second");
    EXPECT_EQ(toast.text(), "Second");
    clock.advance(4); // the first message's time is over, the second's is not
    EXPECT_TRUE(toast.isVisible());
    EXPECT_DOUBLE_EQ(toast.windowOpacity(), 1.0);
    clock.advance(1.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toast.isVisible(); }, 2000)) << "fades out";
}

TEST(ToastTest, ALongMessageWrapsWithinTheScreen) {
    ManualClock clock;
    Toast toast(clock);
    toast.show(QString("A very long notice that names a path ").repeated(20));
    EXPECT_GT(toast.height(), 44);
    EXPECT_LE(toast.width(), 1920);
}

} // namespace

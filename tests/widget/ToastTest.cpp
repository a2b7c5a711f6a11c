/*
 * Tests where the toast is placed, how long it stays, and how a newer message takes over from an
 * older one and its action. Display time runs on a manual clock that the tests advance, while the
 * fade runs in real time and is awaited through the event loop.
 */
#include "tags/Toast.h"
#include "ManualClock.h"

#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

TEST(ToastTest, CentredSixtyBelowTheTopOfTheUsableArea) {
    // Centred across: (1440 - 200) / 2 = 620; down: 25 + 60 = 85. The second area starts at x
    // 1440, so 1440 + (1920 - 300) / 2 = 2250.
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
    // The second message starts at 3. At 7 it has had 4 seconds and is still opaque; at 8.5 it has
    // had 5.5 and must go.
    clock.advance(3);
    toast.show("Second");
    EXPECT_EQ(toast.text(), "Second");
    clock.advance(4); // the first message's time is over, the second's is not
    EXPECT_TRUE(toast.isVisible());
    EXPECT_DOUBLE_EQ(toast.windowOpacity(), 1.0);
    clock.advance(1.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toast.isVisible(); }, 2000)) << "fades out";
}

TEST(ToastTest, AnActionTakesClicksUntilANewerMessageReplacesIt) {
    ManualClock clock;
    Toast toast(clock);
    int runs = 0;
    toast.show("Removed “Documents” —", 5, Toast::Action{"Undo", [&] { ++runs; }});
    EXPECT_EQ(toast.text(), "Removed “Documents” — Undo");
    ASSERT_TRUE(toast.windowHandle());
    EXPECT_FALSE(toast.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    auto* button = toast.findChild<QPushButton*>();
    ASSERT_TRUE(button && button->isVisible());
    EXPECT_LE(button->geometry().right(), toast.width() - Toast::padX);

    // The newest message wins, and it has nothing to click.
    toast.show("Copied");
    EXPECT_EQ(toast.text(), "Copied");
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(toast.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    // Aimed straight at the hidden button: the replaced action must not run even so.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 0);

    // The button pointer found earlier is used again, so the toast must keep the same button
    // object from message to message.
    toast.show("Removed “Music” —", 5, Toast::Action{"Undo", [&] { ++runs; }});
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1) << "once";
    // The clock hasn't moved, so it is the click that dismisses the toast, not the 5 seconds
    // running out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toast.isVisible(); }, 2000)) << "goes at once";
}

TEST(ToastTest, ALongMessageWrapsWithinTheScreen) {
    ManualClock clock;
    Toast toast(clock);
    toast.show(QString("A very long notice that names a path ").repeated(20));
    // One line gives a height of 44, so anything taller shows that the text wrapped.
    EXPECT_GT(toast.height(), 44);
    EXPECT_LE(toast.width(), 1920);
}

} // namespace

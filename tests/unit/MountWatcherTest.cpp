/*
 * A MountWatcher starts watching the mount table when constructed, calls back for changes but not
 * for the table's initial state, and reports through isWatching() when the table cannot be opened.
 */
#include "platform/linux/MountWatcher.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(MountWatcher, WatchesTheMountTable) {
    int changes = 0;
    MountWatcher watcher([&] { ++changes; });
    EXPECT_TRUE(watcher.isWatching());
    // The table flags only changes, not its mere existence.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 0);
}

TEST(MountWatcher, WithoutATableItWatchesNothing) {
    MountWatcher watcher([] {}, QStringLiteral("/nonexistent/mountinfo"));
    EXPECT_FALSE(watcher.isWatching());
}

} // namespace

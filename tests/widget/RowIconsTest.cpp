/*
 * Tests the icons of browser rows. A call to icon answers at once with what is known and queues a
 * lookup for a folder's or bundle's own icon; when that finds something new, the change callback
 * runs and the next call returns it.
 */
#include "browser/RowIcons.h"
#include "ManualQueue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One pixel is enough, because the test icons are filled with a single colour.
QColor middle(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

class RowIconsTest : public testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(tmp.filePath("Music"));
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(tmp.filePath("Music/cover.png"), "PNG"));
        setIcon("./cover.png");
    }
    // Writes the folder's .directory file anew. The icon's path is relative to that folder.
    void setIcon(const QByteArray& value) {
        QFile f(tmp.filePath("Music/.directory"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Desktop Entry]\nIcon=" + value + "\n");
    }

    QTemporaryDir tmp;
    ManualQueue queue;
    int changes = 0;
    RowIcons icons{queue, [this] { ++changes; }};
};

TEST_F(RowIconsTest, AFoldersCustomIconArrivesFromTheQueue) {
    const QString music = tmp.filePath("Music");
    // Nothing is read on the caller's thread: the plain folder icon first.
    EXPECT_NE(middle(icons.icon(music, true)), QColor(Qt::red));
    // A second call while the lookup waits must not queue another.
    icons.icon(music, true);
    EXPECT_EQ(queue.pending(), 1);
    queue.drain();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(middle(icons.icon(music, true)), QColor(Qt::red));
    EXPECT_EQ(queue.pending(), 0);

    // Looked up again after a refresh; the known icon shows meanwhile.
    setIcon("");
    icons.refreshOwn();
    EXPECT_EQ(middle(icons.icon(music, true)), QColor(Qt::red));
    queue.drain();
    EXPECT_EQ(changes, 2);
    EXPECT_NE(middle(icons.icon(music, true)), QColor(Qt::red));
}

// Finding no own icon is remembered too: the folder causes no change call and no second lookup,
// and the plain file never asks.
TEST_F(RowIconsTest, PlainFoldersAndFilesAskNoMoreOnceLookedUp) {
    QDir().mkpath(tmp.filePath("Plain"));
    icons.icon(tmp.filePath("Plain"), true);
    icons.icon(tmp.filePath("a.txt"), false);
    EXPECT_EQ(queue.pending(), 1);
    queue.drain();
    EXPECT_EQ(changes, 0);
    icons.icon(tmp.filePath("Plain"), true);
    EXPECT_EQ(queue.pending(), 0);
}

TEST_F(RowIconsTest, AnApplicationBundleShowsItsOwnIcon) {
    QDir().mkpath(tmp.filePath("Tool.app"));
    QImage green(16, 16, QImage::Format_ARGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(tmp.filePath("Tool.app/.DirIcon"), "PNG"));
    // Packages are listed as files.
    icons.icon(tmp.filePath("Tool.app"), false);
    queue.drain();
    EXPECT_EQ(middle(icons.icon(tmp.filePath("Tool.app"), false)), QColor(Qt::green));
}

TEST_F(RowIconsTest, GoingAwayCancelsTheLookupsUnderWay) {
    {
        // Destroyed at the closing brace with its lookup still queued. The drain then must not
        // call back into it.
        RowIcons shortLived{queue, [this] { ++changes; }};
        shortLived.icon(tmp.filePath("Music"), true);
    }
    queue.drain();
    EXPECT_EQ(changes, 0);
}

} // namespace

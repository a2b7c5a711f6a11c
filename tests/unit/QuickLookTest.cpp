/*
 * Follows the preview's list of items and its current index. Showing one file queues a listing of
 * its folder, and the preview opens once that answer is back; showing a selection sets the items
 * directly and overrides a listing still on its way. The queue is run by hand, so a test decides
 * when the listing arrives.
 */
#include "preview/QuickLook.h"
#include "ManualQueue.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class QuickLookTest : public testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(dir("Folder1"));
        QDir().mkpath(dir("Folder2"));
        for (const char* name : {"a.txt", "b.pdf", "c.png", "d.txt", "e.md"})
            writeTestFile(dir(name), "x");
        look.onOpen = [this] { ++opened; };
    }
    QString dir(const QString& name) const { return tmp.filePath(name); }

    QTemporaryDir tmp;
    ManualQueue queue;
    QuickLook look{queue};
    int opened = 0;
};

TEST_F(QuickLookTest, OneFileComesWithTheFilesOfItsFolderFoldersLeftOut) {
    look.show(dir("c.png"));
    EXPECT_EQ(opened, 0) << "the folder is listed off the main thread first";
    queue.drain();
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(look.count(), 5);
    EXPECT_EQ(look.index(), 2);
    EXPECT_EQ(look.itemAt(look.index()), dir("c.png"));
    QStringList all;
    for (int i = 0; i < look.count(); ++i)
        all << look.itemAt(i);
    EXPECT_EQ(all,
              QStringList({dir("a.txt"), dir("b.pdf"), dir("c.png"), dir("d.txt"), dir("e.md")}));
}

TEST_F(QuickLookTest, SiblingsInTheirCases) {
    struct Case {
        const char* what;
        QString path;
        int count;
        int index;
        QString first;
    };
    const Case cases[] = {
        {"a file of the folder", dir("a.txt"), 5, 0, dir("a.txt")},
        {"a hidden file is put in front", dir(".hidden"), 6, 0, dir(".hidden")},
        {"a folder that cannot be read: the file alone", dir("nowhere/x.txt"), 1, 0,
         dir("nowhere/x.txt")},
    };
    // Written before the loop, so .hidden is on disk in the first case too, and a count of 5 there
    // shows that the listing leaves hidden files out. In the second case the requested file is
    // added in front: 5 + 1 = 6.
    writeTestFile(dir(".hidden"), "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [files, index] = QuickLook::siblings(c.path);
        EXPECT_EQ(files.size(), c.count);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(files.value(0), c.first);
    }
}

TEST_F(QuickLookTest, ASelectionOpensAtItsStartAndReplacesTheItems) {
    look.show(QStringList{}, 0);
    EXPECT_EQ(opened, 0);
    look.show(dir("d.txt"));
    // The selection comes before the folder's listing is back: the listing is dropped.
    look.show(QStringList{dir("e.md"), dir("a.txt")}, 1);
    queue.drain();
    // One opening, from the selection; the empty selection and the late listing added none.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(look.count(), 2);
    EXPECT_EQ(look.index(), 1);
    EXPECT_EQ(look.itemAt(0), dir("e.md"));
    look.show(QStringList{dir("e.md"), dir("a.txt")}, 7);
    EXPECT_EQ(look.index(), 1) << "a start past the end is the last";
}

TEST_F(QuickLookTest, ItemsAreClampedIntoTheList) {
    EXPECT_EQ(look.itemAt(0), QString());
    look.show(QStringList{dir("a.txt"), dir("b.pdf")}, 0);
    // With two items, -3 becomes index 0 and 9 becomes index 1; the empty list above has no index
    // to clamp to and gives an empty string.
    EXPECT_EQ(look.itemAt(-3), dir("a.txt"));
    EXPECT_EQ(look.itemAt(9), dir("b.pdf"));
}

} // namespace

/*
 * Clears away temporaries that an interrupted save left beside a file. removeTemporaries() takes
 * the path of the real file, deletes regular files named like it plus a dot and six letters or
 * digits, and returns how many went.
 */
#include "platform/Leftovers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(LeftoversTest, OnlyOurOwnTemporaryFilesGo) {
    QTemporaryDir tmp;
    // A failed ASSERT in here leaves just the lambda; the test itself goes on.
    const auto make = [&tmp](const QString& name) {
        QFile f(tmp.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("<?xml");
    };
    // What a run killed between writing and renaming leaves.
    const QStringList gone{"defaults.plist.a1B2c3", "defaults.plist.ZZZZZZ",
                           "defaults.plist.000000"};
    // The file itself, copies set aside or made by hand, other files' temporaries.
    const QStringList kept{"defaults.plist",         "defaults.plist.broken-20260101-120000",
                           "defaults.plist.backup",  "defaults.plist.a1B2c",
                           "defaults.plist.a1B2c3d", "defaults.plist.a1-2c3",
                           "other.plist.a1B2c3",     "xdefaults.plist.a1B2c3"};
    for (const QString& name : gone + kept)
        make(name);
    // Not a regular file: left alone.
    QDir(tmp.path()).mkdir("defaults.plist.Dir123");
    // Dir123 and Lnk123 both fit the name pattern, so it is their type alone that must save them.
    ASSERT_TRUE(QFile::link(tmp.filePath("defaults.plist"), tmp.filePath("defaults.plist.Lnk123")));

    EXPECT_EQ(Leftovers::removeTemporaries(tmp.filePath("defaults.plist")), gone.size());
    QStringList left =
        QDir(tmp.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList expected = kept + QStringList{"defaults.plist.Dir123", "defaults.plist.Lnk123"};
    // Both lists are sorted alike, so that the comparison is about contents and not listing order.
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(Leftovers::removeTemporaries(tmp.filePath("missing/defaults.plist")), 0);
}

} // namespace

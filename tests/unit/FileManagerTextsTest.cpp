/*
 * Checks the table of texts that mention the desktop's file manager. text() puts the given name
 * into the pattern of an id, or a general name when the given one is empty. The README must list
 * the same patterns, so a text and its documentation have to be changed together.
 */
#include "model/FileManagerTexts.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using FileManagerTexts::Id;
using FileManagerTexts::text;

TEST(FileManagerTextsTest, TheTextsNameTheFileManagerElseAFileManager) {
    EXPECT_EQ(text(Id::openIn, "Dolphin"), "Open in Dolphin");
    EXPECT_EQ(text(Id::showIn, "Files"), "Show in Files");
    EXPECT_EQ(text(Id::trayOpenFolders, "Thunar"), "Show Folders Open in Thunar");
    EXPECT_EQ(text(Id::openIn, QString()), "Open in File Manager");
    // A name is taken as it is, also one that looks like a placeholder.
    EXPECT_EQ(text(Id::showIn, "%2 100%"), "Show in %2 100%");
    EXPECT_TRUE(text(Id::previewsNote, "Files").endsWith("Files opens only from “Open in Files”."));
    QSet<Id> ids;
    for (const FileManagerTexts::Row& row : FileManagerTexts::table) {
        ids.insert(row.id);
        // Without a length, fromUtf16 reads up to the terminating zero, so a pattern must end with
        // one.
        const QString pattern = QString::fromUtf16(row.pattern);
        EXPECT_TRUE(pattern.contains("%1")) << pattern.toStdString();
        EXPECT_FALSE(text(row.id, "Files").contains("Finder")) << pattern.toStdString();
    }
    // The set drops repeated ids, so an id used by two rows makes it smaller than the table.
    EXPECT_EQ(ids.size(), qsizetype(FileManagerTexts::table.size())) << "each text once";
}

TEST(FileManagerTextsTest, TheReadmeListsEveryText) {
    QFile f(QStringLiteral(README_PATH));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Line breaks and runs of spaces become single spaces, so padded table columns in the README
    // still match.
    const QString readme = QString::fromUtf8(f.readAll()).simplified();
    for (const FileManagerTexts::Row& row : FileManagerTexts::table) {
        const QString listed = QString::fromUtf16(row.pattern).replace("%1", "*Files*");
        EXPECT_TRUE(readme.contains("| " + listed + " |")) << listed.toStdString();
    }
}

} // namespace

/*
 * Checks the menus offered for one item and for several, the Open With list, and what copying
 * files puts on the clipboard. The menu builders take plain values and return a list of items, so
 * the tests need no window and no files on disk. outline() flattens such a list into one string,
 * which lets a single comparison cover order, titles, separators and disabled items.
 */
#include "actions/FileMenuItems.h"
#include "actions/FilePayload.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using Action = FileMenuItems::Action;

// The titles in order, "-" for a separator, a disabled item in brackets.
QString outline(const std::vector<FileMenuItems::Item>& items) {
    QStringList out;
    for (const FileMenuItems::Item& i : items)
        out << (i.action == Action::separator ? QStringLiteral("-")
                : i.enabled                   ? i.title
                                              : "[" + i.title + "]");
    return out.join(QStringLiteral(" | "));
}

TEST(FileMenuItemsTest, OneItemMenuFollowsKindPresenceAndKeeping) {
    // The flags after the path are, in order: folder, kept, present and open, then two that allow
    // Open With and Quick Look. The last flag is true for the folders here, yet adds no item to
    // their menus. Without a name at the end the general "File Manager" is used.
    const struct {
        FileMenuItems::One one;
        QString expected;
    } cases[] = {
        {{"/d", true, true, true, true, false, true, "Dolphin"},
         "Open in Dolphin | Close | Show in Enclosing Folder | Copy Path | Share | Tags"},
        {{"/d", true, false, true, false, false, true},
         "Open in File Manager | Show in Enclosing Folder | Copy Path | Share | Tags | - | Keep in "
         "Dock"},
        {{"/f.pdf", false, true, true, false, true, true},
         "Open | Open With | Quick Look (full screen) | Show in Enclosing Folder | Copy Path | "
         "Share | Tags"},
        // No application for the type, no Quick Look: those items are left out.
        {{"/f.bin", false, false, true, false, false, false},
         "Open | Show in Enclosing Folder | Copy Path | Share | Tags | - | Keep in Dock"},
        // Gone: everything disabled, no Share or Tags.
        {{"/gone.pdf", false, false, false, false, true, true},
         "[Open] | [Open With] | [Quick Look (full screen)] | [Show in Enclosing Folder] | [Copy "
         "Path] | - | [Keep in Dock]"},
        {{"/gone", true, true, false, true, false, true},
         "[Open in File Manager] | [Close] | [Show in Enclosing Folder] | [Copy Path]"},
    };
    for (const auto& c : cases) {
        const auto items = FileMenuItems::forOne(c.one);
        EXPECT_EQ(outline(items), c.expected) << c.one.path.toStdString();
        for (const auto& i : items) {
            if (i.action == Action::separator)
                continue;
            // Disabled items carry the path too, so presence changes whether an item can be chosen
            // but not what it refers to.
            EXPECT_EQ(i.paths, QStringList{c.one.path});
        }
    }
}

TEST(FileMenuItemsTest, ManyItemsMenuCountsWhatItWouldKeep) {
    const QStringList three{"/k/a", "/k/b", "/x/c.txt"};
    const struct {
        // The keep item covers what is not kept yet: with /k/a and /k/b kept, one of three is
        // left, hence "Keep 1 in Dock" with /x/c.txt alone. The word "Items" appears when none of
        // the three is kept.
        QSet<QString> kept;
        QString keepTitle;
        QStringList keepPaths;
    } cases[] = {
        {{"/k/a", "/k/b"}, "Keep 1 in Dock", {"/x/c.txt"}},
        {{}, "Keep 3 Items in Dock", three},
        {{"/k/b"}, "Keep 2 in Dock", {"/k/a", "/x/c.txt"}},
        {{"/k/a", "/k/b", "/x/c.txt"}, "", {}},
    };
    for (const auto& c : cases) {
        // The third list names the files among the paths; the other two count as folders. Open and
        // Share still count all three.
        const auto items = FileMenuItems::forMany({three, c.kept, {"/x/c.txt"}, true, "Files"});
        QString expected = "Open 3 Items | Quick Look (full screen) | Show in Files | Copy "
                           "Paths | Share 3 Items | Tags";
        // With everything kept already, both the keep item and the separator before it are absent,
        // so the menu does not end in a line.
        if (!c.keepTitle.isEmpty())
            expected += " | - | " + c.keepTitle;
        EXPECT_EQ(outline(items), expected) << c.keepTitle.toStdString();
        if (!c.keepTitle.isEmpty()) {
            EXPECT_EQ(items.back().action, Action::keep);
            EXPECT_EQ(items.back().paths, c.keepPaths);
        }
        EXPECT_EQ(items[1].paths, QStringList{"/x/c.txt"}) << "Quick Look shows the files only";
    }
}

TEST(FileMenuItemsTest, ManyFoldersOrNoQuickLookLeaveQuickLookOut) {
    // The first selection allows Quick Look but holds folders alone; the second has a file, but
    // Quick Look is switched off.
    for (const auto& many : {FileMenuItems::Many{{"/a", "/b"}, {}, {}, true},
                             FileMenuItems::Many{{"/a", "/b.txt"}, {}, {"/b.txt"}, false}}) {
        for (const auto& i : FileMenuItems::forMany(many))
            EXPECT_NE(i.action, Action::quickLook);
    }
}

std::vector<Workspace::App> apps(int n) {
    std::vector<Workspace::App> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(
            {QStringLiteral("app%1.desktop").arg(i), QStringLiteral("App %1").arg(i), {}});
    return out;
}

QStringList titles(const std::vector<FileMenuItems::OpenWith>& entries) {
    QStringList out;
    for (const auto& e : entries)
        out << e.title;
    return out;
}

TEST(FileMenuItemsTest, OpenWithPutsTheDefaultFirstOnceAndAtMostFifteen) {
    const Workspace::App viewer{"viewer.desktop", "Viewer", {}};
    std::vector<Workspace::App> pdf = apps(3);
    // The viewer goes between App 1 and App 2, so the first case shows that the default moves to
    // the front and is not repeated at its old place.
    pdf.insert(pdf.begin() + 1, viewer);
    const struct {
        std::vector<Workspace::App> all;
        std::optional<Workspace::App> def;
        QStringList expected;
    } cases[] = {
        {pdf, viewer, {"Viewer (default)", "App 1", "App 2", "App 3"}},
        {apps(2), std::nullopt, {"App 1", "App 2"}},
        {{}, viewer, {"Viewer (default)"}},
        {{}, std::nullopt, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(titles(FileMenuItems::openWith(c.all, c.def)), c.expected);
    // The default counts towards the limit: "App 1 (default)" and App 2 to App 15 make fifteen,
    // and App 16 to App 20 are cut off.
    const auto twenty = FileMenuItems::openWith(apps(20), apps(1).front());
    ASSERT_EQ(twenty.size(), 15u);
    EXPECT_EQ(twenty.front().title, "App 1 (default)");
    EXPECT_EQ(twenty.back().title, "App 15");
}

TEST(FileMenuItemsTest, CopiedPathsHaveNoTrailingLineFeed) {
    EXPECT_EQ(FileMenuItems::pathsText({"/a b", "/c"}), "/a b\n/c");
    EXPECT_EQ(FileMenuItems::pathsText({"/a"}), "/a");
}

TEST(FilePayloadTest, CopiedFilesServeFileManagersChatsAndText) {
    // The names hold a space, a quote, shell characters and a line feed. The line feed matters
    // most: unencoded, it would split one file into two entries in the line-based formats.
    const QStringList paths{"/tmp/a b/it's $(x).txt", "/tmp/line\nbreak"};
    const auto data = FilePayload::files(paths);
    // In this format a CRLF follows the last entry as well, while the format checked next starts
    // with the word "copy" and has no line feed at its end.
    EXPECT_EQ(data->data("text/uri-list"),
              "file:///tmp/a%20b/it%27s%20%24%28x%29.txt\r\nfile:///tmp/line%0Abreak\r\n");
    EXPECT_EQ(data->data("x-special/gnome-copied-files"),
              "copy\nfile:///tmp/a%20b/it%27s%20%24%28x%29.txt\nfile:///tmp/line%0Abreak");
    // Plain text carries the paths unencoded, so a name with a line feed takes up two lines here.
    EXPECT_EQ(data->text(), paths.join('\n'));
    ASSERT_EQ(data->urls().size(), 2);
    EXPECT_EQ(data->urls().at(0).toLocalFile(), paths[0]);
}

} // namespace

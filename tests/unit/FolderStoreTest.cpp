/*
 * Checks the list of entries kept in the dock, from its storage in the defaults to the tiles built
 * from it. A FolderStore reads the list when it is constructed, and changes are saved and
 * announced through onChange. Entries are folders, files, separators or groups; those that exist
 * on disk also carry a bookmark, by which refreshPaths() finds an item again after a rename. That
 * search runs on the resolver queue, so tests drain the queue before they look at the result. The
 * helpers for paths, bookmarks and dock entries are tested here too.
 */
#include "model/FolderStore.h"
#include "ManualClock.h"
#include "ManualQueue.h"
#include "model/DockEntries.h"
#include "model/Paths.h"
#include "platform/Bookmark.h"
#include "platform/Defaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Stores built by a test share these defaults, so a second FolderStore on them shows what the
// first one saved. The clock moves when a test advances it, and background searches wait in the
// resolver until it is drained.
struct FolderStoreTest : testing::Test {
    Defaults d;
    ManualClock clock;
    ManualQueue resolver;
    QTemporaryDir tmp;

    // Returns the same path when called again for an existing folder, so tests use it both to
    // create a folder and to name it.
    QString mk(const QString& rel) const {
        const QString p = tmp.filePath(rel);
        QDir().mkpath(p);
        return p;
    }
    // The list must be in the defaults before the store is constructed, as that is when it is
    // read. The entries have no bookmarks, and their paths need not exist.
    std::unique_ptr<FolderStore> storeWith(const QStringList& paths) {
        QVariantList list;
        for (const QString& p : paths)
            list << QVariantMap{{"path", p}};
        d.set(FolderStore::key, list);
        return std::make_unique<FolderStore>(d, clock, resolver);
    }
};

TEST(PathsTest, NormalizeRemovesOnlyTrailingSlashes) {
    // The root keeps one slash, and a tilde or a dot segment inside the path is left unresolved.
    EXPECT_EQ(normalizePath("/Users/a/Docs//"), "/Users/a/Docs");
    EXPECT_EQ(normalizePath("/"), "/");
    EXPECT_EQ(normalizePath("//"), "/");
    EXPECT_EQ(normalizePath("~/x/./y/"), "~/x/./y");
}

TEST(PathsTest, KindsOfItems) {
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("Folder"));
    QDir().mkpath(tmp.filePath("Tool.app"));
    QFile f(tmp.filePath("notes.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Whether something is a folder is asked of the disk, but an app is known by its extension
    // even when it is missing. A missing item counts as browsable if its name has no extension, so
    // a kept folder on an absent disk still behaves like one.
    struct Case {
        QString name;
        bool exists, folder, app, browsable;
    } cases[] = {
        {"Folder", true, true, false, true},
        {"Tool.app", true, true, true, false}, // a package is not browsed
        {"notes.txt", true, false, false, false},
        {"missing", false, false, false, true}, // a missing item without extension
        {"missing.pdf", false, false, false, false},
        {"viewer.desktop", false, false, true, false},
        {"Run.AppImage", false, false, true, false},
    };
    for (const Case& c : cases) {
        const QString p = tmp.filePath(c.name);
        EXPECT_EQ(exists(p), c.exists) << c.name.toStdString();
        EXPECT_EQ(isFolder(p), c.folder) << c.name.toStdString();
        EXPECT_EQ(isApp(p), c.app) << c.name.toStdString();
        EXPECT_EQ(isBrowsableFolder(p), c.browsable) << c.name.toStdString();
    }
}

TEST_F(FolderStoreTest, LoadSkipsMalformedEntries) {
    // The first entry has a usable path but a bookmark of the wrong type, so it loads without one.
    // The next three have no path that is a string and are not shown.
    d.set(FolderStore::key,
          QVariantList{QVariantMap{{"path", "/a"}, {"bookmark", "text"}},
                       QVariantMap{{"bookmark", QByteArray("x")}}, QString("/loose"),
                       QVariantMap{{"path", 5}},
                       QVariantMap{{"path", "/b/"}, {"bookmark", QByteArray("bm")}}});
    FolderStore s(d, clock, resolver);
    ASSERT_EQ(s.folders().size(), 2u);
    EXPECT_EQ(s.folders()[0], (FolderStore::Folder{"/a", std::nullopt}));
    EXPECT_EQ(s.folders()[1], (FolderStore::Folder{"/b/", QByteArray("bm")})); // taken as stored

    // What cannot be shown is written back as it was, after the items.
    s.remove("/a");
    const QVariantList stored = *d.arrayForKey(FolderStore::key);
    // After the removal one item is left, /b/, and the three entries that cannot be shown follow
    // in their stored order.
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[1], QVariant(QVariantMap{{"bookmark", QByteArray("x")}}));
    EXPECT_EQ(stored[2], QVariant("/loose"));
    EXPECT_EQ(stored[3], QVariant(QVariantMap{{"path", 5}}));

    // A stored value of another type gives an empty store instead of a failure.
    d.set(FolderStore::key, QString("not a list"));
    EXPECT_TRUE(FolderStore(d, clock, resolver).folders().empty());
}

TEST_F(FolderStoreTest, PlaceMovesExistingItemsInsteadOfDuplicating) {
    // By default the index counts in the list as it was before the move: /a placed at 2 in /a, /x,
    // /y lands before /y. With ignoresExisting it counts in the list without the moved items, so 2
    // in /x, /y is the end. An index out of range is clamped, as -5 shows.
    struct Case {
        QStringList before;
        QStringList paths;
        int index;
        bool ignoresExisting;
        QStringList after;
    } cases[] = {
        {{"/x", "/a"}, {"/a"}, 0, false, {"/a", "/x"}},
        {{"/a", "/x"}, {"/a"}, 2, false, {"/x", "/a"}},
        {{"/a", "/x"}, {"/a"}, 2, true, {"/x", "/a"}}, // clamped to the end
        {{"/a", "/x", "/y"}, {"/a"}, 2, true, {"/x", "/y", "/a"}},
        {{"/a", "/x", "/y"}, {"/a"}, 2, false, {"/x", "/a", "/y"}},
        {{"/a"}, {"/b/", "/c"}, 0, false, {"/b", "/c", "/a"}},
        {{"/a"}, {"/b"}, -5, false, {"/b", "/a"}},
        {{"/a", "/b"}, {"/a"}, 2, false, {"/b", "/a"}}, // append of a kept item moves it last
    };
    for (const Case& c : cases) {
        auto owned = storeWith(c.before);
        FolderStore& s = *owned;
        int saves = 0;
        s.onChange = [&] { ++saves; };
        s.place(c.paths, c.index, c.ignoresExisting);
        EXPECT_EQ(s.paths(), c.after) << c.before.join(",").toStdString() << " <- "
                                      << c.paths.join(",").toStdString() << " @" << c.index;
        // Removing the old place and inserting at the new one must be saved together; otherwise a
        // listener would see the list without the item.
        EXPECT_EQ(saves, 1);
    }
}

TEST_F(FolderStoreTest, PlaceKeepsTheBookmarkOfAMovedItem) {
    const QString a = mk("A"), b = mk("B");
    FolderStore s(d, clock, resolver);
    s.append({a, b});
    // This is a copy, not a reference, because the next append rearranges the list it comes from.
    const auto bookmark = s.folders()[0].bookmark;
    ASSERT_TRUE(bookmark);
    s.append({a});
    EXPECT_EQ(s.paths(), QStringList({b, a}));
    EXPECT_EQ(s.folders()[1].bookmark, bookmark);
    // Stored, and read back by a new store.
    EXPECT_EQ(FolderStore(d, clock, resolver).folders(), s.folders());
}

TEST_F(FolderStoreTest, SeparatorsAndGroupsNeverGetBookmarks) {
    FolderStore s(d, clock, resolver);
    // The group has no item on disk to find again, unlike folder A, so a bookmark is expected for
    // the folder alone.
    s.append({"group:ABC", mk("A")});
    s.addSeparator(std::nullopt);
    EXPECT_FALSE(s.folders()[0].bookmark);
    EXPECT_TRUE(s.folders()[1].bookmark);
    EXPECT_FALSE(s.folders()[2].bookmark);
    EXPECT_TRUE(FolderStore::isSeparator(s.paths()[2]));
    // The prefix is followed by 36 characters, the length of a UUID written without braces.
    EXPECT_EQ(s.paths()[2].size(), QString("separator:").size() + 36);
    // Raises the whole entry to upper case and puts the prefix back, so the comparison fails if
    // the identifier holds a lower-case letter.
    EXPECT_EQ(s.paths()[2], s.paths()[2].toUpper().replace("SEPARATOR:", "separator:"));
    EXPECT_EQ(s.itemPaths(), QStringList{mk("A")});
}

TEST_F(FolderStoreTest, AddSeparatorAfterAnEntryOrAtTheEnd) {
    auto owned = storeWith({"/x", "/y"});
    FolderStore& s = *owned;
    s.addSeparator(QString("/x"));
    EXPECT_TRUE(FolderStore::isSeparator(s.paths()[1]));
    EXPECT_EQ(s.paths().size(), 3);
    // An anchor that is not in the list puts the separator at the end, here at index 3 of a list
    // that had three entries.
    s.addSeparator(QString("/nowhere"));
    EXPECT_TRUE(FolderStore::isSeparator(s.paths()[3]));
}

TEST_F(FolderStoreTest, ReplacePutsPathsWhereTheEntryWas) {
    // A path that is already kept moves to the new place instead of appearing twice: replacing
    // group:G by /p in /p, /a, group:G gives /a, /p. An empty replacement just removes the entry,
    // and an unknown entry changes nothing and saves nothing.
    struct Case {
        QStringList before;
        QString path;
        QStringList with;
        QStringList after;
        int saves;
    } cases[] = {
        {{"/a", "group:G", "/z"}, "group:G", {"/p", "/q"}, {"/a", "/p", "/q", "/z"}, 1},
        {{"/p", "/a", "group:G"}, "group:G", {"/p"}, {"/a", "/p"}, 1},
        {{"/a", "group:G", "/p"}, "group:G", {"/p"}, {"/a", "/p"}, 1},
        {{"/a"}, "group:none", {"/p"}, {"/a"}, 0},
        {{"/a", "group:G"}, "group:G", {}, {"/a"}, 1},
    };
    for (const Case& c : cases) {
        auto owned = storeWith(c.before);
        FolderStore& s = *owned;
        int saves = 0;
        s.onChange = [&] { ++saves; };
        s.replace(c.path, c.with);
        EXPECT_EQ(s.paths(), c.after) << c.before.join(",").toStdString();
        EXPECT_EQ(saves, c.saves);
    }
}

TEST_F(FolderStoreTest, GatherPutsTheEntryWhereTheTargetWasAndTakesTheMovedOutInOneSave) {
    const auto s = storeWith({"/a", "/b", "group:X", "/c"});
    int saves = 0;
    s->onChange = [&] { ++saves; };
    QStringList deleted;
    s->deleteGroup = [&](const QString& id) { deleted << id; };

    // The arguments are the target, the moved entry and the new entry. group:N takes the place of
    // /b, and /a leaves the list in the same save.
    s->gather("/b", "/a", "group:N");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(s->paths(), QStringList({"group:N", "group:X", "/c"}));

    // A moved group's entry leaves with its group; an item the dock does not keep only joins.
    s->gather("/c", "group:X", "group:M");
    s->gather("group:N", "/open/only", "group:O");
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(s->paths(), QStringList({"group:O", "group:M"}));
    // X was moved into another group, so its own group is deleted. N was the target: its entry was
    // replaced by group:O, yet no deletion is announced for it.
    EXPECT_EQ(deleted, QStringList({"X"}));

    s->gather("/gone", "group:M", "group:P");
    EXPECT_EQ(saves, 3) << "a target that is gone changes nothing";
}

TEST_F(FolderStoreTest, RemovingAGroupEntryDeletesTheGroup) {
    // The stored list holds /a twice, and the single remove() below has to take out both.
    auto owned = storeWith({"/a", "group:G1", "/a"});
    FolderStore& s = *owned;
    QStringList deleted;
    s.deleteGroup = [&](const QString& id) { deleted << id; };
    s.remove("/a");
    EXPECT_EQ(s.paths(), QStringList{"group:G1"});
    EXPECT_TRUE(deleted.isEmpty());
    s.remove("group:G1");
    EXPECT_TRUE(s.paths().isEmpty());
    // The callback gets the identifier without the "group:" prefix, and it is called for group
    // entries but not for plain paths.
    EXPECT_EQ(deleted, QStringList{"G1"});
}

TEST_F(FolderStoreTest, RestorePutsAnEntryBackAsItWasUnlessItIsKeptAgain) {
    auto owned = storeWith({"/a", "/b"});
    FolderStore& s = *owned;
    // The bookmark is arbitrary bytes: restoring must put it back unchanged and not replace it by
    // a new one.
    const FolderStore::Folder c{"/c", QByteArray("mark of c")};
    s.restore(1, c);
    EXPECT_EQ(s.folders()[1], c);
    EXPECT_EQ(s.paths(), QStringList({"/a", "/c", "/b"}));
    // /b is in the list already, so this neither moves nor repeats it. The index 9 used next is
    // past the end and means the end.
    s.restore(0, {"/b", std::nullopt});
    EXPECT_EQ(s.paths(), QStringList({"/a", "/c", "/b"}));
    s.restore(9, {"/d", std::nullopt});
    EXPECT_EQ(s.paths(), QStringList({"/a", "/c", "/b", "/d"}));
    EXPECT_EQ(FolderStore(d, clock, resolver).folders(), s.folders()) << "saved";
}

TEST_F(FolderStoreTest, RefreshFollowsARenamedFolderAtMostEveryTenSeconds) {
    const QString docs = mk("home/Docs");
    FolderStore s(d, clock, resolver);
    s.append({docs});
    int saves = 0;
    s.onChange = [&] { ++saves; };
    // Passing true skips the waiting time, and this pass starts the ten seconds that the next
    // calls are measured against.
    s.refreshPaths(true);
    resolver.drain();
    EXPECT_EQ(saves, 0) << "nothing moved: nothing to save";

    const QString renamed = tmp.filePath("home/Documents");
    ASSERT_TRUE(QDir().rename(docs, renamed));
    clock.advance(10);
    s.refreshPaths(false); // exactly 10 s: too soon
    resolver.drain();
    EXPECT_EQ(s.paths(), QStringList{docs});
    // The call refused at 10 s has not restarted the waiting time, so half a second more is
    // enough.
    clock.advance(0.5);
    s.refreshPaths(false);
    EXPECT_EQ(s.paths(), QStringList{docs}) << "the search runs in the background";
    resolver.drain();
    EXPECT_EQ(s.paths(), QStringList{renamed});
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(FolderStore(d, clock, resolver).paths(), QStringList{renamed});
    // The new bookmark resolves without a search.
    EXPECT_FALSE(Bookmark::resolve(*s.folders()[0].bookmark)->stale);
}

TEST_F(FolderStoreTest, RefreshAddsBookmarksAndKeepsMissingItems) {
    const QString later = tmp.filePath("later");
    // None of these exists on disk yet, and the store begins without a single bookmark.
    auto owned = storeWith({later, "/nonexistent/item", "separator:X"});
    FolderStore& s = *owned;
    s.refreshPaths(true);
    resolver.drain();
    EXPECT_FALSE(s.folders()[0].bookmark);
    QDir().mkpath(later);
    s.refreshPaths(true);
    resolver.drain();
    // A pass also makes up for missing bookmarks: the folder exists by now, so it gets one and can
    // be followed from here on.
    EXPECT_TRUE(s.folders()[0].bookmark);
    // An item that cannot be found is not a reason to drop its entry; it keeps both its path and
    // its place.
    EXPECT_EQ(s.paths(), QStringList({later, "/nonexistent/item", "separator:X"}));
}

TEST_F(FolderStoreTest, AMissingItemIsSearchedForAgainOnlyAfterItsFolderChanged) {
    QDir root(tmp.path());
    root.mkpath("home/Projects/Report");
    root.mkpath("home/Projects/Archive");
    root.mkpath("elsewhere");
    const QString report = root.filePath("home/Projects/Report");
    FolderStore s(d, clock, resolver);
    s.append({report});
    // The new place is outside "home", beyond what the search for a moved item covers.
    ASSERT_TRUE(root.rename("home/Projects/Report", "elsewhere/Report"));
    s.refreshPaths(true);
    resolver.drain();
    EXPECT_EQ(s.paths(), QStringList{report}) << "out of reach: stays, unavailable";

    // Brought back near its place without its folder changing: the search is not repeated.
    ASSERT_TRUE(root.rename("elsewhere/Report", "home/Projects/Archive/Report"));
    // The folder came back inside Archive, which changes Archive but not Projects, where the item
    // used to be. Projects is what decides about a new search.
    s.refreshPaths(true);
    resolver.drain();
    EXPECT_EQ(s.paths(), QStringList{report});

    // Its old folder changes: worth another search, which finds it.
    root.mkpath("home/Projects/New");
    s.refreshPaths(true);
    resolver.drain();
    EXPECT_EQ(s.paths(), QStringList{root.filePath("home/Projects/Archive/Report")});
}

TEST_F(FolderStoreTest, ABookmarkWithoutAPathFindsItsItem) {
    const QString docs = mk("Docs");
    const QByteArray bookmark = *Bookmark::create(docs);
    // The second entry has a bookmark but no path. It cannot be shown at first, but it must be
    // kept in storage, as the bookmark can still lead to the item.
    d.set(FolderStore::key, QVariantList{QVariantMap{{"path", mk("A")}},
                                         QVariantMap{{"bookmark", bookmark}, {"note", 1}}});
    FolderStore s(d, clock, resolver);
    EXPECT_EQ(s.paths(), QStringList{tmp.filePath("A")});
    s.refreshPaths(true);
    resolver.drain();
    EXPECT_EQ(s.paths(), QStringList({tmp.filePath("A"), docs}));
    // The entry without a path has turned into the found item. If it were also written back as it
    // was, there would be three.
    EXPECT_EQ(d.arrayForKey(FolderStore::key)->size(), 2);
}

TEST_F(FolderStoreTest, AnItemFoundWhereAnotherEntryIsBecomesThatEntry) {
    // Two entries end up at one path: renamed onto an entry kept while missing, and a stored
    // bookmark without a path finding an item that is kept.
    const QString docs = mk("home/Docs");
    const QString notes = mk("home/Notes");
    const QString renamed = tmp.filePath("home/Documents");
    const QByteArray docsBookmark = *Bookmark::create(docs);
    const QByteArray notesBookmark = *Bookmark::create(notes);
    // Four stored entries for two items. After the rename, the docs entry leads to the path of the
    // first entry, and the last bookmark leads to notes.
    d.set(FolderStore::key,
          QVariantList{QVariantMap{{"path", renamed}}, QVariantMap{{"path", notes}},
                       QVariantMap{{"path", docs}, {"bookmark", docsBookmark}},
                       QVariantMap{{"bookmark", notesBookmark}}});
    FolderStore s(d, clock, resolver);
    ASSERT_TRUE(QDir().rename(docs, renamed));
    s.refreshPaths(true);
    resolver.drain();
    EXPECT_EQ(s.paths(), QStringList({renamed, notes}));
    for (const FolderStore::Folder& f : s.folders()) {
        ASSERT_TRUE(f.bookmark) << f.path.toStdString();
        // The surviving entries had no bookmark of their own at the start, so each must now hold
        // one that leads to its own path.
        EXPECT_EQ(Bookmark::resolve(*f.bookmark)->path, f.path);
    }
    EXPECT_EQ(d.arrayForKey(FolderStore::key)->size(), 2);

    DockEntries::Sources sources;
    // Two entries with one path would show up here as two tiles for the same folder.
    sources.kept = s.paths();
    EXPECT_EQ(DockEntries::build(sources).size(), 2u) << "one tile each";
    s.remove(renamed);
    EXPECT_EQ(s.paths(), QStringList{notes});
}

TEST_F(FolderStoreTest, AChangeMadeWhileAPassRunsIsNotUndone) {
    const QString docs = mk("Docs");
    FolderStore s(d, clock, resolver);
    s.append({docs});
    ASSERT_TRUE(QDir().rename(docs, tmp.filePath("Documents")));
    s.refreshPaths(true);
    // The search has been started with the old list but not finished. Its result must be applied
    // to the list as it is by then, or the removed entry would come back under its new name.
    s.remove(docs);
    resolver.drain();
    EXPECT_TRUE(s.paths().isEmpty());
}

TEST(BookmarkTest, FindsTheItemAfterARenameOrAMoveNearby) {
    QTemporaryDir tmp;
    QDir root(tmp.path());
    root.mkpath("home/Projects/Report");
    root.mkpath("home/Archive");
    const auto bm = Bookmark::create(root.filePath("home/Projects/Report"));
    ASSERT_TRUE(bm);

    // The same bookmark is resolved after each step below. While the item is still at the recorded
    // path the result is not stale; stale tells the caller that a new bookmark is due.
    auto resolved = Bookmark::resolve(*bm);
    EXPECT_EQ(resolved->path, root.filePath("home/Projects/Report"));
    EXPECT_FALSE(resolved->stale);

    ASSERT_TRUE(root.rename("home/Projects/Report", "home/Projects/Report 2026"));
    resolved = Bookmark::resolve(*bm);
    EXPECT_EQ(resolved->path, root.filePath("home/Projects/Report 2026"));
    EXPECT_TRUE(resolved->stale);

    // The item leaves its parent folder for a sibling of that folder, so looking in the old parent
    // alone would not find it.
    ASSERT_TRUE(root.rename("home/Projects/Report 2026", "home/Archive/Report"));
    EXPECT_EQ(Bookmark::resolve(*bm)->path, root.filePath("home/Archive/Report"));

    // Now a folder above the item changes its name while the item keeps its own.
    ASSERT_TRUE(root.rename("home/Archive", "home/Old"));
    EXPECT_EQ(Bookmark::resolve(*bm)->path, root.filePath("home/Old/Report"));

    ASSERT_TRUE(QDir(root.filePath("home/Old/Report")).removeRecursively());
    EXPECT_EQ(Bookmark::resolve(*bm), std::nullopt);
}

TEST(BookmarkTest, GoneVolumesAndGarbageFailQuietly) {
    EXPECT_EQ(Bookmark::create("/media/nothing-mounted-here/Disk"), std::nullopt);
    // Neither an empty array nor one of six bytes is enough for a bookmark, so the length has to
    // be checked before fields are read.
    EXPECT_EQ(Bookmark::resolve(QByteArray()), std::nullopt);
    EXPECT_EQ(Bookmark::resolve("TDBK1\x01"), std::nullopt);
    // A bookmark whose volume is gone: the device no longer holds the path.
    QTemporaryDir tmp;
    const auto bm = Bookmark::create(tmp.path());
    ASSERT_TRUE(bm);
    QByteArray other = *bm;
    // An exclusive or with a value other than zero is sure to change the byte, whatever the real
    // device number is.
    other[5] = char(other[5] ^ 0x7f); // another device number
    EXPECT_EQ(Bookmark::resolve(other), std::nullopt);
}

TEST(DockEntriesTest, KeptOpenAndInsideOpenFolders) {
    QTemporaryDir tmp;
    const QString a = tmp.filePath("a"), c = tmp.filePath("c"), ab = tmp.filePath("ab");
    for (const QString& p : {a, c, ab})
        QDir().mkpath(p);
    DockEntries::Sources s;
    s.kept = {a, c, "separator:S", "group:G", tmp.filePath("gone.pdf")};
    // Only c is both kept and open. The folders a/b and d are not created on disk, yet as open
    // paths they count as present.
    s.openPaths = {a + "/b", c, ab, tmp.filePath("d")};
    s.frontPath = c;
    // Group G holds ab, which is open, so the group's tile is marked as having an open folder
    // inside, just like a with a/b.
    s.groupItems = [&](const QString& id) { return id == "G" ? QStringList{ab} : QStringList{}; };
    // The tag is named after the last part of the path, so the expected entries show whose tags
    // were read. Separators, groups and missing items get none.
    s.readTags = [](const QString& p) { return std::vector<Tag>{{p.section('/', -1), 1}}; };

    const auto e = DockEntries::build(s);
    // Five kept entries come first, then a/b, ab and d. The folder c is open as well but keeps its
    // one tile.
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0], (DockEntry{a, true, false, false, true, true, true, {{"a", 1}}}));
    EXPECT_EQ(e[1], (DockEntry{c, true, true, true, true, true, false, {{"c", 1}}}));
    EXPECT_EQ(e[2], (DockEntry{"separator:S", true, false, false, true, false, false, {}}));
    EXPECT_EQ(e[3], (DockEntry{"group:G", true, false, false, true, false, true, {}}));
    EXPECT_EQ(e[4],
              (DockEntry{tmp.filePath("gone.pdf"), true, false, false, false, false, false, {}}));
    // Open folders that are not kept follow; /ab does not count as inside /a.
    EXPECT_EQ(e[5], (DockEntry{a + "/b", false, true, false, true, true, false, {{"b", 1}}}));
    EXPECT_EQ(e[6].path, ab);
    EXPECT_EQ(e[7].path, tmp.filePath("d"));
    EXPECT_EQ(e[3].groupID(), QString("G"));
    EXPECT_EQ(e[0].groupID(), std::nullopt);

    s.showOpenFolders = false;
    // Without the open folders just the five kept entries remain.
    EXPECT_EQ(DockEntries::build(s).size(), 5u);
}

} // namespace

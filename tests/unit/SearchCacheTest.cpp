/*
 * Covers the text form of the search list: parsing it, writing it back byte for byte, and loading
 * and replacing it on disk. A line holds a kind letter, a space and an absolute path, and a line
 * feed ends it. Lines that don't fit are skipped rather than failing the whole list, and both
 * parse() and load() stop at the number of items they are given.
 */
#include "search/SearchCache.h"
#include "ScopedEnv.h"
#include "search/IndexSnapshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::vector<SearchItem> parse(const std::string& text, int max = 500000) {
    return SearchCache::parse(text, max)->items();
}

TEST(SearchCacheTest, Lines) {
    // Items hold the path, the name, the folded name and whether it is a folder. The letter D
    // makes a folder, and X shows that another letter still gives a file. No path or a relative
    // one gives no item.
    struct Case {
        std::string text;
        std::vector<SearchItem> items;
    } cases[] = {
        {"D /Users/x/Work\n", {{"/Users/x/Work", "Work", "work", true}}},
        {"D\n", {}},
        {"X /a\n", {{"/a", "a", "a", false}}},
        {"F /a/B.txt\n", {{"/a/B.txt", "B.txt", "b.txt", false}}},
        {"garbage\nD \nF relative/path\n\n\nF /ok\n", {{"/ok", "ok", "ok", false}}},
        // A last line without its line feed was cut short.
        {"F /a\nF /b/trunc", {{"/a", "a", "a", false}}},
        {"D /\n", {{"/", "/", "/", true}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.text), c.items) << c.text;
}

TEST(SearchCacheTest, NestedLinesShareTheirFolders) {
    const std::string text = "D /k\nD /k/A\nF /k/A/one\nD /k/A/~$x/two\nF /k/b\nF /other/c\nF "
                             "/k/A/late\n";
    const auto list = SearchCache::parse(text, 500000);
    std::vector<QString> paths;
    for (const SearchItem& i : list->items())
        paths.push_back(i.path);
    // /k/A/~$x and /other have no line of their own, so they are not items, though paths run
    // through them. /k/A/late returns to a folder the list had already left.
    EXPECT_EQ(paths, (std::vector<QString>{"/k", "/k/A", "/k/A/one", "/k/A/~$x/two", "/k/b",
                                           "/other/c", "/k/A/late"}));
    // Written back, the text is the same.
    EXPECT_EQ(SearchCache::text(*list), text);
}

TEST(SearchCacheTest, InvalidUtf8PathsKeepTheirBytes) {
    const std::string text = "D /k\nF /k/caf\xe9.txt\nF /k/ok\n";
    const auto list = SearchCache::parse(text, 500000);
    ASSERT_EQ(list->count(), 3);
    // The byte 0xE9 alone is not valid UTF-8. The path keeps it, so it still names the same file
    // on disk; the folded name gets U+FFFD in its place.
    EXPECT_EQ(list->path(1), "/k/caf\xe9.txt");
    EXPECT_EQ(list->folded(1), "caf\uFFFD.txt");
    EXPECT_EQ(SearchCache::text(*list), text);
}

// No file name holds a NUL (and the list ends each name with one): such a line is damage.
TEST(SearchCacheTest, SkipsALineHoldingANul) {
    const SearchCache::Loaded loaded =
        SearchCache::load(QStringLiteral(FIXTURES_DIR "/found/search-cache-with-nul.txt"), 100);
    ASSERT_TRUE(loaded.list);
    std::vector<QString> paths;
    for (const SearchItem& i : loaded.list->items())
        paths.push_back(i.path);
    EXPECT_EQ(paths,
              (std::vector<QString>{"/home/u/Docs", "/home/u/Docs/alpha", "/home/u/Docs/gamma",
                                    "/home/u/Docs/sub", "/home/u/Docs/sub/nnn"}));
}

TEST(SearchCacheTest, StopsAtTheCap) {
    EXPECT_EQ(SearchCache::parse("F /a\nF /b\nF /c\n", 2)->count(), 2);
}

TEST(SearchCacheTest, WritesAtomicallyAndReadsBack) {
    QTemporaryDir tmp;
    const QString file = tmp.filePath("deep/er/search-list.txt");
    const auto list = SearchCache::parse("D /k\nF /k/a\n", 500000);
    // The folders deep/er do not exist yet, so write() has to make them.
    ASSERT_TRUE(SearchCache::write(file, *list));
    // Only the file itself is left in its folder.
    EXPECT_EQ(QDir(tmp.filePath("deep/er")).entryList(QDir::Files), QStringList{"search-list.txt"});
    const SearchCache::Loaded loaded = SearchCache::load(file, 500000);
    ASSERT_TRUE(loaded.list);
    EXPECT_EQ(SearchCache::text(*loaded.list), "D /k\nF /k/a\n");
    EXPECT_TRUE(loaded.modified);
    EXPECT_FALSE(SearchCache::load(tmp.filePath("missing.txt"), 500000).list);
}

TEST(SearchCacheTest, LoadsAFileMuchLargerThanItsReadBufferAsTheWholeText) {
    QTemporaryDir tmp;
    // Lines cut by every piece's end, folders whose entries come pieces later, a line longer
    // than the buffer, and a last line without its line feed.
    std::string text = "D /k\n";
    // For i = 1000 the line is D /k/d1000, and for i = 1234 it is F /k/d1000/f1234: each folder is
    // followed by its 999 files.
    for (int i = 0; i < 60000; ++i)
        text += (i % 1000 == 0 ? "D /k/d" : "F /k/d" + std::to_string(i - i % 1000) + "/f") +
                std::to_string(i) + "\n";
    text += "F /k/" + std::string(3 << 20, 'x') + "\nF /k/after\nF /k/cut";
    const QString file = tmp.filePath("search-list.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), qint64(text.size()));
    f.close();
    const SearchCache::Loaded loaded = SearchCache::load(file, 500000);
    ASSERT_TRUE(loaded.list);
    const auto whole = SearchCache::parse(text, 500000);
    // /k, the 60000 lines of the loop, the long name and /k/after make 60003; /k/cut has no line
    // feed and is dropped.
    EXPECT_EQ(loaded.list->count(), 60003);
    EXPECT_TRUE(*loaded.list == *whole);
    EXPECT_EQ(SearchCache::load(file, 100).list->count(), 100);
}

TEST(SearchCacheTest, FailedWriteLeavesTheOldFile) {
    QTemporaryDir tmp;
    const QString file = tmp.filePath("search-list.txt");
    ASSERT_TRUE(SearchCache::write(file, *SearchCache::parse("F /old\n", 10)));
    // A folder where the file should go cannot be replaced by a rename.
    const QString blocked = tmp.filePath("blocked");
    QDir().mkpath(blocked + "/x");
    EXPECT_FALSE(SearchCache::write(blocked, *SearchCache::parse("F /new\n", 10)));
    // The folder blocked is not listed here, while a temporary file left beside it under a visible
    // name would be.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"search-list.txt"});
}

TEST(SearchCacheTest, DefaultPathFollowsXdgCacheHomeElseTheHomeFolder) {
    const ScopedEnv home("HOME", "/tmp/h");
    {
        const ScopedEnv cache("XDG_CACHE_HOME", "/tmp/xdg");
        EXPECT_EQ(SearchCache::defaultPath(), "/tmp/xdg/com.mervane.edgeshelf/search-list.txt");
    }
    // An empty or relative value counts as unset, as the XDG base directory rules ask, so the path
    // falls back to .cache in HOME.
    for (const char* unusable : {"", "relative/cache"}) {
        const ScopedEnv cache("XDG_CACHE_HOME", unusable);
        EXPECT_EQ(SearchCache::defaultPath(), "/tmp/h/.cache/com.mervane.edgeshelf/search-list.txt")
            << unusable;
    }
}

} // namespace

/*
 * Checks the sort keys: ordering rows by values already in hand, reading those values from real
 * files, and storing the chosen keys. Most ordering cases use made-up rows under "/f/" and a map
 * of values by path, so they need no disk. The reading tests make temporary files with known sizes
 * and times, plus a small XML list of recent visits that supplies the last-opened times. Reading
 * that list through a queue has its own test, where a hand-driven queue decides when the work
 * runs. The last tests cover the digit shortcuts, the raw words of the keys and the fallbacks for
 * unusable stored settings.
 */
#include "browser/Sorting.h"
#include "ManualQueue.h"
#include "browser/RecentlyUsed.h"
#include "platform/Defaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The path is "/f/" plus the name, and the value maps in the tests are keyed by it: folder("z") is
// looked up as "/f/z".
BrowserRow folder(const QString& name) {
    return {"/f/" + name, name, true, std::nullopt};
}
BrowserRow file(const QString& name) {
    return {"/f/" + name, name, false, std::nullopt};
}

// Reduces the sorted rows to their names, so that a failed comparison prints two readable lists.
QStringList names(const std::vector<BrowserRow>& rows) {
    QStringList out;
    for (const BrowserRow& r : rows)
        out << r.name;
    return out;
}

// A value carries either a text or a number. Keys such as kind and tags compare the text, dates
// and sizes the number.
Sorting::Value text(const QString& t) {
    return {t, std::nullopt};
}
Sorting::Value number(qint64 n) {
    return {{}, n};
}

TEST(SortingTest, EachKeyWithItsTieBreakAndMissingValues) {
    struct Case {
        const char* what;
        SortKey key;
        bool foldersOnTop;
        std::vector<BrowserRow> rows;
        // Keyed by path. A row may have an empty value or no entry at all; both count as missing,
        // as the two cases with undated rows show.
        Sorting::Values values;
        QStringList expected;
    };
    // In the size case both folders hold -1, so their names decide: af, zf. The files follow by
    // size, 900, then the two of 5 by name, then 1. In the first case "a" precedes "A" only
    // because it does so in the input, so that result depends on a stable sort.
    const Case cases[] = {
        {"name: numbers by value, case ignored, ties keep their order",
         SortKey::name,
         false,
         {file("file10"), file("File2"), folder("b"), file("a"), file("A")},
         {},
         {"a", "A", "b", "File2", "file10"}},
        {"name with folders on top",
         SortKey::name,
         true,
         {file("a"), folder("z"), folder("c")},
         {},
         {"c", "z", "a"}},
        {"kind A to Z, equal kinds by name, unreadable kind (empty) first",
         SortKey::kind,
         true,
         {file("b"), file("a"), file("c"), file("d")},
         {{"/f/a", text("Text")},
          {"/f/b", text("Text")},
          {"/f/c", text("Image")},
          {"/f/d", text("")}},
         {"d", "c", "a", "b"}},
        {"dates newest first, undated last, equal dates by name",
         SortKey::modified,
         false,
         {file("old"), folder("undated"), file("new"), file("b-same"), file("a-same")},
         {{"/f/old", number(10)},
          {"/f/undated", {}},
          {"/f/new", number(30)},
          {"/f/b-same", number(20)},
          {"/f/a-same", number(20)}},
         {"new", "a-same", "b-same", "old", "undated"}},
        {"two undated rows by name",
         SortKey::created,
         false,
         {file("y"), file("x"), file("dated")},
         {{"/f/dated", number(1)}},
         {"dated", "x", "y"}},
        {"size largest first with folders (−1) on top by name, equal sizes by name",
         SortKey::size,
         true,
         {file("small"), folder("zf"), file("big"), folder("af"), file("b5"), file("a5")},
         {{"/f/small", number(1)},
          {"/f/zf", number(-1)},
          {"/f/big", number(900)},
          {"/f/af", number(-1)},
          {"/f/b5", number(5)},
          {"/f/a5", number(5)}},
         {"af", "zf", "big", "a5", "b5", "small"}},
        {"tags: tagged first by the first tag's name, untagged by name",
         SortKey::tags,
         false,
         {file("u2"), file("red"), file("u1"), file("blue"), file("blue2")},
         {{"/f/red", text("Red")}, {"/f/blue", text("Blue")}, {"/f/blue2", text("Blue")}},
         {"blue", "blue2", "red", "u1", "u2"}},
        {"relevance keeps the ranking, even with folders on top",
         SortKey::relevance,
         true,
         {file("b"), folder("a"), file("c")},
         {},
         {"b", "a", "c"}},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, since all cases share one expectation.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names(Sorting::order(c.rows, c.key, c.foldersOnTop, c.values)), c.expected);
    }
}

// The folders get the oldest and the newest date with the file between them. Grouping by type
// would give f2, f1, x, so only a true mix passes.
TEST(SortingTest, InterleavesFoldersAndFilesWithoutFoldersOnTop) {
    const std::vector<BrowserRow> rows{folder("f1"), file("x"), folder("f2")};
    const Sorting::Values values{{"/f/f1", number(1)}, {"/f/x", number(2)}, {"/f/f2", number(3)}};
    EXPECT_EQ(names(Sorting::order(rows, SortKey::modified, false, values)),
              QStringList({"f2", "x", "f1"}));
}

// Creates a file of exactly the given size, then sets its times in whole seconds. The file is
// closed first, because a later flush would move the modification time again. utimensat takes the
// access time first, the reverse of the parameter order here.
void write(const QString& path, qint64 bytes, qint64 mtime, qint64 atime) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
    f.close();
    const timespec times[2] = {{time_t(atime), 0}, {time_t(mtime), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

TEST(SortingTest, ReadsEachKeysValueFromTheFiles) {
    QTemporaryDir tmp;
    const QString a = tmp.filePath("a.txt"), b = tmp.filePath("b.png"), sub = tmp.filePath("sub");
    write(a, 3000, 2000, 5000);
    write(b, 10, 1000, 6000);
    QDir().mkpath(sub);
    // Never created, so each key has to cope with a row whose file is missing.
    const QString gone = tmp.filePath("gone");
    const std::vector<BrowserRow> rows{{a, "a.txt", false, {}},
                                       {b, "b.png", false, {}},
                                       {sub, "sub", true, {}},
                                       {gone, "gone", false, {}}};
    // b.png was opened recently; the others fall back to their access time.
    const QString xbel = tmp.filePath("recent.xbel");
    QFile x(xbel);
    ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    // The three dates differ (1 s, 7200 s and 10800.5 s), so the result shows which one was used.
    // The path is percent-encoded except for its slashes, as a file URL needs.
    x.write("<?xml version=\"1.0\"?><xbel version=\"1.0\">"
            "<bookmark href=\"file://" +
            QUrl::toPercentEncoding(b, "/") +
            "\" added=\"1970-01-01T00:00:01Z\" modified=\"1970-01-01T02:00:00Z\" "
            "visited=\"1970-01-01T03:00:00.5Z\"/></xbel>");
    // Flushes the buffered text to disk before the list is read below.
    x.close();
    // Times are compared in nanoseconds, so seconds are multiplied by this.
    const qint64 s = 1000000000;
    const Sorting::LastUsed used = Sorting::lastUsed(xbel);

    const auto size = Sorting::read(rows, SortKey::size, {}, used);
    EXPECT_EQ(size.at(a), number(3000));
    EXPECT_EQ(size.at(sub), number(-1));
    // A missing file reads as -1, the same as a folder, whereas its dates and kind read as an
    // empty value.
    EXPECT_EQ(size.at(gone), number(-1));

    const auto modified = Sorting::read(rows, SortKey::modified, {}, used);
    EXPECT_EQ(modified.at(a), number(2000 * s));
    EXPECT_EQ(modified.at(gone), Sorting::Value());

    const auto opened = Sorting::read(rows, SortKey::lastOpened, {}, used);
    // The visit at 03:00:00.5 gives 10800.5 s and wins over the file's own access time of 6000 s.
    // The half second must survive the conversion.
    EXPECT_EQ(opened.at(b), number(10800 * s + s / 2));
    EXPECT_EQ(opened.at(a), number(5000 * s));
    EXPECT_EQ(opened.at(gone), Sorting::Value());

    const auto kind = Sorting::read(rows, SortKey::kind, {}, used);
    // The file holds nothing but the letter x, so the kind comes from its name and not from its
    // content.
    EXPECT_EQ(kind.at(b).text, "PNG image");
    EXPECT_EQ(kind.at(gone), Sorting::Value());

    // Sorting by name needs nothing from disk, so no values are collected.
    EXPECT_TRUE(Sorting::read(rows, SortKey::name, {}, used).empty());
    // Reads and orders in one call: the folder on top, then 3000, 10 and the missing file's -1.
    EXPECT_EQ(names(Sorting::sort(rows, SortKey::size, true, {}, used)),
              QStringList({"sub", "a.txt", "b.png", "gone"}));
}

TEST(SortingTest, TheRecentlyUsedListIsReadOnAQueueAndAChangeSortsAgain) {
    QTemporaryDir tmp;
    const QString xbel = tmp.filePath("recent.xbel");
    // Truncates, so that each call replaces the whole list with a single visit to /f/a.
    const auto writeXbel = [&xbel](const char* visited) {
        QFile x(xbel);
        ASSERT_TRUE(x.open(QIODevice::WriteOnly | QIODevice::Truncate));
        x.write(QByteArray("<xbel version=\"1.0\"><bookmark href=\"file:///f/a\" visited=\"") +
                visited + "\"/></xbel>");
    };
    writeXbel("1970-01-01T00:00:01Z");
    ManualQueue queue;
    int changes = 0;
    // The callback holds a reference to the counter, which is therefore declared first and
    // outlives this object.
    RecentlyUsed recent(queue, xbel, [&changes] { ++changes; });
    EXPECT_TRUE(recent.lastUsed().empty()) << "nothing read on the caller's thread";
    // Asked again while the first read is still waiting; this must not queue a second one.
    recent.lastUsed();
    EXPECT_EQ(queue.pending(), 1) << "one read at a time";
    queue.drain();
    EXPECT_EQ(changes, 1);
    // Asking also requests a fresh read, which the next drain runs. It finds the same content, so
    // the callback stays silent.
    EXPECT_EQ(recent.lastUsed(), (Sorting::LastUsed{{"/f/a", 1000000000}}));
    queue.drain();
    EXPECT_EQ(changes, 1) << "the same list again changes nothing";
    writeXbel("1970-01-01T00:00:02Z");
    // Called only to request a read. The new visit shows up after the drain.
    recent.lastUsed();
    queue.drain();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(recent.lastUsed().at("/f/a"), 2000000000);
}

// Nanoseconds since 1970 reach only the years 1677 to 2262; dates beyond overflowed.
TEST(SortingTest, LastUseBeyondTheNanosecondRangeKeepsItsOrder) {
    // Of the five bookmarks three are kept: the one on another host and the one with an encoded
    // NUL in its path are dropped. The host's entry has the same path as the local /k/now but a
    // later date, so taking it in would spoil the exact check below.
    QTemporaryDir tmp;
    const QString xbel = tmp.filePath("recent.xbel");
    QFile x(xbel);
    ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    x.write("<xbel version=\"1.0\">"
            "<bookmark href=\"file:///k/future\" visited=\"2300-01-01T00:00:00Z\"/>"
            "<bookmark href=\"file:///k/now\" visited=\"2024-05-01T00:00:00Z\"/>"
            "<bookmark href=\"file:///k/past\" visited=\"1600-01-01T00:00:00Z\"/>"
            "<bookmark href=\"file://server/k/now\" visited=\"2025-05-01T00:00:00Z\"/>"
            "<bookmark href=\"file:///k/n%00ow\" visited=\"2025-05-01T00:00:00Z\"/></xbel>");
    x.close();
    const std::map<QString, qint64> used = Sorting::lastUsed(xbel);
    ASSERT_EQ(used.size(), 3u);
    // The years 2300 and 1600 don't fit the range, so only their order is checked, not their
    // values.
    EXPECT_GT(used.at("/k/future"), used.at("/k/now"));
    EXPECT_LT(used.at("/k/past"), used.at("/k/now"));
    EXPECT_EQ(used.at("/k/now"), qint64(1714521600) * 1000000000);

    // Found by fuzzing: a visit in the year 9999 beside ordinary ones.
    const std::map<QString, qint64> found =
        Sorting::lastUsed(QStringLiteral(FIXTURES_DIR "/found/xbel-crash-c66a9aa25491.bin"));
    EXPECT_EQ(found.size(), 3u);
    EXPECT_TRUE(found.contains(QString::fromUtf8("/home/user/café.txt")));
}

TEST(SortingTest, DigitsMapToKeys) {
    const std::pair<const char*, std::optional<SortKey>> cases[] = {
        {"1", SortKey::name},  {"2", SortKey::kind},     {"3", SortKey::lastOpened},
        {"4", SortKey::added}, {"5", SortKey::modified}, {"6", SortKey::size},
        {"7", SortKey::tags},  {"8", std::nullopt},      {"9", std::nullopt},
        {"0", std::nullopt},   {"", std::nullopt},       {"a", std::nullopt},
    };
    for (const auto& [digit, key] : cases)
        EXPECT_EQ(SortKeys::fromDigit(digit), key) << digit;
    // These two keys can be chosen but have no digit.
    EXPECT_EQ(SortKeys::digit(SortKey::created), std::nullopt);
    EXPECT_EQ(SortKeys::digit(SortKey::relevance), std::nullopt);
    EXPECT_EQ(SortKeys::forFolders().size(), 8u);
    EXPECT_EQ(SortKeys::forSearch().size(), 9u);
    EXPECT_EQ(SortKeys::forSearch().front(), SortKey::relevance);
    // Each key must come back from its raw word, since that word is what the settings store.
    for (SortKey key : SortKeys::all())
        EXPECT_EQ(SortKeys::fromRaw(SortKeys::raw(key)), key);
}

TEST(SortingTest, StoredChoicesWithTheirDefaults) {
    struct Case {
        const char* what;
        QVariantMap stored;
        SortKey folderKey;
        SortKey searchKey;
        bool foldersOnTop;
    };
    // Values of the wrong type or with unknown words fall back to the defaults one by one.
    // Relevance is a valid word, so it is returned for folders as stored, even though the folder
    // default is name.
    const Case cases[] = {
        {"nothing stored", {}, SortKey::name, SortKey::relevance, true},
        {"stored values",
         {{"sortBy", "size"}, {"searchSortBy", "kind"}, {"foldersOnTop", false}},
         SortKey::size,
         SortKey::kind,
         false},
        {"words that are no keys, a switch that is no boolean",
         {{"sortBy", "colour"}, {"searchSortBy", 3}, {"foldersOnTop", "no"}},
         SortKey::name,
         SortKey::relevance,
         true},
        {"relevance stored for folders",
         {{"sortBy", "relevance"}},
         SortKey::relevance,
         SortKey::relevance,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so that no stored value leaks into the next one.
        Defaults d;
        for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
            d.set(it.key(), it.value());
        EXPECT_EQ(Sorting::folderKey(d), c.folderKey);
        EXPECT_EQ(Sorting::searchKey(d), c.searchKey);
        EXPECT_EQ(Sorting::foldersOnTop(d), c.foldersOnTop);
    }
    // The setters are checked against the raw stored values, which pins the setting names and
    // words that the getters read.
    Defaults d;
    Sorting::setFolderKey(d, SortKey::lastOpened);
    Sorting::setSearchKey(d, SortKey::tags);
    Sorting::setFoldersOnTop(d, false);
    EXPECT_EQ(d.object("sortBy"), QVariant("lastOpened"));
    EXPECT_EQ(d.object("searchSortBy"), QVariant("tags"));
    EXPECT_EQ(d.object("foldersOnTop"), QVariant(false));
}

} // namespace

/*
 * Checks the search over an index of names: which entries match, in what order they come, how many
 * are counted and how many are returned. Small lists from listOf go through query, and names turns
 * the result into plain strings to compare with a written-out answer. For random and damaged lists
 * plainAnswer works out the expected answer instead, and the scan must equal it with each kind of
 * vector instructions from vectorKinds. Each test builds or loads its own lists.
 */
#include "search/SearchQuery.h"
#include "platform/NameOrder.h"
#include "search/IndexSnapshot.h"
#include "search/NameFolding.h"
#include "search/QueryHelper.h"
#include "search/SearchCache.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// A list of the names (a trailing "/" marks a folder) inside one root folder "/k".
IndexSnapshot listOf(const QStringList& names) {
    // The root goes in first and the names follow in the given order, so the first name is entry
    // 1, which Ranks relies on.
    IndexSnapshot list;
    const int root = list.addPath("/k", true);
    for (const QString& n : names) {
        const bool folder = n.endsWith('/');
        list.addChild(root, (folder ? n.chopped(1) : n).toStdString(), folder);
    }
    return list;
}

SearchQuery::Result query(const IndexSnapshot& list, const QString& q, int limit = 300,
                          SearchQuery::Vectors vectors = SearchQuery::bestVectors()) {
    const NameOrder order("en");
    QueryHelper helper;
    return SearchQuery::run(list, SearchQuery::words(q), limit, order, helper, vectors);
}

// The kinds of vector instructions this processor has, each of which must give the same
// answers.
std::vector<SearchQuery::Vectors> vectorKinds() {
    using V = SearchQuery::Vectors;
    // The comparison below needs the enumerators to run from weakest to strongest: with avx2 as
    // the best, avx2 is added and avx512 is not, giving {sse2, avx2}.
    std::vector<V> kinds = {V::sse2};
    for (const V v : {V::avx2, V::avx512})
        if (SearchQuery::bestVectors() >= v)
            kinds.push_back(v);
    return kinds;
}

QStringList names(const SearchQuery::Result& r) {
    QStringList out;
    for (const SearchItem& i : r.items)
        out << i.name + (i.isFolder ? "/" : "");
    return out;
}

// Lower is better: 0 when the name begins with the whole query, 1 for a hit at the start of a
// later word, 2 for hits inside words. "port re" gets 2 on "report", as "port" begins mid-word,
// while "annual rep" gets 0, as "annual report" begins with the joined words.
TEST(SearchQueryTest, Ranks) {
    struct Case {
        QString query, name;
        int rank;
    } cases[] = {
        {"rep", "Annual-Report.pdf", 1},
        {"rep", "report.pdf", 0},
        {"rep", "preparation", 2},
        {"port re", "report", 2},
        {"rep", "my report", 1},
        {"rep", "a_rep", 1},
        {"rep", "x.rep", 1},
        {"rep", "(rep)", 1},
        {"rep", "xrep-rep", 1}, // a later occurrence after "-" counts
        {"annual rep", "Annual Report", 0},
        {"RÉSUMÉ", "resume 2", 0},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> words = SearchQuery::words(c.query);
        // Joined by single spaces, so the spacing as typed has no say in whether a name begins
        // with the query.
        std::string joined;
        for (const std::string& w : words)
            joined += (joined.empty() ? "" : " ") + w;
        const IndexSnapshot list = listOf({c.name});
        EXPECT_EQ(SearchQuery::rank(list.folded(1), words, joined), c.rank)
            << c.query.toStdString() << " / " << c.name.toStdString();
        EXPECT_EQ(query(list, c.query).total, 1) << c.query.toStdString();
    }
}

TEST(SearchQueryTest, EveryWordMustBeContained) {
    // The two Quarterly names agree in their first 24 bytes and part at the 25th, "3" against "4".
    // A scan that stopped after the first block of a longer word would return both.
    const IndexSnapshot list =
        listOf({"Budget 2024 report.xlsx", "report draft", "budget notes", "Résumé Budget",
                "Quarterly-Financials-2023.pdf", "Quarterly-Financials-2024 Summary.pdf"});
    struct Case {
        QString query;
        QStringList found;
    } cases[] = {
        {"budget report", {"Budget 2024 report.xlsx"}},
        {"report budget", {"Budget 2024 report.xlsx"}},
        {"  budget   ", {"Budget 2024 report.xlsx", "budget notes", "Résumé Budget"}},
        {"resume budget", {"Résumé Budget"}},
        {"budget missing", {}},
        {"k", {"k/"}}, // a root by its name, not its path
        // Words longer than what is compared 16 bytes at a time.
        {"quarterly-financials-2024", {"Quarterly-Financials-2024 Summary.pdf"}},
        {"financials-2023 quarterly-financials", {"Quarterly-Financials-2023.pdf"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(query(list, c.query)), c.found) << c.query.toStdString();
}

// All five names begin with "file", so rank decides nothing here. Case is ignored and digits
// compare by value: "file3" precedes "file10", where comparing bytes would turn them round.
TEST(SearchQueryTest, TiesPutFoldersFirstThenNamesInOrder) {
    const IndexSnapshot list = listOf({"file10", "File2", "file1/", "file3", "FILE2b/"});
    EXPECT_EQ(names(query(list, "file")),
              QStringList({"file1/", "FILE2b/", "File2", "file3", "file10"}));
}

// The ranks are 0 for "report a/" and "Report b", 1 for "a report" and 2 for "zreport/", so a
// folder can come last.
TEST(SearchQueryTest, RankComesBeforeKindAndName) {
    const IndexSnapshot list = listOf({"a report", "Report b", "zreport/", "report a/"});
    EXPECT_EQ(names(query(list, "report")),
              QStringList({"report a/", "Report b", "a report", "zreport/"}));
}

TEST(SearchQueryTest, LimitKeepsTheFirstAndCountsAll) {
    // The names go in from "note 999" down to "note 0", the reverse of the expected order, so
    // keeping the first 300 entries met would fail.
    QStringList many;
    for (int i = 0; i < 1000; ++i)
        many << QString("note %1").arg(999 - i);
    const IndexSnapshot list = listOf(many);
    struct Case {
        int limit;
        int kept;
        QString first;
    } cases[] = {{300, 300, "note 0"}, {0, 0, ""}, {5, 5, "note 0"}, {2000, 1000, "note 0"}};
    for (const Case& c : cases) {
        const SearchQuery::Result r = query(list, "note", c.limit);
        EXPECT_EQ(r.total, 1000);
        ASSERT_EQ(int(r.items.size()), c.kept);
        // A limit of 0 leaves no items, and front() and back() are undefined on an empty vector.
        if (c.kept) {
            EXPECT_EQ(r.items.front().name, c.first);
            EXPECT_EQ(r.items.back().name, QString("note %1").arg(c.kept - 1));
        }
    }
}

TEST(SearchQueryTest, ALargeListKeepsCrawlOrderAcrossItsHalves) {
    // Large lists are scanned in two halves at once; equal names stay in crawl order.
    IndexSnapshot list;
    const int root = list.addPath("/k", true);
    // Each folder gets 20000 entries called "file", so 40000 match and the limit lets them all
    // through. The path tells equal names apart: results 0 to 19999 must come from A.
    for (const char* folder : {"A", "B"}) {
        const int f = list.addChild(root, folder, true);
        for (int i = 0; i < 40000; ++i)
            list.addChild(f, i % 2 ? "file" : "other", false);
    }
    const SearchQuery::Result r = query(list, "file", 40000);
    EXPECT_EQ(r.total, 40000);
    ASSERT_EQ(r.items.size(), 40000u);
    EXPECT_EQ(r.items.front().path, "/k/A/file");
    EXPECT_EQ(r.items[19999].path, "/k/A/file");
    EXPECT_EQ(r.items[20000].path, "/k/B/file");
    EXPECT_EQ(r.items.back().path, "/k/B/file");
}

// The answer worked out the plain way: every listed name looked at, all matches sorted.
std::vector<SearchItem> plainAnswer(const IndexSnapshot& list, const QString& q, int* total) {
    // A byte search for each word, without blocks or halves. The ranks still come from
    // SearchQuery::rank, whose own values the Ranks test pins down.
    const std::vector<std::string> words = SearchQuery::words(q);
    std::string joined;
    for (const std::string& w : words)
        joined += (joined.empty() ? "" : " ") + w;
    // The class is rank * 2, plus 1 for a file: a folder of rank 1 gets 2 and so comes after a
    // file of rank 0, which gets 1.
    std::vector<std::pair<int, int>> matches; // class, entry
    for (int i = 0; i < list.entryCount(); ++i) {
        const std::string_view folded = list.folded(i);
        if (list.isListed(i) && std::all_of(words.begin(), words.end(), [&](const std::string& w) {
                return folded.find(w) != std::string_view::npos;
            }))
            matches.emplace_back(
                SearchQuery::rank(folded, words, joined) * 2 + (list.isFolder(i) ? 0 : 1), i);
    }
    const NameOrder order("en");
    // The matches were gathered in ascending entry order, and a stable sort keeps equal names that
    // way. std::sort would leave their order open.
    std::stable_sort(matches.begin(), matches.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return order.compareUtf8(list.name(a.second), list.name(b.second)) < 0;
    });
    *total = int(matches.size());
    std::vector<SearchItem> items;
    for (const auto& m : matches)
        items.push_back(list.item(m.second));
    return items;
}

// Names of every length made of pieces that match, almost match and separate, so that hits
// fall at every place of the scanned blocks, at the very end of the list and next to the end
// of the name before.
IndexSnapshot madeUpList(int entries, unsigned seed) {
    static const char* const pieces[] = {"re", "port", "rep", "ort", " ", "-", "_",  ".",
                                         "(",  "a",    "é",   "R",   "x", "2", "10", "ÉPORT"};
    // For a given seed mt19937 yields the same sequence everywhere, and a plain modulus keeps it
    // so, where the standard distributions may differ between libraries. A failing list can be
    // built again.
    std::mt19937 random(seed);
    IndexSnapshot list;
    std::vector<int> folders = {list.addPath("/k", true)};
    while (list.entryCount() < entries) {
        std::string name;
        const int n = 1 + int(random() % 7);
        for (int i = 0; i < n; ++i)
            name += pieces[random() % std::size(pieces)];
        const bool folder = random() % 5 == 0;
        const int parent = folders[random() % folders.size()];
        // Now and then a name that is not listed itself, as a "~$" folder is kept.
        const int added = list.addChild(parent, name, folder, random() % 50 != 0);
        // Unlisted folders become parents too, so listed names also turn up below a folder that
        // must not be found.
        if (folder)
            folders.push_back(added);
    }
    return list;
}

TEST(SearchQueryTest, AnswersAsLookingAtEveryNameWould) {
    struct Case {
        int entries;
        int limit;
        std::vector<QString> queries;
    } cases[] = {
        {3000,
         100000,
         {"rep", "report", "port re", "re re", "a", "x2", "R", "é", "10", "zzz",
          // Words longer than what is compared 16 bytes at a time.
          "reportreport-reportrep", "portreport-reportre", "reportreport-reportrepX"}},
        {3000, 7, {"rep", "port", "re a"}},
        // Large enough to be scanned in two halves.
        {70000, 300, {"report", "a rep", "(rep"}},
        {70000, 1, {"rep"}},
        {70000, 40, {"re", "port", "rep port", "é"}},
        {70000, 0, {"report"}},
    };
    for (const Case& c : cases) {
        const IndexSnapshot list = madeUpList(c.entries, unsigned(c.entries + c.limit));
        for (const QString& q : c.queries) {
            int total = 0;
            std::vector<SearchItem> expected = plainAnswer(list, q, &total);
            // Without the minimum, a limit above the number of matches would grow the vector with
            // empty items.
            expected.resize(std::min(expected.size(), std::size_t(c.limit)));
            for (const SearchQuery::Vectors v : vectorKinds()) {
                const SearchQuery::Result r = query(list, q, c.limit, v);
                EXPECT_EQ(r.total, total)
                    << q.toStdString() << " in " << c.entries << " " << int(v);
                EXPECT_TRUE(r.items == expected)
                    << q.toStdString() << " in " << c.entries << " " << int(v);
            }
        }
    }
}

// Damaged cache files found by fuzzing (the first line is the query): names holding NULs
// broke the scan, whose names each end with one.
TEST(SearchQueryTest, DamagedCachesAnswerAsLookingAtEveryNameWould) {
    for (const char* name : {"cache-crash-175fd934edcd.bin", "cache-crash-9188c486a152.bin",
                             "cache-crash-c395d039dc65.bin", "cache-fault-541fcd38774c.bin"}) {
        QFile file(QStringLiteral(FIXTURES_DIR "/found/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray input = file.readAll();
        // The first newline ends the query. The rest may hold more newlines and NULs, so it is
        // passed on with its length, not as a C string.
        const qsizetype newline = input.indexOf('\n');
        const QString q = QString::fromUtf8(input.first(newline));
        const auto list =
            SearchCache::parse(std::string_view(input).substr(std::size_t(newline) + 1), 100000);
        int total = 0;
        std::vector<SearchItem> expected = plainAnswer(*list, q, &total);
        expected.resize(std::min<std::size_t>(expected.size(), 20));
        for (const SearchQuery::Vectors v : vectorKinds()) {
            const SearchQuery::Result r = query(*list, q, 20, v);
            EXPECT_EQ(r.total, total) << name << " " << int(v);
            EXPECT_TRUE(r.items == expected) << name << " " << int(v);
            // A check that does not rest on plainAnswer, which reads the same damaged list: the
            // returned name must itself contain each word typed.
            for (const SearchItem& item : r.items)
                for (const QString& word : q.split(' ', Qt::SkipEmptyParts))
                    EXPECT_TRUE(NameFolding::fold(item.name).contains(NameFolding::fold(word)))
                        << name << ": " << item.path.toStdString();
        }
    }
}

TEST(SearchQueryTest, AFullTopLeavesLaterClassesCountedButOut) {
    // The first half of a large list fills the top with the best class; the second half's
    // weaker matches still count, and come in once the limit leaves room for them.
    IndexSnapshot list;
    const int root = list.addPath("/k", true);
    for (int i = 0; i < 40000; ++i)
        list.addChild(root, "note " + std::to_string(i % 100), false);
    // Odd i gives 20000 entries "my note", by turns a folder and a file, so the total is 40000 +
    // 20000.
    for (int i = 0; i < 40000; ++i)
        list.addChild(root, i % 2 ? "my note" : "other", i % 4 == 1);
    struct Case {
        int limit;
        QString last;
    } cases[] = {{10, "note 0"}, {1600, "note 3"}, {40000, "note 99"}, {40001, "my note/"}};
    // There are 400 copies of each name from "note 0" to "note 99", so 1600 items end with the
    // fourth, "note 3". At 40001 the better class is used up and a folder of rank 1 follows.
    for (const Case& c : cases) {
        const SearchQuery::Result r = query(list, "note", c.limit);
        EXPECT_EQ(r.total, 60000);
        ASSERT_EQ(int(r.items.size()), c.limit);
        EXPECT_EQ(names(r).back(), c.last) << c.limit;
    }
}

// Only the file contains "report". Its path is put together from the root's path and the names
// below it, and only the folded name loses capitals and accents.
TEST(SearchQueryTest, ItemsCarryPathNameAndFoldedName) {
    IndexSnapshot list;
    const int root = list.addPath("/home/u/Docs", true);
    const int sub = list.addChild(root, "Über", true);
    list.addChild(sub, "Ärzte Report.pdf", false);
    const SearchQuery::Result r = query(list, "report");
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.items[0], (SearchItem{"/home/u/Docs/Über/Ärzte Report.pdf", "Ärzte Report.pdf",
                                      "arzte report.pdf", false}));
}

} // namespace

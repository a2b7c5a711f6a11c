#include "search/SearchQuery.h"
#include "platform/NameOrder.h"
#include "search/IndexSnapshot.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A list of the names (a trailing "/" marks a folder) inside one root folder "/k".
IndexSnapshot listOf(const QStringList& names) {
    IndexSnapshot list;
    const int root = list.addPath("/k", true);
    for (const QString& n : names) {
        const bool folder = n.endsWith('/');
        list.addChild(root, (folder ? n.chopped(1) : n).toStdString(), folder);
    }
    return list;
}

SearchQuery::Result query(const IndexSnapshot& list, const QString& q, int limit = 300) {
    const NameOrder order("en");
    return SearchQuery::run(list, SearchQuery::words(q), limit, order);
}

QStringList names(const SearchQuery::Result& r) {
    QStringList out;
    for (const SearchItem& i : r.items)
        out << i.name + (i.isFolder ? "/" : "");
    return out;
}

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
    const IndexSnapshot list =
        listOf({"Budget 2024 report.xlsx", "report draft", "budget notes", "Résumé Budget"});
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
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(query(list, c.query)), c.found) << c.query.toStdString();
}

TEST(SearchQueryTest, TiesPutFoldersFirstThenNamesInOrder) {
    const IndexSnapshot list = listOf({"file10", "File2", "file1/", "file3", "FILE2b/"});
    EXPECT_EQ(names(query(list, "file")),
              QStringList({"file1/", "FILE2b/", "File2", "file3", "file10"}));
}

TEST(SearchQueryTest, RankComesBeforeKindAndName) {
    const IndexSnapshot list = listOf({"a report", "Report b", "zreport/", "report a/"});
    EXPECT_EQ(names(query(list, "report")),
              QStringList({"report a/", "Report b", "a report", "zreport/"}));
}

TEST(SearchQueryTest, LimitKeepsTheFirstAndCountsAll) {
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

/*
 * Drives the search index through its life: loading the cached list, crawling folders for a new
 * one, answering queries and writing the cache. The work is spread over three hand-run queues, so
 * a test can hold a finished answer back and let something newer overtake it. The index starts
 * from the cached list; a finished crawl replaces it in memory at once, and the file is written
 * later on the idle queue. Newer crawls, queries and writes cancel older ones, and answers that
 * come after the index is gone are dropped.
 */
#include "search/SearchIndex.h"
#include "ManualClock.h"
#include "ManualQueue.h"
#include "search/SearchCache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct SearchIndexTest : testing::Test {
    QTemporaryDir tmp;
    ManualClock clock;
    // Cache loads and crawls share this queue, so a load queued by the constructor comes before a
    // later build; queries and cache writes each have their own.
    ManualQueue indexQueue;
    ManualQueue searchQueue;
    ManualQueue idleQueue;
    int changes = 0;

    // Lies outside the folders the tests crawl, so that writing the cache doesn't change what the
    // next crawl finds.
    QString cacheFile() const { return tmp.filePath("cache/search-list.txt"); }
    // Constructing the index queues the cache load, so a test writes its cache file first and
    // drains indexQueue to see the list.
    std::unique_ptr<SearchIndex> makeIndex() {
        auto index = std::make_unique<SearchIndex>(
            clock, SearchIndex::Queues{indexQueue, searchQueue, idleQueue}, cacheFile());
        index->onChange = [this] { ++changes; };
        return index;
    }
    QString folder(const QString& rel, const QStringList& files) const {
        const QString p = tmp.filePath(rel);
        QDir().mkpath(p);
        // Opening for writing creates an empty file, and the temporary QFile closes it at once.
        for (const QString& f : files)
            QFile(p + "/" + f).open(QIODevice::WriteOnly);
        return p;
    }
    void writeCache(const QByteArray& text) const {
        QDir().mkpath(tmp.filePath("cache"));
        QFile f(cacheFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray cacheText() const {
        QFile f(cacheFile());
        // A missing file reads as empty text.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Answers a query now, from whatever list the index holds.
    QStringList answer(SearchIndex& index, const QString& query) {
        QStringList found;
        index.search(query, 300,
                     [&](const std::vector<SearchItem>& items, int) { found = names(items); });
        // The callback fills the local found, so it has to run before this function returns.
        searchQueue.drain();
        return found;
    }
    static QStringList names(const std::vector<SearchItem>& items) {
        QStringList out;
        for (const SearchItem& i : items)
            out << i.name;
        return out;
    }
};

TEST_F(SearchIndexTest, LoadsTheCacheOnTheIndexQueue) {
    writeCache("D /k\nF /k/Report.pdf\n");
    auto index = makeIndex();
    EXPECT_EQ(index->count(), 0);
    EXPECT_TRUE(index->isStale());
    EXPECT_EQ(indexQueue.pending(), 1);
    indexQueue.drain();
    EXPECT_EQ(names(index->items()), QStringList({"k", "Report.pdf"}));
    EXPECT_EQ(changes, 1);
    const QDateTime written = QFileInfo(cacheFile()).lastModified();
    EXPECT_EQ(index->builtAt(), written);
    // The cache's age counts from when it was written.
    clock.setWallNow(written.addSecs(299));
    EXPECT_FALSE(index->isStale());
    // The limit is 300 seconds: a list 299 seconds old is fresh, one of 301 is stale.
    clock.setWallNow(written.addSecs(301));
    EXPECT_TRUE(index->isStale());
}

TEST_F(SearchIndexTest, ABuildThatFinishedFirstWinsOverTheCache) {
    writeCache("F /cached\n");
    auto index = makeIndex();
    index->rebuild({folder("k", {"fresh"})});
    auto done = indexQueue.runWork();
    ASSERT_EQ(done.size(), 2u);
    // Entry 0 is the cache load and entry 1 the build. Delivered in reverse, the load arrives
    // second and must neither replace the fresh list nor report a change.
    done[1]();
    done[0]();
    EXPECT_EQ(names(index->items()), QStringList({"k", "fresh"}));
    EXPECT_EQ(changes, 1);
    // The build wrote the cache.
    idleQueue.drain();
    EXPECT_EQ(cacheText(),
              "D " + tmp.filePath("k").toUtf8() + "\nF " + tmp.filePath("k/fresh").toUtf8() + "\n");
}

TEST_F(SearchIndexTest, QueriesGetTheNewListBeforeTheCacheIsWritten) {
    writeCache("F /cached-report\n");
    auto index = makeIndex();
    indexQueue.drain();
    index->rebuild({folder("k", {"new-report"})});
    indexQueue.drain();
    EXPECT_EQ(answer(*index, "report"), QStringList{"new-report"});
    EXPECT_EQ(cacheText(), "F /cached-report\n") << "written afterwards, on the idle queue";
    ASSERT_EQ(idleQueue.pending(), 1);
    idleQueue.drain();
    EXPECT_TRUE(cacheText().endsWith("/k/new-report\n"));
}

TEST_F(SearchIndexTest, AFailedCacheWriteLeavesSearchAnswering) {
    auto index = makeIndex();
    indexQueue.drain();
    // A folder where the file should go: the write cannot replace it.
    QDir().mkpath(cacheFile() + "/x");
    index->rebuild({folder("k", {"report"})});
    indexQueue.drain();
    idleQueue.drain();
    EXPECT_TRUE(QFileInfo(cacheFile()).isDir());
    EXPECT_EQ(answer(*index, "report"), QStringList{"report"});
    EXPECT_FALSE(index->isStale());
}

TEST_F(SearchIndexTest, ACrawlFindingTheCachedListKeepsItAndOnlyDatesTheFile) {
    const QString k = folder("k", {"a", "b"});
    {
        auto first = makeIndex();
        first->rebuild({k});
        indexQueue.drain();
        idleQueue.drain();
    }
    const QByteArray text = cacheText();
    ASSERT_TRUE(text.contains("/k/b\n"));
    QFile cache(cacheFile());
    ASSERT_TRUE(cache.open(QIODevice::ReadWrite));
    // Two days back, so that merely setting a new date is visible below even though the text stays
    // the same.
    const QDateTime old = QDateTime::currentDateTime().addDays(-2);
    ASSERT_TRUE(cache.setFileTime(old, QFileDevice::FileModificationTime));
    cache.close();
    auto index = makeIndex();
    indexQueue.drain();
    const auto cached = index->snapshot();
    index->rebuild({k});
    indexQueue.drain();
    // The same list object: the crawl's copy was let go at once.
    EXPECT_EQ(index->snapshot(), cached);
    // One each for the first index's build, the second index's cache load and the unchanged crawl:
    // a crawl that finds the same list still reports.
    EXPECT_EQ(changes, 3);
    idleQueue.drain();
    EXPECT_EQ(cacheText(), text);
    EXPECT_GT(QFileInfo(cacheFile()).lastModified(), old.addDays(1));
    // A change is written in full.
    QFile(k + "/c").open(QIODevice::WriteOnly);
    index->rebuild({k});
    indexQueue.drain();
    EXPECT_NE(index->snapshot(), cached);
    idleQueue.drain();
    EXPECT_TRUE(cacheText().contains("/k/c\n"));
}

TEST_F(SearchIndexTest, AnUnchangedListWhoseWriteNeverHappenedIsWrittenNotDated) {
    writeCache("F /old\n");
    auto index = makeIndex();
    indexQueue.drain();
    const QString k = folder("k", {"a"});
    index->rebuild({k});
    indexQueue.drain();
    // The same list again before the first one's write ran: that write is cancelled.
    index->rebuild({k});
    indexQueue.drain();
    idleQueue.drain();
    // The second crawl equals the list in memory, but the file still holds /old. Only setting its
    // date would leave the old text looking fresh, so the list must be written in full.
    EXPECT_TRUE(cacheText().contains("/k/a\n")) << cacheText().toStdString();
}

TEST_F(SearchIndexTest, ANewerListSupersedesTheWriteOfAnOlderOne) {
    auto index = makeIndex();
    indexQueue.drain();
    index->rebuild({folder("old", {"x"})});
    indexQueue.drain();
    // idleQueue has not run since the first build, so that build's write is still waiting when
    // this one finishes.
    index->rebuild({folder("new", {"y"})});
    indexQueue.drain();
    EXPECT_EQ(idleQueue.pending(), 1) << "the older list's write is cancelled";
    idleQueue.drain();
    EXPECT_TRUE(cacheText().endsWith("/new/y\n"));
}

TEST_F(SearchIndexTest, AMissingOrEmptyCacheLeavesTheIndexEmpty) {
    // A null array means no file is written. That case has to come first, since the second leaves
    // its file behind.
    for (const QByteArray& text : {QByteArray(), QByteArray("garbage")}) {
        if (!text.isNull())
            writeCache(text);
        auto index = makeIndex();
        indexQueue.drain();
        EXPECT_EQ(index->count(), 0);
        EXPECT_FALSE(index->builtAt());
        EXPECT_TRUE(index->isStale());
        EXPECT_EQ(changes, 0);
    }
}

TEST_F(SearchIndexTest, RequestsDuringABuildSupersedeItWithTheLatestRoots) {
    auto index = makeIndex();
    indexQueue.drain();
    const QString a = folder("a", {"1"}), b = folder("b", {"2"}), c = folder("c", {"3"});
    index->rebuild({a});
    EXPECT_TRUE(index->isBuilding());
    index->rebuild({b});
    index->rebuild({a, b});
    index->rebuild({c});
    EXPECT_EQ(indexQueue.pending(), 1) << "the superseded builds are cancelled";
    for (auto& done : indexQueue.runWork())
        done();
    // The roots of the four requests are not merged: the last one's alone are crawled.
    EXPECT_EQ(names(index->items()), QStringList({"c", "3"}));
    EXPECT_FALSE(index->isBuilding());
    EXPECT_EQ(indexQueue.pending(), 0);
    EXPECT_EQ(changes, 1);
    // A request after the build has finished makes another.
    index->rebuild({a});
    indexQueue.drain();
    EXPECT_EQ(names(index->items()), QStringList({"a", "1"}));
    EXPECT_EQ(changes, 2);
}

TEST_F(SearchIndexTest, ABuildThatIsSupersededAfterItsCrawlIsNotUsed) {
    auto index = makeIndex();
    indexQueue.drain();
    index->rebuild({folder("old", {"x"})});
    auto crawled = indexQueue.runWork();
    // The first crawl is done but its answer is not yet delivered. The new request makes that
    // answer out of date, so delivering it neither ends the build nor reports a change.
    index->rebuild({folder("new", {"y"})});
    for (auto& done : crawled)
        done();
    EXPECT_TRUE(index->isBuilding());
    EXPECT_EQ(changes, 0);
    indexQueue.drain();
    EXPECT_EQ(names(index->items()), QStringList({"new", "y"}));
}

TEST_F(SearchIndexTest, StaleFiveMinutesAfterABuild) {
    auto index = makeIndex();
    indexQueue.drain();
    EXPECT_TRUE(index->isStale());
    index->rebuild({folder("k", {})});
    indexQueue.drain();
    EXPECT_FALSE(index->isStale());
    EXPECT_EQ(index->builtAt(), clock.wallNow());
    // An age of exactly 300 seconds is still fresh; one more makes it stale.
    clock.advance(300);
    EXPECT_FALSE(index->isStale());
    clock.advance(1);
    EXPECT_TRUE(index->isStale());
    // The time of day set back before the build: the list's date cannot be trusted.
    index->rebuild({folder("k", {})});
    indexQueue.drain();
    EXPECT_FALSE(index->isStale());
    clock.setWallNow(clock.wallNow().addSecs(-60));
    EXPECT_TRUE(index->isStale());
}

TEST_F(SearchIndexTest, QueriesAnswerOnTheMainThreadRankedAndCapped) {
    writeCache("D /k\nF /k/preparation\nF /k/Annual-Report.pdf\nF /k/report.pdf\nD /k/reports\n");
    auto index = makeIndex();
    indexQueue.drain();
    std::vector<QStringList> answers;
    std::vector<int> totals;
    auto done = [&](const std::vector<SearchItem>& items, int total) {
        answers.push_back(names(items));
        totals.push_back(total);
    };
    index->search("REP", 3, done);
    EXPECT_TRUE(answers.empty());
    searchQueue.drain();
    ASSERT_EQ(answers.size(), 1u);
    // Names that begin with the query come first, then a match at the start of a later word. The
    // match inside preparation falls to the cap of 3, while the total still counts it.
    EXPECT_EQ(answers[0], QStringList({"reports", "report.pdf", "Annual-Report.pdf"}));
    EXPECT_EQ(totals[0], 4);
}

TEST_F(SearchIndexTest, AQueryWithoutWordsAnswersAtOnce) {
    auto index = makeIndex();
    int calls = 0;
    index->search("   ", 300, [&](const std::vector<SearchItem>& items, int total) {
        ++calls;
        EXPECT_TRUE(items.empty());
        EXPECT_EQ(total, 0);
    });
    // No queue has run, so the callback came from within search() itself.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(searchQueue.pending(), 0);
}

TEST_F(SearchIndexTest, OnlyTheNewestQueryIsAnswered) {
    writeCache("F /k/abc\nF /k/abd\n");
    auto index = makeIndex();
    indexQueue.drain();
    QStringList answered;
    auto doneFor = [&](const QString& q) {
        // q is copied, as the callback runs after doneFor has returned.
        return [&answered, q](const std::vector<SearchItem>&, int) { answered << q; };
    };
    // Queued together: the older one is not even matched.
    index->search("ab", 300, doneFor("ab"));
    index->search("abc", 300, doneFor("abc"));
    auto done = searchQueue.runWork();
    EXPECT_EQ(done.size(), 1u);
    for (auto& d : done)
        d();
    // Matched, but its answer arrives after a newer query started.
    index->search("abd", 300, doneFor("abd"));
    done = searchQueue.runWork();
    // The answer for abd sits in done; starting this query makes it out of date, so running it
    // reports nothing.
    index->search("a", 300, doneFor("a"));
    for (auto& d : done)
        d();
    searchQueue.drain();
    EXPECT_EQ(answered, QStringList({"abc", "a"}));
}

TEST_F(SearchIndexTest, ResultsArrivingAfterTheIndexIsGoneAreDropped) {
    auto index = makeIndex();
    indexQueue.drain();
    int calls = 0;
    index->search("x", 300, [&](const std::vector<SearchItem>&, int) { ++calls; });
    index->rebuild({folder("k", {"x"})});
    auto searched = searchQueue.runWork();
    auto built = indexQueue.runWork();
    // The crawl and the match are both finished and only their answers remain; run after this,
    // they must not reach the index or its callbacks.
    index.reset();
    for (auto& d : searched)
        d();
    for (auto& d : built)
        d();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(changes, 0);
}

TEST_F(SearchIndexTest, ACrawlUnderWayStopsWhenTheIndexGoes) {
    QStringList files;
    for (int i = 0; i < 3000; ++i)
        files << QString("f%1").arg(i);
    const QString k = folder("k", files);
    auto index = makeIndex();
    indexQueue.drain();
    index->rebuild({k});
    index.reset();
    // Destroying the index cancels the queued build, so no work is left to hand back an answer.
    EXPECT_TRUE(indexQueue.runWork().empty());
    // Nothing half-done was written.
    EXPECT_FALSE(QFile::exists(cacheFile()));
}

TEST_F(SearchIndexTest, FoldIsTheNamesFolding) {
    // Folding drops case and accents, so É and e compare alike.
    EXPECT_EQ(SearchIndex::fold("RÉSUMÉ"), "resume");
}

} // namespace

// The search index against the standard tools, on the tree bench/make_search_tree.py makes
// (TENVO_SEARCH_TREE, default /tmp/tenvo-search-bench). Each figure of ours has its peer in
// the same run, so the ratio is what counts:
//   crawl into a list      vs  find TREE -name '.*' -prune -o -print, fdfind . TREE, and
//                              plocate's updatedb -l no into a new database
//   query "report": match, rank, top 300   vs  grep -c -i -F report over the paths, and
//                              plocate -b -i -c report
//   load the cache file    vs  the same find
//   write the cache file, tag discovery over the list with nothing changed  vs  the crawl
// and the list's resident memory against the size of its cache file (counters of
// BM_Memory). Every peer's output goes to a pipe this program reads: GNU grep, told its
// output is /dev/null, stops at the first match. Times are wall-clock, so a crawl or a
// query using both cores counts as faster; cpu_ms counters give the CPU time.

#include "platform/NameOrder.h"
#include "search/IndexCrawl.h"
#include "search/IndexSnapshot.h"
#include "search/QueryHelper.h"
#include "search/SearchCache.h"
#include "search/SearchQuery.h"
#include "tags/TagDiscovery.h"
#include "tags/Tags.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QString target() {
    const QString t = qEnvironmentVariable("TENVO_SEARCH_TREE");
    return t.isEmpty() ? QStringLiteral("/tmp/tenvo-search-bench") : t;
}
QString tree() {
    return target() + "/tree";
}
QString cacheFile() {
    return target() + "/search-list.txt";
}

// CPU seconds used so far by this process (all its threads) or by its finished children.
double cpuSeconds(int who) {
    rusage use;
    getrusage(who, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// On a busy machine wall time depends on what else runs, so the CPU time each side used
// (the peer's, or ours over all our threads) is reported as a counter too.
void reportCpu(benchmark::State& state, int who, double before) {
    state.counters["cpu_ms"] = (cpuSeconds(who) - before) * 1e3 /
                               double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Runs the peer with its output into a pipe read here; the counter `lines` is how many it
// wrote (for grep -c and plocate -c, the count is the number itself).
void shell(benchmark::State& state, const QString& command) {
    const double before = cpuSeconds(RUSAGE_CHILDREN);
    for (auto _ : state) {
        FILE* out = popen(command.toLocal8Bit().constData(), "r");
        if (!out) {
            state.SkipWithError("cannot start the peer");
            break;
        }
        char buffer[1 << 16];
        long lines = 0;
        std::string last;
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) {
            lines += std::count(buffer, buffer + n, '\n');
            last.assign(buffer, std::min<std::size_t>(n, 32));
        }
        if (pclose(out) != 0)
            state.SkipWithError("peer command failed");
        state.counters["lines"] = double(lines == 1 ? std::atol(last.c_str()) : lines);
    }
    reportCpu(state, RUSAGE_CHILDREN, before);
}

std::shared_ptr<IndexSnapshot> crawlTree() {
    return IndexCrawl::crawl({tree()}, 500000, [] { return false; });
}

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

void crawl(benchmark::State& state) {
    const double before = cpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        auto l = crawlTree();
        state.counters["items"] = l->count();
    }
    reportCpu(state, RUSAGE_SELF, before);
}

void query(benchmark::State& state, const IndexSnapshot& list, const char* text) {
    const NameOrder order;
    QueryHelper helper;
    const std::vector<std::string> words = SearchQuery::words(text);
    const double before = cpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        const SearchQuery::Result r = SearchQuery::run(list, words, 300, order, helper);
        state.counters["matches"] = r.total;
        benchmark::DoNotOptimize(r.items.data());
    }
    reportCpu(state, RUSAGE_SELF, before);
}

void loadCache(benchmark::State& state) {
    const double before = cpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        const SearchCache::Loaded loaded = SearchCache::load(cacheFile(), 500000);
        state.counters["items"] = loaded.list->count();
    }
    reportCpu(state, RUSAGE_SELF, before);
}

void writeCache(benchmark::State& state, const IndexSnapshot& list) {
    const QString file = target() + "/written-list.txt";
    const double before = cpuSeconds(RUSAGE_SELF);
    for (auto _ : state)
        if (!SearchCache::write(file, list))
            state.SkipWithError("cannot write the cache");
    reportCpu(state, RUSAGE_SELF, before);
    QFile::remove(file);
}

// A crawl that found what the cache held: the comparison that lets the new list go.
void compareLists(benchmark::State& state, const IndexSnapshot& list) {
    const std::shared_ptr<IndexSnapshot> again = crawlTree();
    const double before = cpuSeconds(RUSAGE_SELF);
    for (auto _ : state)
        benchmark::DoNotOptimize(*again == list);
    reportCpu(state, RUSAGE_SELF, before);
}

// Tag discovery over the list. `changed`: nothing looked at before, every entry's tags are
// read (the first start); else the tree was gone over after its last change, so each
// entry's change time is asked and nothing is read.
void discovery(benchmark::State& state, const IndexSnapshot& list, bool changed) {
    TagDiscovery::Marks since;
    if (!changed)
        since.insert(tree(), QDateTime::currentDateTime());
    const double before = cpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        const auto result =
            TagDiscovery::run(list, since, {}, Tags::discoveryLimit, [] { return false; });
        state.counters["read"] = result->read;
    }
    reportCpu(state, RUSAGE_SELF, before);
}

// Resident memory of a list loaded from the cache file, against the file's size.
void memory(benchmark::State& state) {
    for (auto _ : state) {
        malloc_trim(0);
        const long before = residentBytes();
        const SearchCache::Loaded loaded = SearchCache::load(cacheFile(), 500000);
        malloc_trim(0);
        const long after = residentBytes();
        const double file = double(QFileInfo(cacheFile()).size());
        state.counters["resident_MB"] = double(after - before) / 1e6;
        state.counters["held_MB"] = double(loaded.list->memoryUse()) / 1e6;
        state.counters["cache_MB"] = file / 1e6;
        state.counters["resident_ratio"] = double(after - before) / file;
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!QFileInfo(tree()).isDir()) {
        std::fprintf(stderr, "no tree at %s: run bench/make_search_tree.py first\n",
                     qPrintable(tree()));
        return 1;
    }
    // The list the queries search, crawled once; it also writes the cache file to load.
    const std::shared_ptr<IndexSnapshot> list = crawlTree();
    SearchCache::write(cacheFile(), *list);
    const QString find = "find '" + tree() + "' -name '.*' -prune -o -print";
    const QString fd = "fdfind . '" + tree() + "'";
    // A new database each time: kept, updatedb would skip the folders it saw unchanged.
    const QString database = target() + "/plocate.db";
    const QString updatedb = "rm -f '" + database + "' && updatedb -l no -U '" + tree() + "' -o '" +
                             database + "' --prunepaths '' --prunenames .cache";
    const QString plocate = "plocate -d '" + database + "' -b -i -c report";
    const QString grep = "grep -c -i -F report '" + target() + "/paths.txt'";
    // Wall-clock milliseconds throughout.
    const auto add = [](const char* name, auto fn) {
        return benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    // Each peer right beside what it is measured against, so both see the same load.
    add("FindPeer", [&](benchmark::State& s) { shell(s, find); })->Iterations(3);
    add("Crawl", crawl)->Iterations(3);
    add("FdPeer", [&](benchmark::State& s) { shell(s, fd); })->Iterations(3);
    add("UpdatedbPeer", [&](benchmark::State& s) { shell(s, updatedb); })->Iterations(3);
    add("CompareLists", [&](benchmark::State& s) { compareLists(s, *list); })->Iterations(3);
    add("WriteCache", [&](benchmark::State& s) { writeCache(s, *list); })->Iterations(3);
    add("DiscoveryUnchanged", [&](benchmark::State& s) {
        discovery(s, *list, false);
    })->Iterations(3);
    add("DiscoveryFirst", [&](benchmark::State& s) { discovery(s, *list, true); })->Iterations(1);
    add("GrepPeer", [&](benchmark::State& s) { shell(s, grep); })->Iterations(10);
    add("PlocatePeer", [&](benchmark::State& s) { shell(s, plocate); })->Iterations(10);
    add("QueryReport", [&](benchmark::State& s) { query(s, *list, "report"); });
    // A word that matches under 100 items.
    add("QueryRare", [&](benchmark::State& s) { query(s, *list, "zephyrine"); });
    add("QueryTwoWords", [&](benchmark::State& s) { query(s, *list, "budget report"); });
    add("LoadCache", loadCache)->Iterations(5);
    add("Memory", memory)->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

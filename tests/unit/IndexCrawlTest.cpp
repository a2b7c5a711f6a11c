/*
 * Checks the crawl that lists files and folders for the search index, on real files in a temporary
 * folder. The fixture creates the paths, runs the crawl and turns the result into relative names,
 * with a slash after folders, so that expected lists stay short. The order among siblings comes
 * from the file system, so the tests mostly compare sorted lists and check order only where the
 * crawl promises it. The last test covers the underlying directory walk by itself.
 */
#include "search/IndexCrawl.h"
#include "platform/FileWalk.h"
#include "search/IndexSnapshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct IndexCrawlTest : testing::Test {
    QTemporaryDir tmp;

    QString path(const QString& rel) const { return tmp.filePath(rel); }
    // Makes the relative paths: a trailing "/" makes a folder, anything else an empty file.
    void make(const QStringList& rels) const {
        // Parent folders are created on the way, so a test names only the deepest paths it needs.
        for (const QString& rel : rels) {
            if (rel.endsWith('/')) {
                QDir().mkpath(path(rel));
            } else {
                QDir().mkpath(QFileInfo(path(rel)).absolutePath());
                QFile f(path(rel));
                EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << rel.toStdString();
            }
        }
    }
    // The crawl's paths relative to the temporary folder, folders marked with a trailing "/".
    QStringList crawl(const QStringList& roots, int max = 500000) const {
        // The callback never asks to stop, so a list is expected and is used without a check.
        const auto list = IndexCrawl::crawl(roots, max, [] { return false; });
        QStringList out;
        for (const SearchItem& i : list->items()) {
            // With the temporary folder at /t, the folder /t/k/A becomes "k/A/". The folder itself
            // becomes "." and paths outside it stay whole.
            const QString rel = i.path.startsWith(tmp.path() + "/")
                                    ? i.path.mid(tmp.path().size() + 1)
                                : i.path == tmp.path() ? "."
                                                       : i.path;
            out << rel + (i.isFolder ? "/" : "");
        }
        return out;
    }
    QStringList sorted(QStringList l) const {
        l.sort();
        return l;
    }
};

TEST_F(IndexCrawlTest, LeavesOutWhatIsNotTheUsersDocuments) {
    make({"k/a.txt", "k/.hidden", "k/.git/config", "k/~$Budget.xlsx", "k/~$dir/inner.txt",
          QString::fromUtf8("k/line\nbreak"), QString::fromUtf8("k/para\u2029sep"),
          QString::fromUtf8("k/nel\u0085x"), "k/cr\rx", QString::fromUtf8("k/br\nfolder/in.txt"),
          "k/Tool.app/Contents/Info.plist", "k/Sub/b.pdf", "k/Sub/.DS_Store"});
    // Names with a leading dot or a line or paragraph separator are left out, and the folder with
    // a line break takes its content with it. "~$dir" is also not listed, but its file is.
    // Tool.app counts as one item: it has no slash and is not entered.
    EXPECT_EQ(sorted(crawl({path("k")})), QStringList({"k/", "k/Sub/", "k/Sub/b.pdf", "k/Tool.app",
                                                       "k/a.txt", "k/~$dir/inner.txt"}));
}

TEST_F(IndexCrawlTest, DepthFirstWithEachRootFirst) {
    make({"k/A/B/c", "k/A/d", "k/e", "f.txt"});
    const QStringList got = crawl({path("k"), path("f.txt")});
    ASSERT_EQ(got.size(), 7);
    EXPECT_EQ(got.front(), "k/");
    EXPECT_EQ(got.back(), "f.txt");
    // Everything inside A comes right after A.
    const qsizetype a = got.indexOf("k/A/");
    // A holds three entries, B, c and d. Sorting just that slice allows B and d in either order
    // but fails if anything from outside A comes between.
    EXPECT_EQ(sorted(got.mid(a + 1, 3)), QStringList({"k/A/B/", "k/A/B/c", "k/A/d"}));
}

TEST_F(IndexCrawlTest, SymbolicLinksAreListedNotFollowed) {
    make({"k/real/x.txt"});
    // This link points back at its own parent, so a crawl that followed links would meet the same
    // files again below it.
    ASSERT_EQ(symlink(path("k").toUtf8().constData(), path("k/loop").toUtf8().constData()), 0);
    ASSERT_EQ(symlink("real", path("k/alias").toUtf8().constData()), 0);
    EXPECT_EQ(sorted(crawl({path("k")})),
              QStringList({"k/", "k/alias", "k/loop", "k/real/", "k/real/x.txt"}));
}

TEST_F(IndexCrawlTest, RootsAreListedOnceAndWalkedOnce) {
    make({"k/in/x.txt", "k/note.txt", "other/y.txt"});
    struct Case {
        QStringList roots;
        QStringList listed;
    } cases[] = {
        // A group item inside a kept folder, before or after it.
        {{"k", "k/note.txt", "k/in"}, {"k/", "k/in/", "k/in/x.txt", "k/note.txt"}},
        {{"k/in", "k/note.txt", "k"}, {"k/in/", "k/in/x.txt", "k/note.txt", "k/"}},
        {{"k", "k"}, {"k/", "k/in/", "k/in/x.txt", "k/note.txt"}},
        // A kept file is one item; a missing root is skipped.
        {{"k/note.txt", "missing", "other"}, {"k/note.txt", "other/", "other/y.txt"}},
    };
    for (const Case& c : cases) {
        QStringList roots;
        for (const QString& r : c.roots)
            roots << path(r);
        // The first entry must be the first root given. With "k/in" before "k", the inner folder
        // is listed at its own turn and is not repeated when the crawl of k reaches it.
        const QStringList got = crawl(roots);
        EXPECT_EQ(sorted(got), sorted(c.listed)) << c.roots.join(",").toStdString();
        EXPECT_EQ(got.front(), c.listed.front());
    }
}

// Met during a crawl, such a folder is not listed itself; given as a root, it is. Its file still
// appears once, though both roots lead to it.
TEST_F(IndexCrawlTest, RootInsideALockFolderIsListedItself) {
    make({"k/~$x/y.txt"});
    EXPECT_EQ(sorted(crawl({path("k"), path("k/~$x")})),
              QStringList({"k/", "k/~$x/", "k/~$x/y.txt"}));
}

TEST_F(IndexCrawlTest, StopsAtTheCap) {
    make({"k/a/1", "k/a/2", "k/b/3", "k/b/4"});
    // The root counts towards the cap, so a cap of 1 leaves just "k/". The whole tree has seven
    // entries, so each of these caps cuts it short.
    for (int cap : {1, 2, 3, 5}) {
        const QStringList got = crawl({path("k")}, cap);
        EXPECT_EQ(got.size(), cap);
        EXPECT_EQ(got.front(), "k/");
    }
}

TEST_F(IndexCrawlTest, StopsWhenAsked) {
    QStringList files;
    for (int i = 0; i < 3000; ++i)
        files << QString("k/f%1").arg(i);
    make(files);
    int asked = 0;
    // The callback says no the first time and yes from the second, so the crawl must ask
    // repeatedly. Once stopped it returns nothing rather than a partial list.
    EXPECT_FALSE(IndexCrawl::crawl({path("k")}, 500000, [&] { return ++asked > 1; }));
    EXPECT_GT(asked, 1);
}

TEST_F(IndexCrawlTest, UnreadableFoldersArePassedOver) {
    make({"k/locked/secret.txt", "k/open/a.txt"});
    ASSERT_EQ(chmod(path("k/locked").toUtf8().constData(), 0), 0);
    // A privileged user can open the folder even with mode 0, which would make the expectation
    // below wrong, so the test is skipped then.
    DIR* d = opendir(path("k/locked").toUtf8().constData());
    if (d) {
        closedir(d);
        chmod(path("k/locked").toUtf8().constData(), 0755);
        GTEST_SKIP() << "running with the right to read any folder";
    }
    EXPECT_EQ(sorted(crawl({path("k")})),
              QStringList({"k/", "k/locked/", "k/open/", "k/open/a.txt"}));
    // The permissions are given back so that the temporary folder can be removed with its content.
    chmod(path("k/locked").toUtf8().constData(), 0755);
}

TEST(FileWalkTest, UnknownEntryTypesAreLookedUp) {
    // Entry types come with the names on most file systems; the walk's answers must not
    // depend on that, which the isDir flag of every entry checks against lstat.
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("a/b"));
    QFile(tmp.filePath("a/f")).open(QIODevice::WriteOnly);
    symlink("b", tmp.filePath("a/l").toUtf8().constData());
    int seen = 0;
    FileWalk::walk(tmp.path().toStdString(), [&](const FileWalk::Entry& e) {
        struct stat st;
        // lstat looks at the link itself, so the link to folder b must not be reported as a
        // folder, which stat would do.
        EXPECT_EQ(lstat(std::string(e.path).c_str(), &st), 0);
        EXPECT_EQ(e.isDir, S_ISDIR(st.st_mode)) << e.path;
        ++seen;
        return FileWalk::Step::enter;
    });
    // The four are a, a/b, a/f and a/l; the starting folder is not reported.
    EXPECT_EQ(seen, 4);
}

} // namespace

/*
 * Follows file names that are not valid UTF-8 through the program. LocalPath::fromBytes() carries
 * the foreign bytes inside a QString and bytes() gives them back unchanged, while displayable()
 * makes text fit to show, which can no longer be turned back into the name. FolderStore keeps such
 * a path as readable text with the bytes beside it, and the text decides when the two disagree.
 */
#include "platform/LocalPath.h"
#include "ManualClock.h"
#include "ManualQueue.h"
#include "ScopedEnv.h"
#include "model/FolderStore.h"
#include "model/Paths.h"
#include "platform/Bookmark.h"
#include "platform/Defaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name in Latin-1, as older systems and archives write them: not UTF-8.
const QByteArray latin1Name("caf\xe9 na\xefve.txt");

TEST(LocalPathTest, EveryByteStringComesBackAsItWas) {
    struct Case {
        const char* what;
        QByteArray bytes;
        // True where the bytes are not well-formed UTF-8, which includes overlong forms and
        // encoded surrogates.
        bool foreign;
    } cases[] = {
        {"ascii", "/home/u/Docs", false},
        {"utf-8", "/home/u/Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x81", false},
        {"latin-1", "/home/u/" + latin1Name, true},
        {"cut-off sequence", "/home/u/a\xe2\x82", true},
        {"overlong slash", "/home/u/\xc0\xaf", true},
        {"encoded surrogate", "/home/u/\xed\xa0\x80x", true},
        {"lone continuation bytes", "\x80\xbf/\xff", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = LocalPath::fromBytes(c.bytes);
        EXPECT_EQ(LocalPath::bytes(path), c.bytes);
        EXPECT_EQ(LocalPath::hasForeignBytes(path), c.foreign);
        // Shown as valid text, and as it is when it was UTF-8 already.
        const QString shown = displayable(path);
        // toUtf8() replaces a lone surrogate, so text that still held one would not survive this
        // round trip.
        EXPECT_EQ(QString::fromUtf8(shown.toUtf8()), shown);
        if (!c.foreign)
            EXPECT_EQ(shown, path);
    }
    EXPECT_EQ(LocalPath::fromBytes("/home/u/Caf\xc3\xa9"),
              QString::fromUtf8("/home/u/Caf\xc3\xa9"));
}

TEST(LocalPathTest, FileUrisGiveAbsoluteCleanedPathsWithTheirBytes) {
    // Dots count after percent-decoding, so "/a/%2E%2E/b" becomes "/b", and climbing above the
    // root stops there. "..b" is an ordinary name. A relative path, another host, an encoded NUL
    // or another scheme gives no path at all.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"file:///a/./b/../c", QString("/a/c")},
        {"file:///a/%2E%2E/b", QString("/b")},
        {"file:///../../etc", QString("/etc")},
        {"file:////a//b/", QString("/a/b")},
        {"file:///a/b/..", QString("/a")},
        {"file:///a/caf%E9", LocalPath::fromBytes("/a/caf\xe9")},
        {"file:///a/..b/.c", QString("/a/..b/.c")},
        {"file:relative/path", std::nullopt},
        {"file:./a", std::nullopt},
        {"file://other/a", std::nullopt},
        {"file:///nul%00byte", std::nullopt},
        {"http://host/a", std::nullopt},
    };
    for (const auto& [uri, path] : cases) {
        SCOPED_TRACE(uri);
        EXPECT_EQ(LocalPath::fromFileUri(uri), path);
    }
}

TEST(LocalPathTest, AFileWithAForeignNameIsFoundKeptAndStoredAsItsBytes) {
    QTemporaryDir tmp;
    const QByteArray dirBytes = QFile::encodeName(tmp.path()) + "/";
    // The system calls take the name as raw bytes; a QString given to QFile would pass through
    // Qt's own encoding first.
    const int fd = ::open((dirBytes + latin1Name).constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(::mkdir((dirBytes + "Ordner \xe4").constData(), 0700), 0);
    const QString file = LocalPath::fromBytes(dirBytes + latin1Name);
    const QString folder = LocalPath::fromBytes(dirBytes + "Ordner \xe4");
    EXPECT_TRUE(exists(file));
    EXPECT_FALSE(isFolder(file));
    EXPECT_TRUE(isFolder(folder));
    EXPECT_TRUE(isBrowsableFolder(folder));
    // Nothing has this shorter name, so a foreign name must also be able to come back as missing.
    EXPECT_FALSE(exists(LocalPath::fromBytes(dirBytes + "caf\xe9")));

    Defaults defaults;
    ManualClock clock;
    ManualQueue resolver;
    FolderStore(defaults, clock, resolver).append({file, folder});
    // With nothing stored this is an empty list, and the size check below then stops the test
    // before stored[0] is read.
    const QVariantList stored = defaults.arrayForKey(FolderStore::key).value_or(QVariantList());
    ASSERT_EQ(stored.size(), 2);
    const QVariantMap entry = stored[0].toMap();
    // Readable text for the file (no lone surrogates) and the bytes beside it.
    EXPECT_EQ(entry.value("path").toString(), QString::fromUtf8(dirBytes + latin1Name));
    EXPECT_EQ(entry.value("pathBytes").toByteArray(), dirBytes + latin1Name);
    // A new store on the same defaults, so the paths have to come from the stored entries and not
    // from the memory of the store that appended them.
    EXPECT_EQ(FolderStore(defaults, clock, resolver).paths(), QStringList({file, folder}));

    // Its bookmark finds it again too.
    const std::optional<QByteArray> mark = Bookmark::create(file);
    ASSERT_TRUE(mark);
    const auto resolved = Bookmark::resolve(*mark);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, file);

    // Qt cannot see these names to clear the folder away.
    ::unlink((dirBytes + latin1Name).constData());
    ::rmdir((dirBytes + "Ordner \xe4").constData());
}

TEST(LocalPathTest, AHandEditedPathWinsOverTheStoredBytes) {
    Defaults defaults;
    ManualClock clock;
    ManualQueue resolver;
    // The bytes spell a different path from the text, as they would after someone edited only the
    // text, so they are out of date and must be ignored.
    defaults.set(FolderStore::key,
                 QVariantList{QVariantMap{{"path", "/home/u/Docs"}, {"pathBytes", "/x/\xff"}}});
    EXPECT_EQ(FolderStore(defaults, clock, resolver).paths(), QStringList{"/home/u/Docs"});
}

TEST(LocalPathTest, DisplayedTextIsOneLine) {
    // Newline, tab and carriage return each become a visible symbol. The literals are split
    // because the "f" of "feed" would otherwise be read as another hex digit of the escape.
    EXPECT_EQ(displayable("line\nfeed\ttab\r"),
              QString::fromUtf8("line\xe2\x90\x8a"
                                "feed\xe2\x90\x89tab\xe2\x90\x8d"));
    EXPECT_EQ(displayable(LocalPath::fromBytes("caf\xe9")), QString::fromUtf8("caf\xef\xbf\xbd"));
    // U+2028 is a line separator, which could also break the line, so it is replaced by U+FFFD.
    EXPECT_EQ(displayable(QString::fromUtf8("a\xe2\x80\xa8"
                                            "b")),
              QString::fromUtf8("a\xef\xbf\xbd"
                                "b"));
}

// The home folder is written in the same form as the paths under it, so that "~" stands for
// it in them.
TEST(LocalPathTest, HomeIsTheHomeVariableInThePathsOwnForm) {
    struct Case {
        const char* what;
        QByteArray value;
        // The value is cleaned like other paths: "/home/./u/../v" gives "/home/v". A variable that
        // is set but empty gives the root.
        QString expected;
    } cases[] = {
        {"plain", "/home/u", "/home/u"},
        {"trailing slash", "/home/u/", "/home/u"},
        {"dots", "/home/./u/../v", "/home/v"},
        {"foreign bytes", "/home/" + latin1Name, LocalPath::fromBytes("/home/" + latin1Name)},
        {"empty", "", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one pass of the loop, so HOME is put back before the next case.
        const ScopedEnv home("HOME", c.value);
        EXPECT_EQ(LocalPath::home(), c.expected);
    }
}

} // namespace

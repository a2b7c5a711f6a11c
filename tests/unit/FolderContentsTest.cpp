/*
 * Checks what the folder browser shows: the rows of a folder, shortened names, sizes and the
 * information line of a file. The listing and information tests work on real files in temporary
 * folders, because hidden names, links, modification times and tags come from the file system.
 * Shortening and size formatting are pure functions and are checked by tables of input and
 * expected text.
 */
#include "browser/FolderContents.h"
#include "XattrDir.h"
#include "tags/Tags.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Opening for writing empties an existing file, so a second call replaces the content. The helper
// returns void because ASSERT macros need that; a failure leaves the helper but not the calling
// test.
void touch(const QString& path, qint64 bytes = 0) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
}

// Sets the access time along with the modification time, in whole seconds. Call it after the last
// write, since writing moves the modification time to now.
void setModified(const QString& path, const QDateTime& when) {
    const timespec t{time_t(when.toSecsSinceEpoch()), 0};
    const timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

struct Listed {
    QString name;
    bool isFolder;
    bool isPackage;
};

TEST(FolderContentsTest, ListsVisibleEntriesFoldersFirstInNameOrder) {
    QTemporaryDir tmp;
    // The names mix case and numbers on purpose: A9 has to come before a10, and file2 before File3
    // and file10, which plain character order would not give.
    for (const char* dir : {"B", "a10", "A9", "Tool.app"})
        QDir().mkpath(tmp.filePath(dir));
    for (const char* file : {"file10", "a.txt", "File3", "file2", ".hidden", "~$report.docx",
                             "secret.txt", "Zeta.pdf"})
        touch(tmp.filePath(file));
    // The loop above made this file empty. Its lines name further entries to hide, here
    // secret.txt, and closing it writes the buffered text out before the folder is listed.
    QFile hiddenList(tmp.filePath(".hidden"));
    ASSERT_TRUE(hiddenList.open(QIODevice::WriteOnly));
    hiddenList.write("secret.txt\n");
    hiddenList.close();
    // A link to a folder is listed among the folders, with its own name and path and not those of
    // its target.
    ASSERT_TRUE(QFile::link(tmp.filePath("B"), tmp.filePath("linked")));

    const auto rows = FolderContents::contents(tmp.path());
    ASSERT_TRUE(rows);
    // Tool.app is a folder on disk but is listed as a package, so it sorts among the files,
    // between file10 and Zeta.pdf.
    const std::vector<Listed> expected{
        {"A9", true, false},        {"a10", true, false},     {"B", true, false},
        {"linked", true, false},    {"a.txt", false, false},  {"file2", false, false},
        {"File3", false, false},    {"file10", false, false}, {"Tool.app", false, true},
        {"Zeta.pdf", false, false},
    };
    ASSERT_EQ(rows->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ((*rows)[i].name, expected[i].name);
        EXPECT_EQ((*rows)[i].path, tmp.path() + "/" + expected[i].name);
        EXPECT_EQ((*rows)[i].isFolder, expected[i].isFolder);
        EXPECT_EQ((*rows)[i].isPackage, expected[i].isPackage);
    }
}

TEST(FolderContentsTest, UnreadableFolderIsAbsentEmptyFolderIsEmpty) {
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("empty"));
    touch(tmp.filePath("file"));
    // An empty list and no list are different answers: the first means the folder was read, the
    // second that it could not be.
    EXPECT_EQ(FolderContents::contents(tmp.filePath("empty")), std::vector<FolderContents::Row>());
    EXPECT_EQ(FolderContents::contents(tmp.filePath("vanished")), std::nullopt);
    EXPECT_EQ(FolderContents::contents(tmp.filePath("file")), std::nullopt);
}

TEST(FolderContentsTest, ShortensInTheMiddleByPerceivedCharacters) {
    const auto times = [](const QString& s, int n) { return s.repeated(n); };
    const QString e = QStringLiteral("e\u0301");                  // e and a combining acute accent
    const QString thumb = QStringLiteral("\U0001F44D\U0001F3FD"); // thumbs up, skin tone
    // Three emoji held together by joiners are seen as one character. A cut by code units could
    // split them and show different pictures.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    struct Case {
        QString name;
        int max;
        QString expected;
    };
    const QString n57 = times("a", 30) + times("b", 27);
    // The end keeps 21 characters, the ellipsis takes one and the start gets the rest. For a limit
    // of 64 that is 42 + 1 + 21, for 56 it is 34 + 1 + 21, and for 22 nothing is left for the
    // start.
    const Case cases[] = {
        {times("x", 64), 64, times("x", 64)},
        {times("a", 42) + "M" + times("z", 22), 64, times("a", 42) + u'…' + times("z", 21)},
        {n57, 56, times("a", 30) + "bbbb" + u'…' + times("b", 21)},
        {times(e, 64), 64, times(e, 64)},
        {times(e, 65), 64, times(e, 42) + u'…' + times(e, 21)},
        {times(thumb, 65), 64, times(thumb, 42) + u'…' + times(thumb, 21)},
        {times(family, 30), 22, QString(u'…') + times(family, 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(FolderContents::shorten(c.name, c.max), c.expected);
    }
}

TEST(FolderContentsTest, SizesInDecimalUnits) {
    // Units step by 1000, with no decimals for KB, up to one for MB and two for GB. The unit is
    // chosen with rounding in mind: 999499 stays "999 KB", while 999999 would round to 1000 KB and
    // becomes "1 MB".
    const std::pair<qint64, const char*> cases[] = {
        {0, "Zero KB"},    {1, "1 byte"},           {999, "999 bytes"},        {1000, "1 KB"},
        {12345, "12 KB"},  {999499, "999 KB"},      {999999, "1 MB"},          {1234567, "1.2 MB"},
        {1000000, "1 MB"}, {1234567890, "1.23 GB"}, {2500000000000, "2.5 TB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(FolderContents::formatSize(bytes), QString(text)) << bytes;
}

TEST(FolderContentsTest, InfoLinePiecesInOrder) {
    // Dates as a user without a language setting sees them.
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C");
    // The guard runs on every way out of the test, including a failed ASSERT and the skip further
    // down.
    const auto restore = qScopeGuard([&] { qputenv("LC_ALL", saved); });
    XattrDir dir;
    const QString pdf = dir.file("report.pdf");
    touch(pdf, 1234);
    setModified(pdf, QDateTime(QDate(2025, 3, 4), QTime(10, 30)));
    const QString date = QStringLiteral("Mar 4, 2025");
    // A page count of 0 leaves the piece out, and 1 takes the singular.
    EXPECT_EQ(FolderContents::fileInfo(pdf, 1, {}), "PDF document · 1 KB · 1 page · " + date);
    EXPECT_EQ(FolderContents::fileInfo(pdf, 0, {}), "PDF document · 1 KB · " + date);
    EXPECT_EQ(FolderContents::fileInfo(pdf, 12, {}), "PDF document · 1 KB · 12 pages · " + date);
    // Nothing can be read from a missing file, so only the page count handed in by the caller is
    // left.
    EXPECT_EQ(FolderContents::fileInfo(dir.path() + "/gone.pdf", 0, {}), "");
    EXPECT_EQ(FolderContents::fileInfo(dir.path() + "/gone.pdf", 3, {}), "3 pages");

    // Today's date shows its time as well.
    setModified(pdf, QDateTime::currentDateTime());
    // Without a page count the date is the third piece, so section 2 holds it. The exact text
    // depends on the moment of the run, hence the comparison by length.
    EXPECT_GT(FolderContents::fileInfo(pdf, 0, {}).section(" · ", 2).size(), date.size());

    if (!dir.supported())
        GTEST_SKIP() << "no user attributes here";
    // The step before moved the file to today, so the fixed date has to be set again for the text
    // expected below.
    setModified(pdf, QDateTime(QDate(2025, 3, 4), QTime(10, 30)));
    ASSERT_TRUE(XattrDir::set(pdf, Tags::attr, Tags::encode({{"Red", 6}, {"Work", 0}})));
    EXPECT_EQ(FolderContents::fileInfo(pdf, 1, {}),
              "PDF document · 1 KB · 1 page · Tags: Red, Work · " + date);
}

} // namespace

/*
 * Puts a FIFO where the dock expects a file and checks that each reader returns without a writer
 * and gives a sensible result. A table lists the readers with the files they need, and one test
 * builds every case in a fresh temporary folder and runs it under the Fifo helper's watch. A
 * second test covers the shared opening function directly: what it refuses, what it leaves in
 * errno and that it follows links.
 */
#include "Fifo.h"
#include "browser/FolderContents.h"
#include "browser/Sorting.h"
#include "platform/DefaultsFile.h"
#include "platform/LocalPath.h"
#include "platform/linux/CustomIcon.h"
#include "search/SearchCache.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every file the dock reads for itself, with a FIFO in its place: reading one would wait for
// a writer for ever (an icon thread that quitting waits for, the index queue, the main
// thread). Each reader must pass it over at once and carry on.
struct Reader {
    const char* what;
    // Relative to the case's temporary folder, like the paths in files.
    const char* fifo;
    // Other files the case needs, by relative path: a picture for ".png" names, else text.
    std::vector<std::pair<const char*, QByteArray>> files;
    // True when what was read is what the reader makes of a missing file.
    std::function<bool(const QString& root)> read;
};

const Reader readers[] = {
    {"a folder's .directory file",
     "Music/.directory",
     {},
     [](const QString& root) { return !CustomIcon::folder(root + "/Music"); }},
    {"the picture a .directory file names",
     "Art/cover.png",
     {{"Art/.directory", "[Desktop Entry]\nIcon=./cover.png\n"}},
     [](const QString& root) { return !CustomIcon::folder(root + "/Art"); }},
    {"a bundle's .DirIcon, the next picture taken",
     "Tool.app/.DirIcon",
     {{"Tool.app/icon.png", {}}},
     [](const QString& root) {
         // Unlike the cases that expect nothing, this one must find a picture: the FIFO is skipped
         // and the search goes on to icon.png.
         const auto found = CustomIcon::bundle(root + "/Tool.app");
         return found && !found->image.isNull();
     }},
    {"a folder's .hidden list",
     "Docs/.hidden",
     {{"Docs/a.txt", "a"}},
     [](const QString& root) {
         // One row means that a.txt is listed and that the unreadable list neither hides it nor
         // makes the whole listing fail.
         const auto rows = FolderContents::contents(root + "/Docs");
         return rows && rows->size() == 1;
     }},
    {"recently-used.xbel",
     "recently-used.xbel",
     {},
     [](const QString& root) { return Sorting::lastUsed(root + "/recently-used.xbel").empty(); }},
    {"the search cache",
     "search-list.txt",
     {},
     [](const QString& root) { return !SearchCache::load(root + "/search-list.txt", 10).list; }},
    {"the settings file, set aside as unreadable",
     "cfg/defaults.plist",
     {},
     [](const QString& root) {
         // A FIFO is reported differently from a missing file: it counts as existing, yields no
         // values and comes with a problem that says why.
         const DefaultsFile::Load loaded = DefaultsFile(root + "/cfg/defaults.plist").load();
         return loaded.existed && loaded.values.isEmpty() && loaded.problem &&
                loaded.problem->contains("not a regular file");
     }},
};

TEST(FifoReadersTest, EveryReaderPassesAFifoOverAtOnce) {
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.what);
        QTemporaryDir tmp;
        // These files come before the FIFO, and their folders are made on the way. Cases without
        // any, such as Music/.directory, leave the folder to the Fifo helper, and made() confirms
        // that the FIFO is there.
        for (const auto& [name, bytes] : r.files) {
            const QString path = tmp.filePath(name);
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (path.endsWith(".png")) {
                // A real picture is needed, since the bundle case checks that the image found is
                // not null. The bytes in the table are ignored for such names.
                QImage image(4, 4, QImage::Format_RGB32);
                image.fill(Qt::green);
                ASSERT_TRUE(image.save(path));
            } else {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
        }
        const Fifo fifo(tmp.filePath(r.fifo));
        ASSERT_TRUE(fifo.made());
        // Starts as false, so a reader that never finishes fails this check too, not just the one
        // for waiting.
        bool expected = false;
        EXPECT_TRUE(fifo.returnsUnaided([&] { expected = r.read(tmp.path()); }))
            << "waited for a writer";
        EXPECT_TRUE(expected);
    }
}

TEST(FifoReadersTest, OnlyRegularFilesAreOpened) {
    QTemporaryDir tmp;
    const Fifo fifo(tmp.filePath("pipe"));
    ASSERT_TRUE(fifo.made());
    // Set to something other than 0 beforehand, so the check below proves that the call itself
    // left errno at 0. That value sets "not a regular file" apart from a system error such as
    // ENOENT.
    int error = EINVAL;
    EXPECT_TRUE(fifo.returnsUnaided([&] {
        EXPECT_FALSE(LocalPath::openForReading(fifo.path()));
        // Saved right after the call, inside the function being run: errno belongs to the thread,
        // and later calls may overwrite it.
        error = errno;
    }));
    EXPECT_EQ(error, 0) << "not a regular file";
    EXPECT_FALSE(LocalPath::openForReading(tmp.path()));
    EXPECT_FALSE(LocalPath::openForReading(tmp.filePath("missing")));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(LocalPath::isRegularFile(fifo.path()));

    QFile plain(tmp.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("text");
    // Closing writes out the buffered text, which the reads below depend on.
    plain.close();
    ASSERT_TRUE(QFile::link(plain.fileName(), tmp.filePath("link")));
    // A link to a regular file is accepted like the file itself; it is the target's kind that
    // counts.
    for (const char* name : {"plain", "link"}) {
        const auto f = LocalPath::openForReading(tmp.filePath(name));
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->readAll(), "text") << name;
        EXPECT_TRUE(LocalPath::isRegularFile(tmp.filePath(name)));
    }
}

} // namespace

/*
 * Checks a settings store with typed readers, registered fallback values, change notices and a
 * property list file behind it. Setting a value changes memory at once and queues a save on the
 * ManualQueue, which runs only when a test calls drain(); this lets a test place an edit of the
 * file between a change and its save. A save first takes in what others wrote to the file and then
 * puts its own changes on top. Problems reach the handler set in open(), and notices go through
 * the NotificationCenter.
 */
#include "platform/Defaults.h"
#include "ManualQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(DefaultsTest, TypedReadersFollowThePlatformConversions) {
    Defaults d;
    d.set("b", true);
    d.set("one", qlonglong(1));
    d.set("zero", qlonglong(0));
    d.set("real", 2.75);
    d.set("yes", QString("YES"));
    // Leading blanks are skipped and the text after the number is ignored, so this reads as 3.5,
    // while "hello" reads as 0.
    d.set("numtext", QString(" 3.5abc"));
    d.set("word", QString("hello"));
    d.set("data", QByteArray("\x01\x02", 2));
    d.set("list", QVariantList{1, "x"});
    d.set("dict", QVariantMap{{"k", 1}});

    EXPECT_TRUE(d.boolForKey("b"));
    EXPECT_TRUE(d.boolForKey("one"));
    EXPECT_FALSE(d.boolForKey("zero"));
    EXPECT_TRUE(d.boolForKey("yes"));
    EXPECT_FALSE(d.boolForKey("word"));
    EXPECT_FALSE(d.boolForKey("missing"));
    EXPECT_FALSE(d.boolForKey("list"));

    EXPECT_EQ(d.doubleForKey("missing"), 0);
    EXPECT_EQ(d.doubleForKey("b"), 1);
    EXPECT_EQ(d.doubleForKey("real"), 2.75);
    EXPECT_EQ(d.doubleForKey("numtext"), 3.5);
    EXPECT_EQ(d.doubleForKey("word"), 0);
    // The fraction is dropped, not rounded: 2.75 gives 2.
    EXPECT_EQ(d.integerForKey("real"), 2);

    EXPECT_EQ(d.stringForKey("word"), QString("hello"));
    // Numbers are turned into text on request, but a list is not and gives no value.
    EXPECT_EQ(d.stringForKey("one"), QString("1"));
    EXPECT_EQ(d.stringForKey("real"), QString("2.75"));
    EXPECT_EQ(d.stringForKey("list"), std::nullopt);
    EXPECT_EQ(d.stringForKey("missing"), std::nullopt);

    EXPECT_EQ(d.dataForKey("data"), QByteArray("\x01\x02", 2));
    EXPECT_EQ(d.dataForKey("word"), std::nullopt);
    EXPECT_EQ(d.arrayForKey("list")->size(), 2);
    EXPECT_EQ(d.arrayForKey("dict"), std::nullopt);
    EXPECT_EQ(d.dictionaryForKey("dict")->value("k"), QVariant(1));
    EXPECT_EQ(d.dictionaryForKey("list"), std::nullopt);
}

TEST(DefaultsTest, StoredValuesWinOverRegisteredOnesUntilRemoved) {
    NotificationCenter notes;
    int changes = 0;
    notes.observe(Defaults::didChange, [&](auto) { ++changes; });
    Defaults d(&notes);
    d.registerDefaults({{"size", 1.0}});
    EXPECT_EQ(d.doubleForKey("size"), 1.0);
    d.set("size", 1.2);
    EXPECT_EQ(d.doubleForKey("size"), 1.2);
    d.removeObject("size");
    EXPECT_EQ(d.doubleForKey("size"), 1.0);
    d.removeObject("size"); // nothing stored: no change to announce
    // The two changes are the set and the first removal. Registering a fallback announces nothing.
    EXPECT_EQ(changes, 2);
}

// Stores made by open() refer to disk, notes and problems, so they must be gone before the fixture
// is; the tests hold them in local variables. The cfg folder is not made here, so the first save
// has to create it unless writeFile() did.
struct FileFixture : testing::Test {
    QTemporaryDir dir;
    ManualQueue disk;
    NotificationCenter notes;
    std::vector<QString> problems;
    QString path() const { return dir.filePath("cfg/defaults.plist"); }
    QByteArray fileBytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A missing file and one that cannot be parsed both give an empty map.
    QVariantMap fileValues() const {
        const auto v = PropertyList::parse(fileBytes());
        return v ? v->toMap() : QVariantMap();
    }
    // This overwrites the file in place, whereas editFile() puts a new file under the same name; a
    // file watch has to cope with both.
    void writeFile(const QByteArray& bytes) const {
        QDir().mkpath(dir.filePath("cfg"));
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Written the way editors do: a new file renamed over the old one.
    void editFile(const QVariantMap& values) const {
        QFile tmp(path() + ".new");
        ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
        tmp.write(PropertyList::toXml(values));
        tmp.close();
        // QFile::rename does not replace an existing file, so the old one has to go first. This
        // also means editFile() can only be used once the file exists.
        ASSERT_TRUE(QFile::remove(path()));
        ASSERT_TRUE(QFile::rename(path() + ".new", path()));
    }
    std::unique_ptr<Defaults> open(DefaultsFile::Writer writer = {}) {
        auto d = std::make_unique<Defaults>(path(), &notes, disk, std::move(writer));
        // The handler is set after the constructor has run, so a problem found while loading must
        // still reach it.
        d->setProblemHandler([this](const QString& p) { problems.push_back(p); });
        return d;
    }
    QStringList brokenCopies() const {
        return QDir(dir.filePath("cfg")).entryList({"defaults.plist.broken-*"}, QDir::Files);
    }
};

using DefaultsFileTest = FileFixture;

TEST_F(DefaultsFileTest, EveryTypeSurvivesARestart) {
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    // The values are picked to strain the file format: 1 << 40 does not fit in 32 bits, the string
    // holds characters that XML must escape, and the data contains a zero byte. The date has whole
    // seconds in UTC.
    const QVariantMap values{
        {"bool", false},
        {"int", qlonglong(-42)},
        {"big", qlonglong(1) << 40},
        {"real", 0.123456789012345},
        {"string", QString("päth/with \"quotes\" & <tags>")},
        {"data", QByteArray("\x00\xff\x10", 3)},
        {"date", when},
        {"array", QVariantList{QVariantMap{{"path", "/a"}, {"bookmark", QByteArray("bm")}}}},
        {"dict", QVariantMap{{"nested", QVariantList{1.5, true}}}},
    };
    {
        // The inner block destroys the first store, so the second can only get the values from the
        // file.
        auto d = open();
        for (auto it = values.begin(); it != values.end(); ++it)
            d->set(it.key(), it.value());
        disk.drain();
    }
    auto again = open();
    for (auto it = values.begin(); it != values.end(); ++it)
        EXPECT_EQ(again->object(it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(fileBytes().startsWith("<?xml")) << "stored as an XML property list";
    EXPECT_TRUE(again->fileExisted());
}

TEST_F(DefaultsFileTest, SavesOffTheCallerCoalescedAndAtomically) {
    auto d = open();
    d->set("a", 1);
    d->set("b", 2);
    d->set("b", 3);
    EXPECT_FALSE(QFile::exists(path())) << "nothing is written on the caller's thread";
    // Three changes share a single queued save, which writes the values as they are when it runs:
    // b is 3, not 2.
    EXPECT_EQ(disk.pending(), 1);
    disk.drain();
    // The second write carries every change made while the first was under way.
    EXPECT_EQ(fileValues(), (QVariantMap{{"a", 1}, {"b", 3}}));
    // Any temporary file used for the save must be gone afterwards.
    EXPECT_EQ(QDir(dir.filePath("cfg")).entryList(QDir::Files), QStringList{"defaults.plist"});
    EXPECT_TRUE(problems.empty());
}

// The queue is not drained before the store goes, so the destructor has to write by itself. The
// job still queued must then cope with its store being gone.
TEST_F(DefaultsFileTest, ChangesNotYetWrittenAreWrittenWhenItGoes) {
    {
        auto d = open();
        d->set("kept", QString("/home/u/Docs"));
    }
    EXPECT_EQ(fileValues().value("kept"), QVariant("/home/u/Docs"));
    disk.drain(); // the queued write, run after its owner went, changes nothing
    EXPECT_EQ(fileValues().value("kept"), QVariant("/home/u/Docs"));
}

TEST_F(DefaultsFileTest, AnUnreadableFileIsSetAsideNeverOverwritten) {
    // The third is a valid property list, but its root is an array and not a dictionary, so it
    // cannot serve as settings either.
    const QByteArray broken[] = {"not a plist", "<?xml version=\"1.0\"?><plist><dict><key>a",
                                 PropertyList::toXml(QVariantList{1, 2})};
    for (const QByteArray& bytes : broken) {
        problems.clear();
        writeFile(bytes);
        auto d = open();
        EXPECT_TRUE(d->fileExisted()) << "a file that exists means the program ran before";
        EXPECT_FALSE(d->object("x").isValid());
        ASSERT_EQ(problems.size(), 1u) << bytes.constData();
        EXPECT_TRUE(problems[0].contains("moved aside")) << problems[0].toStdString();
        d->set("x", true);
        disk.drain();
        EXPECT_EQ(fileValues().value("x"), QVariant(true));
    }
    // The user's bytes are all there, in the newest copies.
    const QStringList copies = brokenCopies();
    // Three copies are made in quick succession, so their names must differ even then. They are
    // listed by name, and taking the last as the newest needs names that sort by age.
    ASSERT_EQ(copies.size(), 3);
    QFile newest(dir.filePath("cfg/" + copies.last()));
    ASSERT_TRUE(newest.open(QIODevice::ReadOnly));
    EXPECT_EQ(newest.readAll(), broken[2]);
}

TEST_F(DefaultsFileTest, OnlyTheThreeNewestBrokenCopiesAreKept) {
    for (int i = 0; i < 5; ++i) {
        writeFile("broken " + QByteArray::number(i));
        // The store is dropped at once: opening it is enough to move the file aside, so each round
        // starts without one.
        open();
    }
    EXPECT_EQ(brokenCopies().size(), DefaultsFile::keptBroken);
}

TEST_F(DefaultsFileTest, FailedSavesAreReportedOncePerRunOfFailuresAndRetried) {
    // These are declared before the store because its destructor may call the writer once more for
    // the change that failed last.
    bool full = true;
    int writes = 0;
    auto d = open([&](const QString& p, const QByteArray& bytes, const auto& mayReplace) {
        ++writes;
        return full ? QString("No space left on device")
                    : DefaultsFile::atomicWrite(p, bytes, mayReplace);
    });
    d->set("a", 1);
    disk.drain();
    d->set("a", 2);
    disk.drain();
    // The second failure belongs to the same run and stays silent. The later success ends that
    // run, so the failure after it brings the count to 2.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].contains(path())) << "names the file";
    EXPECT_TRUE(problems[0].contains("No space left on device")) << "and the reason";
    EXPECT_EQ(writes, 2) << "each change tries again";
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(d->integerForKey("a"), 2) << "the change stays in memory";

    full = false;
    d->set("b", 1);
    disk.drain();
    // The value 2 for a, which failed to save earlier, is written together with b.
    EXPECT_EQ(fileValues(), (QVariantMap{{"a", 2}, {"b", 1}}));
    full = true;
    d->set("c", 1);
    disk.drain();
    EXPECT_EQ(problems.size(), 2u) << "a new run of failures is reported again";
}

TEST_F(DefaultsFileTest, AChangeThatCannotBeSavedAtQuitIsSaidOnStandardError) {
    testing::internal::CaptureStderr();
    {
        auto d = open([](const QString&, const QByteArray&, const DefaultsFile::Check&) {
            return QString("No space left on device");
        });
        d->set("a", 1);
    }
    // The output is fetched only after the block, since it is the destructor that tries to save
    // and reports the failure.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot save its settings"), std::string::npos) << said;
    EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
}

TEST_F(DefaultsFileTest, AHandEditIsReadBackAndAnnounced) {
    int changes = 0, reloads = 0;
    notes.observe(Defaults::didChange, [&](auto) { ++changes; });
    notes.observe(Defaults::didReload, [&](auto) { ++reloads; });
    auto d = open();
    d->set("size", 1.0);
    disk.drain();
    // Our own set was counted too, so the count starts again before the edit.
    changes = 0;

    editFile({{"size", 1.5}, {"edge", "left"}});
    // Waiting runs the event loop, which lets the file watch report, and draining runs the work it
    // puts on the queue. Either one alone would not bring the edit in.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            disk.drain();
            return changes > 0;
        },
        5000));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(d->doubleForKey("size"), 1.5);
    EXPECT_EQ(d->stringForKey("edge"), QString("left"));

    // And the watch still works after the file was replaced.
    changes = 0;
    writeFile(PropertyList::toXml(QVariantMap{{"size", 0.8}, {"edge", "left"}}));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            disk.drain();
            return changes > 0;
        },
        5000));
    EXPECT_EQ(d->doubleForKey("size"), 0.8);
}

TEST_F(DefaultsFileTest, ASaveNeverWritesOverANewerEdit) {
    auto d = open();
    d->set("keptFolders", QVariantList{"/a"});
    d->set("size", 1.0);
    disk.drain();
    int reloads = 0;
    notes.observe(Defaults::didReload, [&](auto) { ++reloads; });

    // The user edits the file; before the program has read it back, it saves a change.
    editFile({{"keptFolders", QVariantList{"/a", "/b"}}, {"size", 1.0}, {"hand", true}});
    // No event loop runs between the edit and the save, so the save cannot rely on the watch and
    // has to look at the file itself.
    d->set("size", 1.2);
    disk.drain();

    EXPECT_EQ(
        fileValues(),
        (QVariantMap{{"keptFolders", QVariantList{"/a", "/b"}}, {"size", 1.2}, {"hand", true}}))
        << "the edit is kept and our change is on top of it";
    EXPECT_EQ(d->arrayForKey("keptFolders"), (QVariantList{"/a", "/b"}));
    EXPECT_EQ(reloads, 1);
}

TEST_F(DefaultsFileTest, AnEditThatLandsWhileTheSaveIsWritingIsKept) {
    bool editNow = false;
    // The exchange clears the flag, so the edit happens once and a second attempt at the save
    // meets a file that stays still.
    auto d = open([&](const QString& p, const QByteArray& bytes, const auto& mayReplace) {
        // The edit arrives after the save looked at the file, before it replaces it.
        if (std::exchange(editNow, false))
            editFile({{"keptFolders", QVariantList{"/a", "/b"}}, {"size", 1.0}});
        // The expected result needs mayReplace to refuse here, after which the save takes in the
        // edit and calls the writer again.
        return DefaultsFile::atomicWrite(p, bytes, mayReplace);
    });
    d->set("keptFolders", QVariantList{"/a"});
    d->set("size", 1.0);
    disk.drain();

    // The flag is set only now because editFile() needs the file from the first save.
    editNow = true;
    d->set("size", 1.2);
    disk.drain();
    EXPECT_EQ(fileValues(), (QVariantMap{{"keptFolders", QVariantList{"/a", "/b"}}, {"size", 1.2}}))
        << "the edit is kept and our change is on top of it";
    EXPECT_EQ(d->arrayForKey("keptFolders"), (QVariantList{"/a", "/b"}));
    EXPECT_EQ(QDir(dir.filePath("cfg")).entryList(QDir::Files), QStringList{"defaults.plist"})
        << "no temporary file left behind";
    EXPECT_TRUE(problems.empty());
}

TEST_F(DefaultsFileTest, WhereBothChangedTheSameKeyTheEditWins) {
    auto d = open();
    d->set("keptFolders", QVariantList{"/a"});
    disk.drain();
    // We add a bookmark to /a while the user adds /b by hand.
    editFile({{"keptFolders", QVariantList{"/a", "/b"}}});
    // The clash is settled for the whole key, not item by item: our "/a+bookmark" is dropped,
    // while edge, which only we changed, is saved.
    d->set("keptFolders", QVariantList{"/a+bookmark"});
    d->set("edge", "left");
    disk.drain();
    EXPECT_EQ(fileValues(),
              (QVariantMap{{"keptFolders", QVariantList{"/a", "/b"}}, {"edge", "left"}}));
    EXPECT_EQ(d->arrayForKey("keptFolders"), (QVariantList{"/a", "/b"}));
}

TEST_F(DefaultsFileTest, ABrokenHandEditIsSetAsideBeforeTheNextSave) {
    auto d = open();
    d->set("a", 1);
    disk.drain();
    writeFile("<plist><dict><key>a</key><integer>2</int");
    d->set("b", 1);
    disk.drain();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(brokenCopies().size(), 1);
    // Nothing is taken from the broken text: a keeps the 1 from memory, not the 2 of the edit.
    EXPECT_EQ(fileValues(), (QVariantMap{{"a", 1}, {"b", 1}}));
}

TEST(DefaultsTest, ChangesInABatchAreAnnouncedOnceWhenTheOutermostEnds) {
    NotificationCenter notes;
    Defaults d(&notes);
    int changes = 0;
    notes.observe(Defaults::didChange, [&](const auto&) { ++changes; });
    {
        // A batch lasts as long as its object. The end of the inner one announces nothing because
        // the outer is still open, so both changes come as one notice.
        const Defaults::Batch outer(d);
        d.set("a", 1);
        {
            const Defaults::Batch inner(d);
            d.set("b", 2);
        }
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(d.integerForKey("b"), 2) << "values are there at once";
    }
    EXPECT_EQ(changes, 1);
    { const Defaults::Batch nothing(d); }
    EXPECT_EQ(changes, 1) << "a batch without changes writes nothing";
}

} // namespace

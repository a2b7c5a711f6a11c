#include "tags/Tags.h"
#include "ManualClock.h"
#include "ManualQueue.h"
#include "XattrDir.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "search/IndexCrawl.h"
#include "search/IndexSnapshot.h"
#include "tags/TagDiscovery.h"
#include "tags/TagDots.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Readable failures; found by argument lookup, so it lives beside Tag.
static void PrintTo(const Tag& t, std::ostream* os) {
    *os << t.name.toStdString() << "/" << t.color;
}

namespace {

QByteArray plistOf(const QStringList& strings) {
    return PropertyList::toBinary(strings);
}

TEST(TagsDecode, ReadsNamesAndColours) {
    struct Case {
        QStringList stored;
        QList<Tag> expected;
    };
    const Case cases[] = {
        {{"Red"}, {{"Red", 6}}},         // a standard name alone takes its colour
        {{"red"}, {{"red", 0}}},         // ... matched case-sensitively
        {{"Project"}, {{"Project", 0}}}, // any other name alone has none
        {{"Project\nx"}, {{"Project", 0}}},
        {{"Work\n"}, {{"Work", 0}}},
        {{"Work\n 4"}, {{"Work", 0}}},
        {{"Work\n4\n"}, {{"Work", 0}}},
        {{"Work\n99999999999"}, {{"Work", 0}}},
        {{"Work\n+4"}, {{"Work", 4}}},
        {{"Blue\n9"}, {{"Blue", 9}}},      // no range check
        {{"Red\n4"}, {{"Red", 4}}},        // the stored colour wins over the standard one
        {{"\n3", "A\n1", ""}, {{"A", 1}}}, // empty names are dropped
        {{"B\n2", "A\n1", "B\n5"}, {{"B", 2}, {"A", 1}, {"B", 5}}},
        {{"Ünïcode ✓\n7"}, {{"Ünïcode ✓", 7}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tags::decode(plistOf(c.stored)), c.expected) << c.stored.join("|").toStdString();
}

TEST(TagsDecode, MalformedAttributeReadsAsNoTags) {
    QVariantMap dict{{"Red", "6"}};
    const QByteArray bad[] = {
        QByteArray(),
        QByteArray("Red\n6"),
        QByteArray("bplist00\xff\xff\xff", 11),
        PropertyList::toBinary(QVariantList{"Red\n6", qlonglong(4)}), // not only strings
        PropertyList::toBinary(dict),
        PropertyList::toBinary(QString("Red\n6")),
        plistOf({"Red\n6"}).chopped(4), // truncated
        // NUL characters in strings and keys: ASCII and UTF-16 strings, a dictionary key,
        // raw XML.
        QByteArray::fromBase64(
            "YnBsaXN0MDChAVZSZQBkCjYICgAAAAAAAAEBAAAAAAAAAAIAAAAAAAAAAAAAAAAAAAAR"),
        QByteArray::fromBase64(
            "YnBsaXN0MDChAWcAUgBlAAAAZADpAAoANggKAAAAAAAAAQEAAAAAAAAAAgAAAAAAAAAAAAAA"
            "AAAAABk="),
        QByteArray::fromBase64(
            "YnBsaXN0MDDRAQJTYQBiUXgICw8AAAAAAAABAQAAAAAAAAADAAAAAAAAAAAAAAAAAAAAEQ=="),
        PropertyList::toXml(QStringList{"Red\n6"}).replace("Red", QByteArray("R\0ed", 4)),
    };
    for (const QByteArray& bytes : bad)
        EXPECT_TRUE(Tags::decode(bytes).isEmpty()) << bytes.toHex().toStdString();
}

// A binary list of `depth` arrays, each holding the next: tiny bytes, slow to parse.
QByteArray nestedArrays(int depth) {
    QByteArray body = "bplist00";
    QList<quint32> offsets;
    for (int i = 0; i < depth; ++i) {
        offsets << quint32(body.size());
        if (i + 1 < depth) {
            body += char(0xa1);
            body += char((i + 1) >> 8);
            body += char((i + 1) & 0xff);
        } else {
            body += char(0xa0);
        }
    }
    const quint64 table = quint64(body.size());
    for (quint32 o : offsets)
        for (int b = 3; b >= 0; --b)
            body += char(o >> (8 * b));
    QByteArray trailer(32, '\0');
    trailer[6] = 4; // offset size
    trailer[7] = 2; // reference size
    for (int b = 0; b < 8; ++b) {
        trailer[8 + b] = char(quint64(depth) >> (8 * (7 - b)));
        trailer[24 + b] = char(table >> (8 * (7 - b)));
    }
    return body + trailer;
}

TEST(TagsDecode, NestedOrHugeListsAreRefusedBeforeParsing) {
    const QByteArray bomb = nestedArrays(10000);
    ASSERT_TRUE(PropertyList::parse(nestedArrays(3))) << "the builder makes real lists";
    EXPECT_FALSE(PropertyList::withinLimits(bomb, 1, 1001));
    EXPECT_TRUE(Tags::decode(bomb).isEmpty());
    EXPECT_FALSE(PropertyList::withinLimits(nestedArrays(3), 1, 1001));
    EXPECT_TRUE(PropertyList::withinLimits(nestedArrays(3), 3, 1001));

    QVariantList nested{QVariantList{QVariantList{"Red"}}};
    EXPECT_FALSE(PropertyList::withinLimits(PropertyList::toXml(nested), 1, 1001));
    EXPECT_TRUE(PropertyList::withinLimits(PropertyList::toXml(nested), 3, 1001));

    QStringList many;
    for (int i = 0; i < Tags::maxTagsPerFile + 1; ++i)
        many << QString("T%1").arg(i);
    EXPECT_TRUE(Tags::decode(plistOf(many)).isEmpty());
    EXPECT_TRUE(Tags::decode(PropertyList::toXml(many)).isEmpty());
    many.removeLast();
    EXPECT_EQ(Tags::decode(plistOf(many)).size(), Tags::maxTagsPerFile);
}

TEST(TagsDecode, AcceptsXmlPropertyLists) {
    EXPECT_EQ(Tags::decode(PropertyList::toXml(QStringList{"Work\n4"})), (QList<Tag>{{"Work", 4}}));
}

TEST(TagsEncode, StoresNameLineFeedColourAsBinaryList) {
    const QByteArray bytes = Tags::encode({{"Work", 4}, {"Plain", 0}, {"Red", 6}});
    EXPECT_TRUE(bytes.startsWith("bplist00"));
    EXPECT_EQ(PropertyList::parse(bytes), QVariant(QVariantList{"Work\n4", "Plain\n0", "Red\n6"}));
}

TEST(TagsXdg, NamesTakeStandardThenLearnedColours) {
    const Tags::Learned learned{{"Client", 2}, {"Red", 4}};
    EXPECT_EQ(Tags::decodeXdg("Red,Client, Other ,,", learned),
              (QList<Tag>{{"Red", 6}, {"Client", 2}, {"Other", 0}}));
    EXPECT_TRUE(Tags::decodeXdg("", learned).isEmpty());
}

TEST(TagsNames, JoinsWithCommaSpace) {
    EXPECT_EQ(Tags::names({{"Red", 6}, {"Work", 4}}), "Red, Work");
    EXPECT_EQ(Tags::names({}), "");
}

TEST(TagsColors, StandardColoursAreOpaqueOthersClear) {
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(Tags::nsColor(c).alpha(), 255) << c;
    for (int c : {0, -1, 8, 9})
        EXPECT_EQ(Tags::nsColor(c).alpha(), 0) << c;
    EXPECT_EQ(Tags::colorNames().size(), 8);
    EXPECT_EQ(Tags::colorNames()[6], "Red");
}

TEST(TagDots, WidthCountsUpToThreeColouredTags) {
    const QList<Tag> five{{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}};
    EXPECT_DOUBLE_EQ(TagDots::dotsWidth(five, 11), 23.1);
    EXPECT_DOUBLE_EQ(TagDots::dotsWidth({{"A", 1}, {"N", 0}}, 10), 10);
    EXPECT_DOUBLE_EQ(TagDots::dotsWidth({{"A", 1}, {"B", 9}}, 10), 15.5);
    EXPECT_DOUBLE_EQ(TagDots::dotsWidth({{"N", 0}}, 10), 0);
    EXPECT_DOUBLE_EQ(TagDots::dotsWidth({}, 10), 0);
}

class TagsFiles : public testing::Test {
protected:
    void SetUp() override {
        if (!dir.supported())
            GTEST_SKIP() << "the temporary folder's file system refuses user extended attributes";
        notes.observe(Tags::changed, [this](const std::optional<QString>& p) {
            posted.append(p.value_or(QString()));
        });
        notes.observe(Defaults::didChange, [this](const auto&) { ++defaultsSaves; });
    }
    QVariant knownTags() const { return defaults.object(Tags::knownTagsKey); }

    XattrDir dir;
    NotificationCenter notes;
    Defaults defaults{&notes};
    int beeps = 0;
    Tags tags{defaults, notes, [this] { ++beeps; }};
    QStringList posted;
    int defaultsSaves = 0;
};

TEST_F(TagsFiles, WriteSetsBothAttributesAndAnnounces) {
    const QString f = dir.file("a.txt");
    ASSERT_TRUE(tags.write(f, {{"Work", 4}, {"Red", 6}}));
    EXPECT_EQ(XattrDir::get(f, Tags::attr), Tags::encode({{"Work", 4}, {"Red", 6}}));
    EXPECT_EQ(XattrDir::get(f, Tags::xdgAttr), QByteArray("Work,Red"));
    EXPECT_EQ(tags.read(f), (QList<Tag>{{"Work", 4}, {"Red", 6}}));
    EXPECT_EQ(posted, QStringList{f});
    EXPECT_EQ(beeps, 0);
}

TEST_F(TagsFiles, EmptyListRemovesBothAttributes) {
    const QString f = dir.file("a.txt");
    ASSERT_TRUE(tags.write(f, {{"Work", 4}}));
    ASSERT_TRUE(tags.write(f, {}));
    EXPECT_FALSE(XattrDir::get(f, Tags::attr));
    EXPECT_FALSE(XattrDir::get(f, Tags::xdgAttr));
    EXPECT_TRUE(tags.read(f).isEmpty());
}

TEST_F(TagsFiles, EmptyListOnUntaggedFileSucceedsSilently) {
    const QString f = dir.file("plain.txt");
    EXPECT_TRUE(tags.write(f, {}));
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(posted, QStringList{f});
}

TEST_F(TagsFiles, FailedWriteBeepsAndStaysQuiet) {
    const QString missing = dir.path() + "/missing/file";
    EXPECT_FALSE(tags.write(missing, {{"Work", 4}}));
    EXPECT_FALSE(tags.write(missing, {}));
    EXPECT_EQ(beeps, 2);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_FALSE(knownTags().isValid()); // nothing learned from a failed write
}

TEST_F(TagsFiles, UnreadableOrMalformedAttributeReadsEmpty) {
    const QString f = dir.file("bad.txt");
    ASSERT_TRUE(XattrDir::set(f, Tags::attr, "not a property list"));
    ASSERT_TRUE(XattrDir::set(f, Tags::xdgAttr, "Red"));
    EXPECT_TRUE(tags.read(f).isEmpty()); // present but broken: no fallback
    EXPECT_TRUE(tags.read(dir.path() + "/missing").isEmpty());
}

TEST_F(TagsFiles, FallsBackToFileManagerTagsWhenAbsent) {
    tags.learn({{"Client", 2}});
    const QString f = dir.file("xdg.txt");
    ASSERT_TRUE(XattrDir::set(f, Tags::xdgAttr, "Blue,Client,Misc"));
    EXPECT_EQ(tags.read(f), (QList<Tag>{{"Blue", 4}, {"Client", 2}, {"Misc", 0}}));
    // Changing them through us writes the full format.
    ASSERT_TRUE(tags.write(f, tags.read(f) << Tag{"Red", 6}));
    EXPECT_EQ(Tags::decode(*XattrDir::get(f, Tags::attr)),
              (QList<Tag>{{"Blue", 4}, {"Client", 2}, {"Misc", 0}, {"Red", 6}}));
}

TEST_F(TagsFiles, ReadingLearnsOnlyNonStandardNames) {
    const QString f = dir.file("a.txt");
    ASSERT_TRUE(XattrDir::set(f, Tags::attr, plistOf({"Red\n6", "Client\n2"})));
    tags.read(f);
    EXPECT_EQ(knownTags(), QVariant(QVariantMap{{"Client", qlonglong(2)}}));
    const int saves = defaultsSaves;
    tags.read(f);
    EXPECT_EQ(defaultsSaves, saves) << "unchanged tags are not saved again";
    ASSERT_TRUE(XattrDir::set(f, Tags::attr, plistOf({"Client\n5"})));
    tags.read(f);
    EXPECT_EQ(knownTags(), QVariant(QVariantMap{{"Client", qlonglong(5)}}));
}

TEST_F(TagsFiles, LearningIsCappedInCountAndNameLength) {
    QList<Tag> flood;
    for (int i = 0; i < 3 * Tags::maxLearned; ++i)
        flood.append({QString("Name %1").arg(i), 1});
    flood.append({QString(Tags::maxNameLength + 1, 'x'), 2});
    tags.learn(flood);
    EXPECT_EQ(tags.learned().size(), Tags::maxLearned);
    EXPECT_EQ(knownTags().toMap().size(), Tags::maxLearned);
    EXPECT_FALSE(tags.learned().contains(QString(Tags::maxNameLength + 1, 'x')));
    // A name already known still takes its new colour.
    tags.learn({{"Name 0", 5}});
    EXPECT_EQ(tags.learned().value("Name 0"), 5);
}

TEST_F(TagsFiles, KnownIsStandardThenLearnedInNaturalOrder) {
    defaults.set(Tags::knownTagsKey,
                 QVariantMap{{"tag10", 1}, {"Tag2", 3}, {"alpha", 0}, {"Beta", 7}});
    QStringList names;
    for (const Tag& t : tags.known())
        names.append(t.name);
    EXPECT_EQ(names, (QStringList{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray",
                                  "alpha", "Beta", "Tag2", "tag10"}));
    EXPECT_EQ(tags.known().last(), (Tag{"tag10", 1}));
}

TEST_F(TagsFiles, MalformedKnownTagsAndStandardNamesAreNotOffered) {
    for (const QVariant& stored :
         {QVariant("Client"), QVariant(QVariantMap{{"Client", "2"}, {"Work", 4}}),
          QVariant(QVariantMap{{"Red", 2}})}) {
        Defaults d;
        d.set(Tags::knownTagsKey, stored);
        Tags t(d, notes, [] {});
        EXPECT_EQ(t.known().size(), Tags::standard().size());
    }
}

// Discovery goes over what the index listed, as the program hands it the first crawl.
class Discovery : public TagsFiles {
protected:
    std::shared_ptr<const IndexSnapshot> listed(const QStringList& roots) const {
        return IndexCrawl::crawl(roots, 1000, [] { return false; });
    }
    // One pass of the tags, learned on the main side; `now` is when it began.
    void discover(Tags& t, const QStringList& roots, const QDateTime& now) {
        t.discover(queue, listed(roots), now);
        queue.drain();
    }
    QVariantMap marks() const {
        return defaults.dictionaryForKey(Tags::discoveredKey).value_or(QVariantMap());
    }
    // What a pass that began at `now` stores.
    static QDateTime markOf(const QDateTime& now) {
        return QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch() - 1);
    }
    static int reads(const IndexSnapshot& list, const TagDiscovery::Marks& since) {
        return TagDiscovery::run(list, since, {}, Tags::discoveryLimit, [] { return false; })->read;
    }
    struct Reading {
        QSet<QString> names;
        int read;
    };
    // A pass over the roots as they are now: the names of the tags found, the entries read.
    Reading reading(const QStringList& roots, const TagDiscovery::Marks& since) const {
        const auto result = TagDiscovery::run(*listed(roots), since, {}, Tags::discoveryLimit,
                                              [] { return false; });
        Reading r{{}, result->read};
        for (const Tag& t : result->found)
            r.names.insert(t.name);
        return r;
    }
    // A mark after every change made so far and before every change to come: the file
    // system dates changes by a clock that moves in ticks of a few milliseconds, so this
    // waits for the next tick.
    QDateTime markBeforeWhatComes() const {
        const QString probe = dir.file("probe");
        const QDateTime mark = QDateTime::fromMSecsSinceEpoch(changeTime(probe) / 1000000 + 1);
        // Each write a new value: writing the same one changes nothing, not even the time.
        for (int n = 0; changeTime(probe) < mark.toMSecsSinceEpoch() * 1000000; ++n)
            XattrDir::set(probe, "user.probe", QByteArray::number(n));
        return mark;
    }
    static qint64 changeTime(const QString& path) {
        struct statx st {};
        statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_CTIME, &st);
        return qint64(st.stx_ctime.tv_sec) * 1000000000 + st.stx_ctime.tv_nsec;
    }
    ManualQueue queue;
    ManualClock clock;
};

TEST_F(Discovery, LearnsTheTagsOfWhatTheIndexListedOnTheMainSide) {
    ASSERT_TRUE(XattrDir::set(dir.file("docs/a.txt"), Tags::attr, plistOf({"Client\n2"})));
    ASSERT_TRUE(XattrDir::set(dir.file("docs/deep/b.txt"), Tags::attr, plistOf({"Deep\n3"})));
    ASSERT_TRUE(XattrDir::set(dir.file("docs/.cache/c.txt"), Tags::attr, plistOf({"Cache\n4"})));
    ASSERT_TRUE(XattrDir::set(dir.file(".hidden/c.txt"), Tags::attr, plistOf({"Hidden\n1"})));
    tags.discover(queue, listed({dir.path() + "/docs", dir.path() + "/.hidden/c.txt"}),
                  clock.wallNow());
    auto continuations = queue.runWork();
    EXPECT_FALSE(knownTags().isValid()) << "learning waits for the main thread";
    ASSERT_EQ(continuations.size(), 1u);
    continuations.front()();
    // A root is read even when hidden; hidden items inside roots are skipped.
    EXPECT_EQ(knownTags(),
              QVariant(QVariantMap{
                  {"Client", qlonglong(2)}, {"Deep", qlonglong(3)}, {"Hidden", qlonglong(1)}}));
    EXPECT_EQ(marks(), (QVariantMap{{dir.path() + "/docs", markOf(clock.wallNow())},
                                    {dir.path() + "/.hidden/c.txt", markOf(clock.wallNow())}}));
}

TEST_F(Discovery, StopsAtTheLimitOfTaggedItems) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(XattrDir::set(dir.file(QString("k/f%1").arg(i)), Tags::attr,
                                  plistOf({QString("T%1\n1").arg(i)})));
    const auto list = listed({dir.path() + "/k"});
    const auto result = TagDiscovery::run(*list, {}, {}, 2, [] { return false; });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->found.size(), 2);
    // Not gone over whole, the root gets no mark: the next pass reads it again, as the
    // tags before the limit may be gone by then.
    EXPECT_TRUE(result->roots.isEmpty());
}

TEST_F(Discovery, ReadsOnlyWhatChangedSinceTheRootsLastPass) {
    ASSERT_TRUE(XattrDir::set(dir.file("k/a"), Tags::attr, plistOf({"A\n1"})));
    dir.file("k/sub/b");
    const auto list = listed({dir.path() + "/k"});
    // k, a, sub, b: everything was made a moment ago.
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        std::optional<QDateTime> mark;
        int read;
    };
    const Case cases[] = {
        {std::nullopt, 4},     // never gone over: everything is read
        {now.addSecs(-60), 4}, // all changed since
        {now.addSecs(60), 0},  // nothing changed since: nothing is read
    };
    for (const Case& c : cases) {
        TagDiscovery::Marks since;
        if (c.mark)
            since.insert(dir.path() + "/k", *c.mark);
        EXPECT_EQ(reads(*list, since), c.read)
            << (c.mark ? qPrintable(c.mark->toString()) : "no mark");
    }
    // Each root by its own mark.
    ASSERT_TRUE(XattrDir::set(dir.file("other/c"), Tags::attr, plistOf({"C\n1"})));
    const auto two = listed({dir.path() + "/k", dir.path() + "/other"});
    EXPECT_EQ(reads(*two, {{dir.path() + "/k", now.addSecs(60)}}), 2);
}

// After a pass, the next one finds whatever a full pass would, and reads little: what
// changed since (a tag written in place changes its file's change time alone, not its
// folder's) and everything in a folder that arrived since, whose entries keep the times
// they had elsewhere.
TEST_F(Discovery, ANextPassMissesNothingAFullPassFinds) {
    // Forty folders of fifteen files: several batches of change times.
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 15; ++j)
            dir.file(QString("k/d%1/e/f%2").arg(i).arg(j));
    const auto tag = [&](const QString& relative, const QString& name) {
        const QString path = dir.path() + "/" + relative;
        if (!QFileInfo(path).isDir())
            dir.file(relative);
        ASSERT_TRUE(XattrDir::set(path, Tags::attr, plistOf({name + "\n1"})));
    };
    const auto move = [&](const QString& from, const QString& to) {
        ASSERT_TRUE(QDir(dir.path()).rename(from, to)) << from.toStdString();
    };
    tag("k/d0/e/f0", "Before");
    tag("out/moved", "MovedFile");
    tag("out/folder/deep/inner", "MovedFolder");
    tag("k/.hidden/deep/inner", "Shown");
    const QString root = dir.path() + "/k";
    const auto first = reading({root}, {});
    EXPECT_EQ(first.names, QSet<QString>{"Before"});

    const QDateTime mark = markBeforeWhatComes();
    struct Case {
        const char* name;
        std::function<void()> change;
        QString tag;
    };
    const Case cases[] = {
        {"a tag written in place deep down", [&] { tag("k/d7/e/f3", "InPlace"); }, "InPlace"},
        {"a folder's own tag", [&] { tag("k/d9", "OnFolder"); }, "OnFolder"},
        {"a tagged file moved in", [&] { move("out/moved", "k/d3/e/moved"); }, "MovedFile"},
        {"a folder moved in", [&] { move("out/folder", "k/d5/folder"); }, "MovedFolder"},
        {"a hidden folder renamed", [&] { move("k/.hidden", "k/shown"); }, "Shown"},
    };
    for (const Case& c : cases)
        c.change();
    const auto next = reading({root}, {{root, mark}});
    const auto full = reading({root}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(full.names.contains(c.tag));
        EXPECT_TRUE(next.names.contains(c.tag));
    }
    EXPECT_TRUE((first.names + next.names).contains(full.names));
    // Of 688 entries: the changes, the folders they changed, what arrived, and the 16 inside
    // k/d9, which counts as arrived (both it and k changed).
    EXPECT_LT(next.read, 60);
}

TEST_F(Discovery, AfterARestartNothingUnchangedIsReadAndTheLearnedTagsRemain) {
    ASSERT_TRUE(XattrDir::set(dir.file("k/a"), Tags::attr, plistOf({"Client\n2"})));
    const QStringList roots{dir.path() + "/k"};
    clock.setWallNow(QDateTime::currentDateTime().addSecs(60));
    discover(tags, roots, clock.wallNow());
    const QVariantMap first = marks();
    ASSERT_EQ(first.value(roots[0]), markOf(clock.wallNow()));
    const int saves = defaultsSaves;

    Tags again(defaults, notes, [] {});
    EXPECT_EQ(again.learned().value("Client"), 2);
    clock.advance(3600);
    discover(again, roots, clock.wallNow());
    // Nothing read, nothing stored: the marks stand.
    EXPECT_EQ(defaultsSaves, saves);
    EXPECT_EQ(marks(), first);
    EXPECT_EQ(reads(*listed(roots), {{roots[0], first.value(roots[0]).toDateTime()}}), 0);

    // A mark dated after now (the time of day was set back) proves nothing: all is read again.
    clock.setWallNow(QDateTime::currentDateTime().addSecs(-3600));
    defaults.set(Tags::knownTagsKey, QVariantMap());
    again.forgetLearned();
    discover(again, roots, clock.wallNow());
    EXPECT_EQ(again.learned().value("Client"), 2);
    EXPECT_EQ(marks().value(roots[0]), markOf(clock.wallNow()));
}

TEST_F(Discovery, AResultAfterTheTagsAreGoneIsDropped) {
    ASSERT_TRUE(XattrDir::set(dir.file("a"), Tags::attr, plistOf({"Client\n2"})));
    std::deque<SerialQueue::Continuation> continuations;
    {
        Tags shortLived(defaults, notes, [] {});
        shortLived.discover(queue, listed({dir.path()}), clock.wallNow());
        continuations = queue.runWork();
    }
    for (auto& c : continuations)
        c();
    EXPECT_FALSE(knownTags().isValid());
    EXPECT_TRUE(marks().isEmpty());
}

// An independent reader and writer (Python's plistlib) agrees with ours on the format.
class TagsInterop : public TagsFiles {
protected:
    void SetUp() override {
        TagsFiles::SetUp();
        if (IsSkipped())
            return;
        if (QStandardPaths::findExecutable("python3").isEmpty())
            GTEST_SKIP() << "python3 is not installed";
    }
    QByteArray run(const QStringList& args) {
        QProcess p;
        p.start("python3", QStringList{script} + args);
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    }
    const QString script = QStringLiteral(FIXTURES_DIR "/tags_interop.py");
};

TEST_F(TagsInterop, PythonReadsWhatWeWrite) {
    const QString f = dir.file("ours.txt");
    ASSERT_TRUE(tags.write(f, {{"Work", 4}, {"Plain", 0}, {"Ünï ✓", 6}}));
    const QJsonObject out = QJsonDocument::fromJson(run({"read", f})).object();
    EXPECT_TRUE(out["binary"].toBool());
    EXPECT_EQ(out["strings"].toArray(), (QJsonArray{"Work\n4", "Plain\n0", "Ünï ✓\n6"}));
    EXPECT_EQ(out["xdg"].toString(), "Work,Plain,Ünï ✓");
}

TEST_F(TagsInterop, WeReadWhatPythonWrites) {
    const QString f = dir.file("theirs.txt");
    run({"write", f, R"(["Red", "Client\n2", "Odd\nx", "Blue\n9"])"});
    EXPECT_EQ(tags.read(f), (QList<Tag>{{"Red", 6}, {"Client", 2}, {"Odd", 0}, {"Blue", 9}}));
}

} // namespace

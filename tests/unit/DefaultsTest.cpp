#include "platform/Defaults.h"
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
    EXPECT_EQ(d.integerForKey("real"), 2);

    EXPECT_EQ(d.stringForKey("word"), QString("hello"));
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
    EXPECT_EQ(changes, 2);
}

struct FileFixture : testing::Test {
    QTemporaryDir dir;
    QString path() const { return dir.filePath("cfg/defaults.plist"); }
    QByteArray fileBytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QByteArray& bytes) const {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

using DefaultsFileTest = FileFixture;

TEST_F(DefaultsFileTest, EveryTypeSurvivesARestart) {
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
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
        Defaults d(path(), nullptr);
        for (auto it = values.begin(); it != values.end(); ++it)
            d.set(it.key(), it.value());
    }
    Defaults again(path(), nullptr);
    for (auto it = values.begin(); it != values.end(); ++it)
        EXPECT_EQ(again.object(it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(fileBytes().startsWith("<?xml")) << "stored as an XML property list";
}

TEST_F(DefaultsFileTest, SavesAtomicallyAndLeavesNoTemporaryFiles) {
    Defaults d(path(), nullptr);
    d.set("a", 1);
    d.set("b", 2);
    EXPECT_EQ(PropertyList::parse(fileBytes())->toMap().value("b"), QVariant(qlonglong(2)));
    EXPECT_EQ(QDir(dir.filePath("cfg")).entryList(QDir::Files), QStringList{"defaults.plist"});
}

TEST_F(DefaultsFileTest, UnreadableFileStartsEmptyAndIsReplacedOnTheNextChange) {
    QDir().mkpath(dir.filePath("cfg"));
    writeFile("not a plist");
    Defaults d(path(), nullptr);
    EXPECT_FALSE(d.object("x").isValid());
    d.set("x", true);
    EXPECT_EQ(PropertyList::parse(fileBytes())->toMap().value("x"), QVariant(true));
}

TEST_F(DefaultsFileTest, AHandEditIsReadBackAndAnnounced) {
    NotificationCenter notes;
    int changes = 0;
    notes.observe(Defaults::didChange, [&](auto) { ++changes; });
    Defaults d(path(), &notes);
    d.set("size", 1.0);
    changes = 0;

    QVariantMap edited{{"size", 1.5}, {"edge", "left"}};
    // Written the way editors do: a new file renamed over the old one.
    QFile tmp(path() + ".new");
    ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
    tmp.write(PropertyList::toXml(edited));
    tmp.close();
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QFile::rename(path() + ".new", path()));

    EXPECT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 5000));
    EXPECT_EQ(d.doubleForKey("size"), 1.5);
    EXPECT_EQ(d.stringForKey("edge"), QString("left"));

    // And the watch still works after the file was replaced.
    changes = 0;
    edited["size"] = 0.8;
    writeFile(PropertyList::toXml(edited));
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 5000));
    EXPECT_EQ(d.doubleForKey("size"), 0.8);
}

TEST(PropertyListTest, BinaryRoundTripAndGarbage) {
    const QVariant v = QVariantList{QString("Red\n6"), QString("Work")};
    EXPECT_EQ(PropertyList::parse(PropertyList::toBinary(v)), v);
    EXPECT_EQ(PropertyList::parse("bplist00garbage"), std::nullopt);
    EXPECT_EQ(PropertyList::parse(""), std::nullopt);
    EXPECT_EQ(PropertyList::parse("<plist><dict><key>a</key>"), std::nullopt);
}

} // namespace

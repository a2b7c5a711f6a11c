#include "groups/GroupStore.h"
#include "ManualQueue.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Group = GroupStore::Group;

struct GroupStoreTest : testing::Test {
    NotificationCenter notes;
    Defaults defaults{&notes};
    GroupStore store{defaults, notes};
    int posts = 0;

    GroupStoreTest() {
        notes.observe(GroupStore::changed, [this](const std::optional<QString>& object) {
            EXPECT_EQ(object, std::nullopt);
            ++posts;
        });
    }
};

TEST(GroupStoreId, ParsesGroupEntries) {
    EXPECT_EQ(GroupStore::id("group:ABC-1"), QString("ABC-1"));
    EXPECT_EQ(GroupStore::id("group:"), QString(""));
    EXPECT_EQ(GroupStore::id("/Users/a/group:x"), std::nullopt);
    EXPECT_EQ(GroupStore::id("separator:ABC"), std::nullopt);
    EXPECT_EQ(GroupStore::id("Group:ABC"), std::nullopt);
}

TEST_F(GroupStoreTest, CreateDeduplicatesWithoutNormalisingAndGivesAnUpperCaseUuid) {
    const QString id = store.create("Work", {"/a", "", "/a", "/b", "/c/", "/c"});
    EXPECT_TRUE(
        QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(id).hasMatch())
        << id.toStdString();
    EXPECT_EQ(store.group(id), (Group{"Work", {"/a", "/b", "/c/", "/c"}}));
    EXPECT_EQ(posts, 1);
    EXPECT_NE(store.create("Work", {}), id);
}

TEST_F(GroupStoreTest, AddNormalisesThenDeduplicatesAndAlwaysSaves) {
    const QString id = store.create("G", {"/a", "/b"});
    posts = 0;
    store.add(id, {"/a/", "", "/c//", "/b", "/c"});
    EXPECT_EQ(store.group(id)->items, (QStringList{"/a", "/b", "/c"}));
    EXPECT_EQ(posts, 1);
    store.add(id, {"/a/"});
    EXPECT_EQ(store.group(id)->items, (QStringList{"/a", "/b", "/c"}));
    EXPECT_EQ(posts, 2) << "unchanged items are still saved and announced";
    store.add("missing", {"/x"});
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(store.group("missing"), std::nullopt);
}

TEST_F(GroupStoreTest, RenameTrimsAndIgnoresEmptySameAndMissing) {
    const QString id = store.create("Old", {});
    posts = 0;
    struct Case {
        QString id;
        QString name;
        QString stored;
        int posts;
    };
    const Case cases[] = {
        {id, "  Work \n", "Work", 1}, {id, " \n\t ", "Work", 1},       {id, "Work", "Work", 1},
        {id, " Work\n", "Work", 1},   {"missing", "Other", "Work", 1}, {id, "Büro 2", "Büro 2", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        store.rename(c.id, c.name);
        EXPECT_EQ(store.group(id)->name, c.stored);
        EXPECT_EQ(posts, c.posts);
    }
}

TEST_F(GroupStoreTest, RemoveDropsEveryEqualItemAndAnnouncesEvenForMissingGroups) {
    const QString id = store.create("G", {"/a", "/b"});
    posts = 0;
    store.remove(id, "/a");
    EXPECT_EQ(store.group(id)->items, QStringList{"/b"});
    store.remove(id, "/not-there");
    store.remove("missing", "/b");
    EXPECT_EQ(store.group(id)->items, QStringList{"/b"});
    EXPECT_EQ(posts, 3);
}

TEST_F(GroupStoreTest, DeleteRemovesTheGroupAndIgnoresMissingIds) {
    const QString id = store.create("G", {"/a"});
    posts = 0;
    store.deleteGroup("missing");
    EXPECT_EQ(posts, 0);
    store.deleteGroup(id);
    EXPECT_EQ(store.group(id), std::nullopt);
    EXPECT_EQ(posts, 1);
    store.deleteGroup(id);
    EXPECT_EQ(posts, 1);
}

TEST_F(GroupStoreTest, RestorePutsADeletedGroupBackUnderItsId) {
    const QString id = store.create("G", {"/a", "/b"});
    const GroupStore::Group group = *store.group(id);
    store.deleteGroup(id);
    posts = 0;
    store.restore(id, group);
    EXPECT_EQ(store.group(id), group);
    EXPECT_EQ(posts, 1);
    store.restore(id, {"Other", {}});
    EXPECT_EQ(store.group(id), group) << "an id in use stays as it is";
    EXPECT_EQ(posts, 1);
}

TEST_F(GroupStoreTest, ObserversSeeTheChangeBeforeTheCallReturns) {
    std::optional<Group> seen;
    QString id;
    notes.observe(GroupStore::changed, [&](const auto&) { seen = store.group(id); });
    id = store.create("G", {});
    store.add(id, {"/x"});
    EXPECT_EQ(seen, (Group{"G", {"/x"}}));
}

TEST_F(GroupStoreTest, AllItemsAndIconItems) {
    const QString a = store.create("A", {"/1", "/2", "/3"});
    const QString b = store.create("B", {"/4"});
    QStringList expected;
    for (const auto& [id, group] : store.groups())
        expected += group.items;
    EXPECT_EQ(store.allItems(), expected);
    EXPECT_EQ(store.allItems().size(), 4);

    EXPECT_EQ(store.iconItems(a, 2), (QStringList{"/1", "/2"}));
    EXPECT_EQ(store.iconItems(a, 9), (QStringList{"/1", "/2", "/3"}));
    EXPECT_EQ(store.iconItems(b, 0), QStringList{});
    EXPECT_EQ(store.iconItems(b, -1), QStringList{});
    EXPECT_EQ(store.iconItems("missing", 4), QStringList{});
}

TEST_F(GroupStoreTest, StoresCompactJsonDataOfNameAndItems) {
    const QString id = store.create("Work", {"/b", "/a"});
    const auto data = defaults.dataForKey("groups");
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->contains('\n'));
    const QJsonObject root = QJsonDocument::fromJson(*data).object();
    EXPECT_EQ(root.keys(), QStringList{id});
    const QJsonObject group = root.value(id).toObject();
    EXPECT_EQ(group.keys(), (QStringList{"items", "name"}));
    EXPECT_EQ(group.value("name").toString(), "Work");
    EXPECT_EQ(group.value("items").toArray(), (QJsonArray{"/b", "/a"}));
}

TEST(GroupStoreRestart, KeepsIdsNamesAndItemOrder) {
    QTemporaryDir dir;
    const QString file = dir.filePath("defaults.plist");
    NotificationCenter notes;
    ManualQueue disk;
    std::map<QString, Group> before;
    {
        Defaults defaults(file, &notes, disk);
        GroupStore store(defaults, notes);
        store.create("One", {"/z", "/a", "/m"});
        const QString two = store.create("Two", {});
        store.add(two, {"/q", "/b"});
        store.rename(two, "Zwei");
        before = store.groups();
    }
    Defaults defaults(file, &notes, disk);
    GroupStore store(defaults, notes);
    EXPECT_EQ(store.groups(), before);
    EXPECT_EQ(store.groups().size(), 2u);
}

TEST(GroupStoreLoad, UnreadableDataLeavesTheStoreEmptyAndTheValueUntilTheNextSave) {
    const QVariant cases[] = {
        QByteArray("not json"),
        QByteArray("[]"),
        QByteArray("{\"G\":3}"),
        QByteArray("{\"G\":{\"name\":\"x\"}}"),
        QByteArray("{\"G\":{\"items\":[]}}"),
        QByteArray("{\"G\":{\"name\":1,\"items\":[]}}"),
        QByteArray("{\"G\":{\"name\":\"x\",\"items\":[\"/a\",2]}}"),
        QByteArray("{\"G\":{\"name\":\"x\",\"items\":[]},\"H\":{\"name\":\"y\"}}"),
        QString("{\"G\":{\"name\":\"x\",\"items\":[]}}"),
        QVariantMap{{"G", QVariantMap{{"name", "x"}, {"items", QVariantList{}}}}},
    };
    for (const QVariant& stored : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        NotificationCenter notes;
        Defaults defaults(&notes);
        defaults.set("groups", stored);
        GroupStore store(defaults, notes);
        EXPECT_TRUE(store.groups().empty());
        EXPECT_EQ(defaults.object("groups"), stored);
        const QString id = store.create("New", {});
        EXPECT_EQ(QJsonDocument::fromJson(*defaults.dataForKey("groups")).object().keys(),
                  QStringList{id});
    }
}

TEST(GroupStoreLoad, ReadsWhatAnotherWriterStored) {
    NotificationCenter notes;
    Defaults defaults(&notes);
    defaults.set("groups", QByteArray(R"({"ID-2":{"items":["/b","/a"],"name":"Two","extra":1},)"
                                      R"("ID-1":{"name":"One","items":[]}})"));
    GroupStore store(defaults, notes);
    EXPECT_EQ(store.group("ID-1"), (Group{"One", {}}));
    EXPECT_EQ(store.group("ID-2"), (Group{"Two", {"/b", "/a"}}));
}

} // namespace

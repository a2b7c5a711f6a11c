/*
 * Checks a store of named item lists that lives in the defaults as JSON under one key. Changes go
 * through the store, which writes the data and posts a notification before the call returns; a new
 * store on the same defaults reads the groups back. The load tests feed it data it cannot use and
 * check that this data survives later changes. Problems reach the tests through the handler of the
 * defaults, which has to be set before a store is built.
 */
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

// The member order matters: the store refers to the defaults and the notification centre, and the
// defaults point to the centre, so each must be built before its users and destroyed after them.
struct GroupStoreTest : testing::Test {
    NotificationCenter notes;
    Defaults defaults{&notes};
    GroupStore store{defaults, notes};
    int posts = 0;

    // Counts the announcements. Each must come without an object, since the observer is told only
    // that something changed, not which group. Tests set posts back to 0 after their setup to
    // count just the calls that follow.
    GroupStoreTest() {
        notes.observe(GroupStore::changed, [this](const std::optional<QString>& object) {
            EXPECT_EQ(object, std::nullopt);
            ++posts;
        });
    }
};

// The prefix must stand at the very start and in lower case. A bare prefix yields an empty id,
// which is not the same as no id.
TEST(GroupStoreId, ParsesGroupEntries) {
    EXPECT_EQ(GroupStore::id("group:ABC-1"), QString("ABC-1"));
    EXPECT_EQ(GroupStore::id("group:"), QString(""));
    EXPECT_EQ(GroupStore::id("/Users/a/group:x"), std::nullopt);
    EXPECT_EQ(GroupStore::id("separator:ABC"), std::nullopt);
    EXPECT_EQ(GroupStore::id("Group:ABC"), std::nullopt);
}

// Only exact repeats and empty strings are dropped here: "/c/" and "/c" differ as text, so both
// stay. Two groups may share a name, because the id tells them apart.
TEST_F(GroupStoreTest, CreateDeduplicatesWithoutNormalisingAndGivesAnUpperCaseUuid) {
    const QString id = store.create("Work", {"/a", "", "/a", "/b", "/c/", "/c"}).value();
    EXPECT_TRUE(
        QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(id).hasMatch())
        << id.toStdString();
    EXPECT_EQ(store.group(id), (Group{"Work", {"/a", "/b", "/c/", "/c"}}));
    EXPECT_EQ(posts, 1);
    EXPECT_NE(store.create("Work", {}), id);
}

TEST_F(GroupStoreTest, AddNormalisesThenDeduplicatesAndAlwaysSaves) {
    const QString id = store.create("G", {"/a", "/b"}).value();
    posts = 0;
    // "/a/" becomes "/a" and "/c//" becomes "/c" before the comparison, so only "/c" is new, and
    // the last "/c" repeats one added by this same call.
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
    const QString id = store.create("Old", {}).value();
    posts = 0;
    struct Case {
        QString id;
        QString name;
        QString stored;
        int posts;
    };
    // The cases run in order on one group and posts is a running total. It stays at 1 until the
    // last name, because a blank name, an equal name after trimming and an unknown id neither save
    // nor announce.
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

// Unlike rename, remove announces even when nothing was removed: the three calls give three posts
// though only the first changes the list.
TEST_F(GroupStoreTest, RemoveDropsEveryEqualItemAndAnnouncesEvenForMissingGroups) {
    const QString id = store.create("G", {"/a", "/b"}).value();
    posts = 0;
    store.remove(id, "/a");
    EXPECT_EQ(store.group(id)->items, QStringList{"/b"});
    store.remove(id, "/not-there");
    store.remove("missing", "/b");
    EXPECT_EQ(store.group(id)->items, QStringList{"/b"});
    EXPECT_EQ(posts, 3);
}

TEST_F(GroupStoreTest, DeleteRemovesTheGroupAndIgnoresMissingIds) {
    const QString id = store.create("G", {"/a"}).value();
    posts = 0;
    store.deleteGroup("missing");
    EXPECT_EQ(posts, 0);
    store.deleteGroup(id);
    EXPECT_EQ(store.group(id), std::nullopt);
    EXPECT_EQ(posts, 1);
    store.deleteGroup(id);
    EXPECT_EQ(posts, 1);
}

// Putting a group back never overwrites: once the id is in use, a second restore neither changes
// the group nor announces.
TEST_F(GroupStoreTest, RestorePutsADeletedGroupBackUnderItsId) {
    const QString id = store.create("G", {"/a", "/b"}).value();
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
    // While create announces, id has not been assigned yet, so this lookup uses an empty id. It is
    // the announcement from add that fills seen.
    notes.observe(GroupStore::changed, [&](const auto&) { seen = store.group(id); });
    id = store.create("G", {}).value();
    store.add(id, {"/x"});
    EXPECT_EQ(seen, (Group{"G", {"/x"}}));
}

TEST_F(GroupStoreTest, AllItemsAndIconItems) {
    const QString a = store.create("A", {"/1", "/2", "/3"}).value();
    const QString b = store.create("B", {"/4"}).value();
    QStringList expected;
    // The ids are generated, so which group comes first is not known beforehand. The expected list
    // therefore follows the store's own order of groups.
    for (const auto& [id, group] : store.groups())
        expected += group.items;
    EXPECT_EQ(store.allItems(), expected);
    EXPECT_EQ(store.allItems().size(), 4);

    // The limit is clamped at both ends: 9 of three items gives all three, and 0 or -1 gives none.
    EXPECT_EQ(store.iconItems(a, 2), (QStringList{"/1", "/2"}));
    EXPECT_EQ(store.iconItems(a, 9), (QStringList{"/1", "/2", "/3"}));
    EXPECT_EQ(store.iconItems(b, 0), QStringList{});
    EXPECT_EQ(store.iconItems(b, -1), QStringList{});
    EXPECT_EQ(store.iconItems("missing", 4), QStringList{});
}

TEST_F(GroupStoreTest, StoresCompactJsonDataOfNameAndItems) {
    const QString id = store.create("Work", {"/b", "/a"}).value();
    const auto data = defaults.dataForKey("groups");
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->contains('\n'));
    const QJsonObject root = QJsonDocument::fromJson(*data).object();
    EXPECT_EQ(root.keys(), QStringList{id});
    const QJsonObject group = root.value(id).toObject();
    // QJsonObject lists its keys sorted, so this shows which fields exist, not their order in the
    // stored bytes. The item array does keep its order, "/b" before "/a".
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
        // This block ends the first store and its defaults before the second pair opens the same
        // file. The test never runs the disk queue itself, so the groups must be readable from the
        // file without that.
        Defaults defaults(file, &notes, disk);
        GroupStore store(defaults, notes);
        store.create("One", {"/z", "/a", "/m"});
        const QString two = store.create("Two", {}).value();
        store.add(two, {"/q", "/b"});
        store.rename(two, "Zwei");
        before = store.groups();
    }
    Defaults defaults(file, &notes, disk);
    GroupStore store(defaults, notes);
    EXPECT_EQ(store.groups(), before);
    EXPECT_EQ(store.groups().size(), 2u);
}

// In-memory defaults whose problems are collected.
struct Stored {
    NotificationCenter notes;
    Defaults defaults{&notes};
    QStringList problems;
    explicit Stored(const QVariant& groups) {
        // The handler is in place before any store is built, so the problems found during the
        // first load are collected too.
        defaults.setProblemHandler([this](const QString& p) { problems << p; });
        defaults.set(GroupStore::key, groups);
    }
    // The fallback text makes a missing value show up plainly in a failed comparison.
    QByteArray data() const { return defaults.dataForKey(GroupStore::key).value_or("absent"); }
};

TEST(GroupStoreLoad, AGroupThatCannotBeUsedIsWrittenBackAsItWasBesideTheOthers) {
    // A group needs to be an object with a string name and an array of items, and each item must
    // be a string with an absolute path. One wrong item, such as the 2 after "/a", makes the whole
    // group unusable rather than being left out.
    const QByteArray bad[] = {
        "3",
        "null",
        R"("Work")",
        R"(["/a"])",
        R"({"items":["/a"]})",
        R"({"name":1,"items":["/a"]})",
        R"({"name":"x"})",
        R"({"name":"x","items":"/a"})",
        R"({"name":"x","items":["/a",2]})",
        R"({"name":"x","items":["/a",["/b"]]})",
        R"({"name":"x","items":["Documents/a"]})",
        R"({"name":"x","items":["~/a"]})",
        R"({"name":"x","items":[""]})",
        R"({"name":"x","items":["group:G"]})",
        // Spacing, escapes and number forms another writer chose survive too.
        "{ \"name\" : \"\\u00e9t\\u00e9\",\n  \"items\" : [ \"rel\" ], \"n\" : 1.50e0 }",
    };
    for (const QByteArray& value : bad) {
        SCOPED_TRACE(value.toStdString());
        const QByteArray member = "\"B\\u0041D\" : " + value;
        Stored stored(R"({"OK":{"name":"Work","items":["/a","/b"]}, )" + member + "}");
        GroupStore store(stored.defaults, stored.notes);
        EXPECT_EQ(store.group("OK"), (Group{"Work", {"/a", "/b"}}));
        EXPECT_EQ(store.groups().size(), 1u);
        ASSERT_EQ(stored.problems.size(), 1);
        EXPECT_TRUE(stored.problems[0].contains("BAD")) << stored.problems[0].toStdString();

        EXPECT_FALSE(store.add("BAD", {"/c"}));
        EXPECT_EQ(stored.problems.size(), 2) << "the refusal is said";
        // These changes rewrite the stored data, so the unusable member has to be carried along
        // each time. Its id also stays taken: neither deleting nor restoring under BAD may replace
        // it.
        const QString id = store.create("New", {"/n"}).value();
        store.rename("OK", "Office");
        store.deleteGroup("BAD");
        store.restore("BAD", {"Restored", {}});
        EXPECT_EQ(store.group("BAD"), std::nullopt);
        // The key and the value keep their exact text, but the spaces around the colon between
        // them do not.
        EXPECT_TRUE(stored.data().contains("\"B\\u0041D\":" + value))
            << stored.data().toStdString();
        const QJsonObject root = QJsonDocument::fromJson(stored.data()).object();
        EXPECT_EQ(root.value(id).toObject().value("name").toString(), "New");
        EXPECT_EQ(root.value("OK").toObject().value("name").toString(), "Office");

        // Read back, as after a restart: the same groups, said once again.
        GroupStore again(stored.defaults, stored.notes);
        EXPECT_EQ(again.groups(), store.groups());
        EXPECT_EQ(stored.problems.size(), 3);
        // What was already reported is remembered per store: the second store reported the problem
        // anew, while this reload of the first one adds nothing.
        store.load();
        EXPECT_EQ(stored.problems.size(), 3) << "the same problem read again is not said again";
    }
}

TEST(GroupStoreLoad, GroupsThatAreNotAJsonObjectAreLeftAsTheyAreAndNoChangeIsMade) {
    // The type counts as well as the content: valid JSON held as a string, or a map of the right
    // shape, is refused because the groups must be stored as bytes. The second case lacks its
    // closing brace.
    const QVariant cases[] = {
        QByteArray("not json"),
        QByteArray(R"({"G":{"name":"x","items":[]})"),
        QByteArray(),
        QByteArray(R"([{"name":"x","items":[]}])"),
        QByteArray(R"("{}")"),
        QByteArray("3"),
        QString(R"({"G":{"name":"x","items":[]}})"),
        QVariantMap{{"G", QVariantMap{{"name", "x"}, {"items", QVariantList{}}}}},
        QVariantList{},
        true,
    };
    for (const QVariant& value : cases) {
        SCOPED_TRACE(value.toString().toStdString());
        Stored stored(value);
        GroupStore store(stored.defaults, stored.notes);
        EXPECT_TRUE(store.groups().empty());
        ASSERT_EQ(stored.problems.size(), 1);
        store.load();
        EXPECT_EQ(stored.problems.size(), 1) << "said once";

        // With the data unreadable, an empty group list does not mean there are no groups. Saving
        // a change now would overwrite whatever is stored, so the changes are refused and the
        // value must stay equal to the original.
        EXPECT_EQ(store.create("New", {"/a"}), std::nullopt);
        EXPECT_FALSE(store.add("G", {"/a"}));
        store.remove("G", "/a");
        store.rename("G", "y");
        store.deleteGroup("G");
        store.restore("G", {"x", {}});
        EXPECT_TRUE(store.groups().empty());
        EXPECT_EQ(stored.defaults.object(GroupStore::key), value);
        EXPECT_EQ(stored.problems.size(), 6) << "each refused change is said";

        // Mended by hand: the groups load and change again.
        stored.defaults.set(GroupStore::key, QByteArray(R"({"G":{"name":"x","items":[]}})"));
        // A load that finds a proper object lifts the refusal, so the create below succeeds and
        // makes two groups.
        store.load();
        EXPECT_EQ(store.group("G"), (Group{"x", {}}));
        EXPECT_TRUE(store.create("New", {}));
        EXPECT_EQ(store.groups().size(), 2u);
    }
}

TEST(GroupStoreLoad, ReadsWhatAnotherWriterStoredAndKeepsItsOtherFields) {
    NotificationCenter notes;
    Defaults defaults(&notes);
    defaults.set("groups",
                 QByteArray(R"({"ID-2":{"items":["/b","/a","/b"],"name":"Two","extra":1},)"
                            R"("ID-1":{"name":"One","items":[]}})"));
    GroupStore store(defaults, notes);
    EXPECT_EQ(store.group("ID-1"), (Group{"One", {}}));
    // The repeated "/b" is dropped on reading and the first one keeps its place.
    EXPECT_EQ(store.group("ID-2"), (Group{"Two", {"/b", "/a"}}));
    store.rename("ID-2", "Zwei");
    const QJsonObject two =
        QJsonDocument::fromJson(*defaults.dataForKey("groups")).object().value("ID-2").toObject();
    // The rename writes the cleaned list of two items, yet keeps "extra", a field the store's own
    // groups do not have.
    EXPECT_EQ(two,
              (QJsonObject{{"name", "Zwei"}, {"items", QJsonArray{"/b", "/a"}}, {"extra", 1}}));
}

} // namespace

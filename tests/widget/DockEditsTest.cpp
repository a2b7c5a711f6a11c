/*
 * Makes the edits a user can make to dock items through the view host and compares the folder
 * store, the group store and the view afterwards. SetUp leaves a dock of a, b and the group g,
 * which holds c, and starts counting only then. A test that prepares the stores again or makes a
 * second edit has to reset writes and updates before it checks the counts. Removals can be undone
 * for a limited time, which the test clock measures.
 */
#include "DockControllerFixture.h"

#include "dock/DockViewHost.h"
#include "tags/Toast.h"

#include <QPushButton>
#include <QTest>

namespace {

// What the user does to the dock's items reaches the stores through the controller: each
// edit is one write of the defaults and one rebuild of the dock, however many stores it
// touches.
class DockEditsTest : public DockControllerTest {
protected:
    // The order matters: the group is made first because its id is part of the tile's path, and
    // the observer comes last so that the writes of the setup are not counted.
    void SetUp() override {
        DockControllerTest::SetUp();
        g = groups.create("G", {c}).value();
        store.append({a, b, "group:" + g});
        start();
        notes.observe(Defaults::didChange, [this](const auto&) { ++writes; });
        updates = view->updates();
    }

    void expectOneWriteAndOneRebuild() const {
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(view->updates() - updates, 1);
    }

    DockViewHost& host() { return controller->viewHost(); }
    // Gives an empty list for a missing group as well as for an empty one, so a test that cares
    // about the difference has to ask groups itself.
    QStringList items(const QString& id) const {
        const std::optional<GroupStore::Group> group = groups.group(id);
        return group ? group->items : QStringList();
    }

    const QString a = "/k/a", b = "/k/b", c = "/k/c";
    QString g;
    // writes counts up from its last reset, while updates holds the view's running total at that
    // moment and is subtracted from the later total.
    int writes = 0;
    int updates = 0;
};

TEST_F(DockEditsTest, ATileDroppedOnATileMakesAGroupOfBothInItsPlace) {
    const QString id = host().tileDroppedOnTile(b, a).value();
    expectOneWriteAndOneRebuild();
    // The dropped tile b leaves the dock and the group stands at index 0, where the target a was.
    // Inside the group the dropped tile comes first.
    EXPECT_EQ(store.paths(), QStringList({"group:" + id, "group:" + g}));
    EXPECT_EQ(groups.group(id)->name, "New Group");
    EXPECT_EQ(items(id), QStringList({b, a}));
    EXPECT_EQ(view->entries().front().path, "group:" + id);
}

TEST_F(DockEditsTest, ATileDroppedOnAGroupLeavesTheDockForIt) {
    // The last argument says that the items are tiles of this dock, so a is taken out of the
    // folder store. With false, as for files from outside, the dock's list stays as it is.
    host().itemsDroppedOnGroup(g, {a}, true);
    expectOneWriteAndOneRebuild();
    EXPECT_EQ(store.paths(), QStringList({b, "group:" + g}));
    EXPECT_EQ(items(g), QStringList({c, a}));
}

TEST_F(DockEditsTest, FilesDroppedOnAGroupJoinIt) {
    host().itemsDroppedOnGroup(g, {"/x/d"}, false);
    expectOneWriteAndOneRebuild();
    EXPECT_EQ(store.paths(), QStringList({a, b, "group:" + g}));
    EXPECT_EQ(items(g), QStringList({c, "/x/d"}));
}

TEST_F(DockEditsTest, ANewGroupWithATileTakesItsPlace) {
    const QString id = host().newGroupWith(a).value();
    expectOneWriteAndOneRebuild();
    EXPECT_EQ(store.paths(), QStringList({"group:" + id, b, "group:" + g}));
    EXPECT_EQ(items(id), QStringList({a}));
}

TEST_F(DockEditsTest, GroupsThatCannotBeReadTakeNoTileAndMakeNoGroup) {
    // Well-formed JSON, but the item path "k/c" lacks its leading slash. The other value is not
    // JSON at all.
    const QByteArray unusableGroup = "{\"" + g.toUtf8() + R"(":{"name":"G","items":["k/c"]}})";
    for (const QByteArray& stored : {unusableGroup, QByteArray("not json")}) {
        SCOPED_TRACE(stored.toStdString());
        defaults.set(GroupStore::key, stored);
        groups.load();
        // Setting the defaults above counts as a write, so the counters start again here.
        writes = 0;
        updates = view->updates();
        host().itemsDroppedOnGroup(g, {a}, true);
        EXPECT_EQ(store.paths(), QStringList({a, b, "group:" + g})) << "the tile stays";
        // Refusing to make new groups is checked only where the whole stored value cannot be read,
        // not where a single group is unusable.
        if (stored != unusableGroup) {
            EXPECT_EQ(host().tileDroppedOnTile(b, a), std::nullopt);
            EXPECT_EQ(host().newGroupWith(a), std::nullopt);
            EXPECT_EQ(store.paths(), QStringList({a, b, "group:" + g}));
        }
        EXPECT_EQ(writes, 0);
        // The stored bytes must stay exactly as they were: a write here would replace groups that
        // could not be read.
        EXPECT_EQ(defaults.object(GroupStore::key), QVariant(stored));
    }
}

TEST_F(DockEditsTest, UngroupingPutsTheItemsBackWhereTheGroupWas) {
    host().ungroup("group:" + g);
    expectOneWriteAndOneRebuild();
    EXPECT_EQ(store.paths(), QStringList({a, b, c}));
    EXPECT_FALSE(groups.group(g));
}

TEST_F(DockEditsTest, UngroupingAGroupThatIsGonePutsNothingBack) {
    // Deletes the group behind the controller's back. Its tile stays in the folder store, and
    // taking that tile out is the one write expected of ungroup().
    groups.deleteGroup(g);
    writes = 0;
    updates = view->updates();
    host().ungroup("group:" + g);
    expectOneWriteAndOneRebuild();
    EXPECT_EQ(store.paths(), QStringList({a, b}));
}

TEST_F(DockEditsTest, ATileDraggedOutComesBackAsItWasByTheToastsUndo) {
    // As stored: a with its bookmark, and the group a group's tile stands for.
    defaults.set(FolderStore::key,
                 QVariantList{QVariantMap{{"path", a}, {"bookmark", QByteArray("mark of a")}},
                              QVariantMap{{"path", b}}, QVariantMap{{"path", "group:" + g}}});
    store.load();
    // The whole state is kept for comparison, so an undo that restored the path but lost the
    // bookmark or the position would fail.
    const std::vector<FolderStore::Folder> before = store.folders();
    const std::optional<GroupStore::Group> group = groups.group(g);
    ASSERT_TRUE(before[0].bookmark);
    struct Case {
        QString entry;
        QString name;
    };
    // Each round ends with everything put back, so the group's case starts from the same dock as
    // the first.
    for (const Case& c : {Case{a, "a"}, Case{"group:" + g, "G"}}) {
        SCOPED_TRACE(c.entry.toStdString());
        writes = 0;
        updates = view->updates();
        host().tileDraggedOut(c.entry, c.name);
        expectOneWriteAndOneRebuild();
        EXPECT_FALSE(store.paths().contains(c.entry));
        // Dragging out a group's tile deletes the group too, so the undo has to restore two stores
        // in one write; dragging out a leaves the group alone.
        EXPECT_EQ(groups.group(g).has_value(), c.entry != "group:" + g);
        const Toast* toast = &controller->toast();
        ASSERT_TRUE(toast->isVisible());
        EXPECT_EQ(toast->text(), "Removed “" + c.name + "” — Undo");

        writes = 0;
        updates = view->updates();
        auto* undo = toast->findChild<QPushButton*>();
        ASSERT_TRUE(undo && undo->isVisibleTo(toast));
        QTest::mouseClick(undo, Qt::LeftButton);
        expectOneWriteAndOneRebuild();
        EXPECT_EQ(store.folders(), before);
        EXPECT_EQ(groups.group(g), group);
        EXPECT_FALSE(host().undoRemoval()) << "put back once";
    }
}

TEST_F(DockEditsTest, CtrlZPutsBackTheLastTileDraggedOutForFiveSeconds) {
    host().tileDraggedOut(a, "a");
    host().tileDraggedOut(b, "b");
    EXPECT_EQ(controller->toast().text(), "Removed “b” — Undo");
    clock.advance(4.9);
    EXPECT_TRUE(host().undoRemoval());
    EXPECT_EQ(store.paths(), QStringList({b, "group:" + g})) << "only the last one";

    // A new removal starts a new five seconds. At 4.9 the undo still worked; at exactly 5 it is
    // refused.
    host().tileDraggedOut(b, "b");
    clock.advance(5);
    EXPECT_FALSE(host().undoRemoval());
    EXPECT_EQ(store.paths(), QStringList({"group:" + g}));
    const Toast* toast = &controller->toast();
    // The fade is waited for in real time with the event loop running, for at most two seconds;
    // advancing the test clock does not finish it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toast->isVisible(); }, 2000)) << "fades out";
}

} // namespace

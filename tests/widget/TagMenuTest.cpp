/*
 * Exercises the tag menu against real files: a test writes tags to one or two files in a temporary
 * folder, builds a menu for them, triggers an item and reads the files' tags or extended
 * attributes back. The fixture's callback takes the place of the dialog that asks for a new tag,
 * so tests set the answer before the command runs and inspect the recorded messages afterwards.
 * The real dialog is tested separately at the end.
 */
#include "tags/TagMenu.h"
#include "XattrDir.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "tags/NewTagDialog.h"
#include "tags/Tags.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

// GoogleTest finds this by argument-dependent lookup, so it stands outside the anonymous
// namespace, beside Tag. A failed comparison then prints a tag as Work/4.
static void PrintTo(const Tag& t, std::ostream* os) {
    *os << t.name.toStdString() << "/" << t.color;
}

namespace {

class TagMenuTest : public testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so no test meets empty paths in
        // a and b.
        if (!dir.supported())
            GTEST_SKIP() << "the temporary folder's file system refuses user extended attributes";
        a = dir.file("a.txt");
        b = dir.file("b.txt");
    }

    // The dialog's stand-in records the message and answers as told.
    TagMenu tagMenu() {
        // The callback reads the answer when it is called, not when the menu is built, and it must
        // not outlive the fixture it captures.
        return TagMenu(tags, [this](const QString& message) {
            messages.append(message);
            return answer;
        });
    }
    std::unique_ptr<QMenu> menuFor(const QStringList& paths) {
        // The TagMenu is a temporary, gone before the caller triggers anything, so the menu's
        // actions must carry what they need themselves. The caller owns the returned menu.
        return std::unique_ptr<QMenu>(tagMenu().menu(paths));
    }
    static QAction* item(QMenu& menu, const QString& title) {
        for (QAction* action : menu.actions())
            if (action->text() == title)
                return action;
        // ASSERT macros return void and won't compile in a function that returns a pointer, hence
        // ADD_FAILURE and an explicit return.
        ADD_FAILURE() << "no item " << title.toStdString();
        return nullptr;
    }
    static TagMenu::State state(QAction* action) {
        // QAction knows only checked and unchecked, so the third state, mixed, travels as an int
        // in a dynamic property.
        return TagMenu::State(action->property(TagMenu::stateProperty).toInt());
    }

    XattrDir dir;
    // Members are built in this order and destroyed in reverse: defaults takes the address of
    // notes, and tags takes both, so neither may move below its user.
    NotificationCenter notes;
    Defaults defaults{&notes};
    int beeps = 0;
    Tags tags{defaults, notes, [this] { ++beeps; }};
    QString a, b;
    // Empty stands for a cancelled dialog.
    std::optional<Tag> answer;
    QStringList messages;
};

TEST_F(TagMenuTest, ListsKnownTagsThenCommands) {
    tags.learn({{"Client", 2}});
    auto menu = menuFor({a});
    QStringList titles;
    for (QAction* action : menu->actions())
        titles.append(action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(titles, (QStringList{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray",
                                   "-", "Client", "-", "New Tag…", "Remove All Tags"}));
    EXPECT_FALSE(item(*menu, "Red")->icon().isNull());
}

TEST_F(TagMenuTest, StatesOverSeveralItems) {
    // Red is on 2 of 2 items, Work on 1 of 2 and Blue on none, which gives on, mixed and off.
    ASSERT_TRUE(tags.write(a, {{"Work", 4}, {"Red", 6}}));
    ASSERT_TRUE(tags.write(b, {{"Red", 6}}));
    auto menu = menuFor({a, b});
    EXPECT_EQ(state(item(*menu, "Red")), TagMenu::State::on);
    EXPECT_TRUE(item(*menu, "Red")->isChecked());
    EXPECT_EQ(state(item(*menu, "Work")), TagMenu::State::mixed);
    EXPECT_FALSE(item(*menu, "Work")->isChecked());
    EXPECT_EQ(state(item(*menu, "Blue")), TagMenu::State::off);
}

TEST_F(TagMenuTest, MixedTagIsAddedToEveryItemExactlyOnce) {
    ASSERT_TRUE(tags.write(a, {{"Work", 4}, {"Green", 2}}));
    auto menu = menuFor({a, b});
    item(*menu, "Work")->trigger();
    // Work was first in this file's list and now comes last: adding drops the existing entry and
    // appends the tag, so no duplicate arises.
    EXPECT_EQ(tags.read(a), (QList<Tag>{{"Green", 2}, {"Work", 4}}));
    EXPECT_EQ(tags.read(b), (QList<Tag>{{"Work", 4}}));
}

TEST_F(TagMenuTest, TagEveryItemHasIsRemovedFromAll) {
    // Red is stored twice here; removal has to take out both entries.
    ASSERT_TRUE(tags.write(a, {{"Red", 6}, {"Work", 4}, {"Red", 6}}));
    ASSERT_TRUE(tags.write(b, {{"Red", 6}}));
    auto menu = menuFor({a, b});
    item(*menu, "Red")->trigger();
    EXPECT_EQ(tags.read(a), (QList<Tag>{{"Work", 4}}));
    EXPECT_TRUE(tags.read(b).isEmpty());
    EXPECT_FALSE(XattrDir::get(b, Tags::attr)) << "no tags left: the attribute is removed";
}

TEST_F(TagMenuTest, RemoveAllTags) {
    {
        auto menu = menuFor({a, b});
        EXPECT_FALSE(item(*menu, "Remove All Tags")->isEnabled());
    }
    // One tagged item out of two is enough to enable the command.
    ASSERT_TRUE(tags.write(b, {{"Work", 4}, {"Red", 6}}));
    auto menu = menuFor({a, b});
    QAction* removeAll = item(*menu, "Remove All Tags");
    ASSERT_TRUE(removeAll->isEnabled());
    removeAll->trigger();
    EXPECT_TRUE(tags.read(b).isEmpty());
    EXPECT_FALSE(XattrDir::get(b, Tags::attr));
    EXPECT_FALSE(XattrDir::get(b, Tags::xdgAttr));
    EXPECT_EQ(beeps, 0);
}

TEST_F(TagMenuTest, NewTagIsTrimmedAndGivenToEachItemOnce) {
    ASSERT_TRUE(tags.write(a, {{"Urgent", 1}, {"Red", 6}}));
    answer = Tag{"  Urgent \n", 7};
    auto menu = menuFor({a, b});
    item(*menu, "New Tag…")->trigger();
    EXPECT_EQ(messages, QStringList{"New tag for 2 items"});
    // The trimmed name matches the existing Urgent, so that entry goes and the new one is appended
    // with colour 7 in place of 1.
    EXPECT_EQ(tags.read(a), (QList<Tag>{{"Red", 6}, {"Urgent", 7}}));
    EXPECT_EQ(tags.read(b), (QList<Tag>{{"Urgent", 7}}));
    EXPECT_EQ(tags.learned().value("Urgent"), 7);
}

TEST_F(TagMenuTest, NewTagNameKeepsNoLineBreaks) {
    answer = Tag{"Two\r\nLines\nHere", 4};
    tagMenu().newTag({a});
    // The pair \r\n becomes one space, not two.
    EXPECT_EQ(tags.read(a), (QList<Tag>{{"Two Lines Here", 4}}));
}

TEST_F(TagMenuTest, NewTagDoesNothingWhenCancelledOrBlank) {
    for (const std::optional<Tag>& given : {std::optional<Tag>(), std::optional(Tag{" \n\t", 4})}) {
        answer = given;
        tagMenu().newTag({a});
        EXPECT_FALSE(XattrDir::get(a, Tags::attr));
    }
    // Both rounds asked, so the blank name is rejected only after the answer. A single item is
    // named in the message, several are counted.
    EXPECT_EQ(messages, (QStringList(2, QString::fromUtf8("New tag for “a.txt”"))));
    tagMenu().newTag({});
    EXPECT_EQ(messages.size(), 2) << "no items: nothing is asked";
}

TEST(NewTagDialogTest, OffersNameAndColourAndAnswers) {
    NewTagDialog dialog("New tag for “a.txt”");
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    auto* name = dialog.findChild<QLineEdit*>();
    auto* color = dialog.findChild<QComboBox*>();
    ASSERT_TRUE(name && color);
    EXPECT_EQ(name->placeholderText(), "Tag name");
    // None plus seven colours. The index doubles as the colour number: entry 4 is Blue, and
    // choosing it below yields a tag of colour 4.
    ASSERT_EQ(color->count(), 8);
    EXPECT_EQ(color->currentText(), "None");
    EXPECT_EQ(color->itemText(4), "Blue");

    QPushButton* add = nullptr;
    QStringList buttons;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        buttons.append(button->text());
        if (button->text() == "Add Tag")
            add = button;
    }
    EXPECT_EQ(buttons.size(), 2);
    EXPECT_TRUE(buttons.contains("Cancel"));
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->isDefault());

    name->setText(" Work ");
    color->setCurrentIndex(4);
    // Unlike exec(), open() returns at once, so the test can go on to click the button.
    dialog.open();
    add->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The dialog hands the name back with its spaces; trimming is left to TagMenu.
    EXPECT_EQ(dialog.answer(), (Tag{" Work ", 4}));
}

} // namespace

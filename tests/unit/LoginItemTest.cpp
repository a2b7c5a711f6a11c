/*
 * Two things are kept about starting at login: the desktop entry in the autostart folder and the
 * wish stored as startAtLogin. set() changes both, enabled() answers from the entry and wanted()
 * from the wish, so they can differ after a failure. restore(), repairStale() and firstLaunch()
 * act without the user, and must leave an entry that was switched off in its own text switched
 * off.
 */
#include "app/LoginItem.h"
#include "platform/Defaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The autostart folder does not exist when a test begins, so a test that writes an entry by hand
// has to make the folder first.
struct LoginItemTest : testing::Test {
    QTemporaryDir dir;
    Defaults d;
    QString entry() const { return dir.filePath("autostart/com.mervane.edgeshelf.desktop"); }
    // A missing or unreadable entry reads as empty, which makes the text checks fail without a
    // further test for the file.
    QByteArray entryText() const {
        QFile f(entry());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(LoginItemTest, SwitchingOnWritesAnAutostartEntryThatStartsTheProgram) {
    LoginItem item(d, entry(), "/opt/Tenvo Dock/bin/tenvo-dock");
    EXPECT_FALSE(item.enabled());
    item.set(true);
    EXPECT_TRUE(item.enabled());
    EXPECT_EQ(d.object("startAtLogin"), QVariant(true));
    const QByteArray text = entryText();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    // The path has a space and so needs the quotes; the newlines on both sides pin down the whole
    // line.
    EXPECT_TRUE(text.contains("\nExec=\"/opt/Tenvo Dock/bin/tenvo-dock\"\n")) << text.constData();

    item.set(false);
    EXPECT_FALSE(item.enabled());
    EXPECT_FALSE(QFileInfo::exists(entry()));
    // Switching off stores false and does not remove the key: restore() takes a missing value as a
    // wish to start, and would register the program again.
    EXPECT_EQ(d.object("startAtLogin"), QVariant(false));
}

TEST_F(LoginItemTest, ProgramPathsAreQuotedForTheExecKey) {
    LoginItem item(d, entry(), "/home/u/$HOME/a\"b`c\\d%e");
    item.set(true);
    // The percent sign is doubled because a single one begins a field code in an Exec line.
    EXPECT_TRUE(entryText().contains("Exec=\"/home/u/\\$HOME/a\\\"b\\`c\\\\d%%e\"\n"))
        << entryText().constData();
}

TEST_F(LoginItemTest, RestoreRegistersAgainOnlyWhenWanted) {
    struct Case {
        // An invalid QVariant means that nothing is stored. Of these four values just the boolean
        // false holds registration back; a string such as "no" does not.
        QVariant stored;
        bool registers;
    } cases[] = {{QVariant(), true}, {true, true}, {false, false}, {QString("no"), true}};
    for (const Case& c : cases) {
        // Without this, the entry written by the case before would make enabled() true in the case
        // that must not register.
        QFile::remove(entry());
        if (c.stored.isValid())
            d.set("startAtLogin", c.stored);
        else
            d.removeObject("startAtLogin");
        LoginItem item(d, entry(), "/bin/tenvo-dock");
        item.restore();
        EXPECT_EQ(item.enabled(), c.registers) << c.stored.toString().toStdString();
    }
}

TEST_F(LoginItemTest, AFailureLeavesTheItemOffAndTheWishStored) {
    // A file where the autostart folder should be makes registration fail.
    QFile blocker(dir.filePath("autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LoginItem item(d, entry(), "/bin/tenvo-dock");
    item.set(true);
    EXPECT_FALSE(item.enabled());
    // The wish outlives the failure, so a later restore() can try again.
    EXPECT_TRUE(item.wanted());
    EXPECT_EQ(LoginItem::unregister(entry()), "") << "no folder, no entry: nothing to remove";
}

TEST_F(LoginItemTest, UnregisteringSaysWhyAnEntryStays) {
    EXPECT_EQ(LoginItem::unregister(entry()), "") << "nothing to remove";
    LoginItem item(d, entry(), "/bin/tenvo-dock");
    item.set(true);
    EXPECT_EQ(LoginItem::unregister(entry()), "");
    EXPECT_FALSE(item.enabled());
    // Something that is no file at the entry's place cannot be removed, even by root.
    ASSERT_TRUE(QDir().mkpath(entry() + "/inside"));
    // unregister() returns an empty string on success and otherwise the reason, here the system's
    // text for EISDIR.
    EXPECT_EQ(LoginItem::unregister(entry()), "Is a directory");
    EXPECT_TRUE(QFileInfo(entry()).isDir());
}

TEST_F(LoginItemTest, TheEntryStartsTheProgramByNameWhenTheSearchPathFindsThatVeryProgram) {
    const QString bin = dir.filePath("bin"), other = dir.filePath("other");
    QDir().mkpath(bin);
    QDir().mkpath(other);
    for (const QString& folder : {bin, other}) {
        QFile f(folder + "/tenvo-dock");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A search for a program passes over files that are not executable. The files can stay
        // empty, as they are looked up and not run.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    // The program can be started under another name: "link" leads to the same file as the one
    // found on the search path, and the command takes the name found there.
    QFile::link(bin + "/tenvo-dock", dir.filePath("link"));
    const QString self = bin + "/tenvo-dock";
    struct Case {
        QString program, path, command;
    } cases[] = {
        {self, bin, "tenvo-dock"},
        {self, "/nowhere:" + bin + ":" + other, "tenvo-dock"},
        // The first program of that name on the path is another one.
        {self, other + ":" + bin, self},
        {self, "", self},
        {dir.filePath("link"), bin, "tenvo-dock"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoginItem::commandFor(c.program, c.path), c.command) << c.path.toStdString();

    LoginItem item(d, entry(), "tenvo-dock");
    item.set(true);
    // A bare name is written without quotes, unlike the path with a space above.
    EXPECT_TRUE(entryText().contains("\nExec=tenvo-dock\n")) << entryText().constData();
    EXPECT_TRUE(entryText().contains("\nIcon=com.mervane.edgeshelf\n"));
}

TEST_F(LoginItemTest, AnEntrySwitchedOffInItIsNotEnabledAndStaysOff) {
    const QByteArray switchedOff[] = {"Hidden=true\n", "X-GNOME-Autostart-enabled=false\n"};
    for (const QByteArray& key : switchedOff) {
        QDir().mkpath(dir.filePath("autostart"));
        // WriteOnly truncates, so the entry that set(true) wrote in the pass before is gone
        // completely.
        QFile f(entry());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray text = "[Desktop Entry]\nType=Application\nExec=/bin/true\n" + key;
        f.write(text);
        f.close();
        LoginItem item(d, entry(), "/bin/tenvo-dock");
        EXPECT_FALSE(item.enabled()) << key.constData();
        // In the second pass startAtLogin is already true from the set(true) below, so the
        // switched-off entry must win over a stored wish as well as over a missing one.
        item.restore();
        item.repairStale();
        EXPECT_EQ(entryText(), text) << key.constData();
        // The user switching it on in the dock writes it switched on.
        item.set(true);
        EXPECT_TRUE(item.enabled());
    }
}

TEST_F(LoginItemTest, TheFirstLaunchSwitchesOnOnlyWithoutAnEntry) {
    LoginItem item(d, entry(), "/bin/tenvo-dock");
    item.firstLaunch();
    EXPECT_TRUE(item.enabled());
    EXPECT_TRUE(d.boolForKey("startAtLogin"));

    for (const QByteArray key : {"Hidden=true\n", "X-GNOME-Autostart-enabled=false\n"}) {
        // A second Defaults, because d already holds the wish stored by the first launch above.
        Defaults fresh;
        const QByteArray text = "[Desktop Entry]\nType=Application\nExec=/bin/tenvo-dock\n" + key;
        QFile f(entry());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        LoginItem again(fresh, entry(), "/bin/tenvo-dock");
        again.firstLaunch();
        EXPECT_FALSE(again.enabled()) << key.constData();
        EXPECT_EQ(entryText(), text) << "never rewritten on its own";
        EXPECT_FALSE(again.wanted()) << "what the entry says is the wish";
    }
}

TEST_F(LoginItemTest, TheWatchedPathsAreTheEntryAndTheNearestFolderThere) {
    LoginItem item(d, entry(), "/bin/tenvo-dock");
    // The autostart folder is not there yet, so its parent is watched, where its creation will
    // show.
    EXPECT_EQ(item.watchPaths(), QStringList{dir.path()});
    QDir().mkpath(dir.filePath("autostart"));
    EXPECT_EQ(item.watchPaths(), QStringList{dir.filePath("autostart")});
    item.set(true);
    EXPECT_EQ(item.watchPaths(), QStringList({entry(), dir.filePath("autostart")}));
    // Nothing but the root exists above this path, and the root is not offered for watching.
    LoginItem nowhere(d, "/nonexistent/a/b/entry.desktop", "/bin/tenvo-dock");
    EXPECT_TRUE(nowhere.watchPaths().isEmpty());
}

TEST_F(LoginItemTest, AnEntryWhoseProgramIsGoneIsPointedAtThisProgramKeepingTheRest) {
    struct Case {
        QByteArray exec;
        // An entry is stale when its program cannot be found, whether named by a quoted path, a
        // path with arguments or a bare name. The last two cases need "true" in /bin and on the
        // search path of the test machine.
        bool stale;
    } cases[] = {
        {"\"/gone/build dir/tenvo-dock\"", true},
        {"/gone/tenvo-dock --flag", true},
        {"no-such-program-anywhere", true},
        {"/bin/true", false},
        {"true", false},
    };
    for (const Case& c : cases) {
        QDir().mkpath(dir.filePath("autostart"));
        QFile f(entry());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray text =
            "# made by hand\n[Desktop Entry]\nType=Application\nExec=" + c.exec +
            "\nIcon=folder\nX-GNOME-Autostart-enabled=false\nX-Mine=1\n";
        f.write(text);
        f.close();
        LoginItem item(d, entry(), "/opt/tenvo dock/tenvo-dock");
        item.repairStale();
        // Repair replaces the whole Exec value, so "--flag" goes too, and sets the icon. The
        // leading comment, the unknown key and the order of lines stay, and so does the off
        // switch: repairing does not enable the entry.
        const QByteArray expected =
            c.stale ? "# made by hand\n[Desktop Entry]\nType=Application\nExec=\"/opt/tenvo "
                      "dock/tenvo-dock\"\nIcon=com.mervane.edgeshelf\nX-GNOME-Autostart-enabled="
                      "false\nX-Mine=1\n"
                    : text;
        EXPECT_EQ(entryText(), expected) << c.exec.constData();
    }
}

} // namespace

/*
 * Runs FileActions against the rig's workspace, which writes what it is asked to do into `calls`
 * as plain strings, so a test compares text instead of starting programs. A test fills the
 * workspace's tables first (launchers, apps, installed, handlers), then opens a path or triggers a
 * menu item by its title, and last reads `calls`, the clipboard, the toast or the dialog on
 * screen. `left` counts how often the actions asked the panels to leave, which tells a finished
 * action from one that failed or still waits for an answer. Dialogs are looked up among the
 * application's top-level windows, as the actions open them without handing them back.
 */
#include "actions/FileActions.h"
#include "DockRig.h"
#include "TestFiles.h"
#include "actions/LauncherDialog.h"
#include "actions/OpenWithDialog.h"
#include "tags/Toast.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The rig is a base class, so its workspace, store, tags, clock and toast are built before
// `actions` takes them and are destroyed after it.
class FileActionsTest : public testing::Test, protected DockRig {
protected:
    // The file is really written because a path that doesn't exist takes another route: a beep, or
    // a menu with disabled items.
    void SetUp() override {
        file = writeTestFile(tmp.filePath("Report 2024.pdf"), "%PDF-1.4\n");
        folder = tmp.path();
        actions.willLeave = [this] { ++left; };
    }

    // Flattens a menu to its titles with "-" for a separator, so one list comparison checks
    // wording, order and grouping together.
    static QStringList outline(const QMenu& menu) {
        QStringList out;
        for (const QAction* a : menu.actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    // Finds the first action whose title matches exactly, ellipsis and suffixes such as "
    // (default)" included. A miss records a failure but doesn't stop the test, so a caller that
    // dereferences the result has to check it for null first.
    static QAction* item(const QMenu& menu, const QString& title) {
        for (QAction* a : menu.actions())
            if (a->text() == title)
                return a;
        ADD_FAILURE() << "no item " << title.toStdString();
        return nullptr;
    }
    // A missing title has already been reported by item(), so the null is just skipped here and
    // the test goes on to its other expectations.
    void choose(const QMenu& menu, const QString& title) {
        if (QAction* a = item(menu, title))
            a->trigger();
    }

    QTemporaryDir tmp;
    QString file, folder;
    // Raised by the willLeave callback set in SetUp. It starts at 0 for every test, since
    // googletest builds a new fixture for each.
    int left = 0;
    FileActions actions{{workspace, store, tags, clock, toast}};
};

// A missing path beeps for both open and reveal and leaves the panels up; an existing file is then
// opened and counts as one leave.
TEST_F(FileActionsTest, OpenAMissingPathOnlyBeeps) {
    actions.open(tmp.filePath("gone.pdf"));
    EXPECT_EQ(workspace.calls, QStringList{"beep"});
    actions.reveal({tmp.filePath("gone.pdf")});
    EXPECT_EQ(workspace.calls, QStringList({"beep", "beep"}));
    // Drops the beep of the reveal, so that the list below holds only the first beep and the open
    // that follows.
    workspace.calls.removeLast();
    EXPECT_EQ(left, 0);
    actions.open(file);
    EXPECT_EQ(workspace.calls, QStringList({"beep", "open " + file}));
    EXPECT_EQ(left, 1);
}

// The dialog of that kind that is showing, if any.
template <class Dialog> Dialog* showing() {
    // A closed dialog can still be among the top-level widgets until it is deleted, so visibility
    // is checked as well as the type. That lets a null result mean that no such dialog is on
    // screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// The question about an untrusted entry, when one is showing.
LauncherDialog* question() {
    return showing<LauncherDialog>();
}

// Qt keeps the mnemonic marker in a button's text, so it is removed before comparing: "&Cancel" is
// found as "Cancel". Like item(), a miss adds a failure and returns null.
QPushButton* button(QWidget& dialog, const QString& text) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text().remove('&') == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// Adds two desktop entries, one trusted and one not. The files hold only a header; what the
// actions learn about name, command and trust comes from the workspace's `launchers` table, keyed
// by path.
class LauncherTest : public FileActionsTest {
protected:
    void SetUp() override {
        // The override hides the base version, which still has to run for `file`, `folder` and the
        // leave counter.
        FileActionsTest::SetUp();
        workspace.launchers[trusted] = {trusted, "Editor", "editor %F", true};
        // The name carries markup on purpose: the dialog has to show the tags as typed, not render
        // them.
        workspace.launchers[untrusted] = {untrusted, "Invoice <b>PDF</b>", "sh -c 'touch ~/PWNED'",
                                          false};
    }

    // These initializers can use `tmp` because the base fixture is complete before a derived
    // member is built.
    const QString trusted = writeTestFile(tmp.filePath("editor.desktop"), "[Desktop Entry]\n");
    const QString untrusted = writeTestFile(tmp.filePath("invoice.desktop"), "[Desktop Entry]\n");
};

// Only a desktop entry is launched. A script and a program file go through "open" even with the
// executable bit set, and none of the three raises the question.
TEST_F(LauncherTest, ATrustedEntryStartsAtOnceExecutablesAndOtherFilesAreOpenedByType) {
    const QString script = writeTestFile(tmp.filePath("run.sh"), "#!/bin/sh\ntouch PWNED\n");
    // The literal is split because E is a hexadecimal digit: written in one piece, the escape
    // would read on and take \x7fE as a single character.
    const QString appImage = writeTestFile(tmp.filePath("Tool.AppImage"), "\x7f"
                                                                          "ELF");
    // Without the executable bit the test would not show that executables are opened by type and
    // not run.
    for (const QString& exe : {script, appImage})
        QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
    actions.open(trusted);
    actions.open(script);
    actions.open(appImage);
    EXPECT_EQ(workspace.calls,
              QStringList({"launch " + trusted, "open " + script, "open " + appImage}));
    EXPECT_EQ(left, 3);
    EXPECT_EQ(question(), nullptr);
}

// Opening the entry must do nothing but ask: no call and no leave until the user answers.
TEST_F(LauncherTest, AnUntrustedEntryAsksWithItsFileNameAndCommandAndCancelIsTheDefault) {
    actions.open(untrusted);
    LauncherDialog* asked = question();
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(workspace.calls.isEmpty()) << "nothing started before the answer";
    EXPECT_EQ(left, 0);
    EXPECT_EQ(asked->windowTitle(), "Untrusted Desktop File");
    QStringList texts;
    for (const QLabel* l : asked->findChildren<QLabel*>()) {
        // Rich text is ruled out for every label, but only labels set explicitly to plain text are
        // collected. A label left on Qt's automatic detection would therefore make the search
        // below fail, since it could render the name's tags.
        EXPECT_NE(l->textFormat(), Qt::RichText);
        if (l->textFormat() == Qt::PlainText)
            texts << l->text();
    }
    for (const QString& shown :
         {QStringLiteral("“invoice.desktop” is not trusted"), untrusted,
          QStringLiteral("Invoice <b>PDF</b>"), QStringLiteral("sh -c 'touch ~/PWNED'")})
        EXPECT_TRUE(texts.contains(shown)) << shown.toStdString();
    QPushButton* cancel = button(*asked, "Cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isDefault());
    EXPECT_FALSE(button(*asked, "Trust and Launch")->isDefault());

    // The key goes to the dialog itself and not to a button, so it is the default button that
    // answers.
    QTest::keyClick(asked, Qt::Key_Return);
    EXPECT_FALSE(asked->isVisible());
    EXPECT_TRUE(workspace.calls.isEmpty()) << "Return cancels: nothing is trusted or started";
    EXPECT_EQ(left, 0);
}

// The first round has no error and the second a failing mark. Both must log the mark before the
// launch, and only the failure is told in the toast.
TEST_F(LauncherTest, TrustAndLaunchMarksTheEntryThenStartsItEvenWhenTheMarkFails) {
    for (const QString& error : {QString(), QStringLiteral("could not make it executable: "
                                                           "Read-only file system")}) {
        // Both rounds share one workspace, so the first round's calls have to go before the second
        // is compared.
        workspace.calls.clear();
        workspace.trustError = error;
        actions.open(untrusted);
        ASSERT_NE(question(), nullptr);
        button(*question(), "Trust and Launch")->click();
        EXPECT_EQ(question(), nullptr);
        EXPECT_EQ(workspace.calls, QStringList({"trust " + untrusted, "launch " + untrusted}));
        if (!error.isEmpty()) {
            EXPECT_EQ(actions.toast().text(), "“invoice.desktop” was started, but " + error + ".");
        }
    }
}

// Here the entry is treated as a document: its path is handed to the chosen application, its own
// command doesn't run, and so no question is asked.
TEST_F(LauncherTest, OpenWithHandsTheEntryFileToTheChosenApplication) {
    // The first application in the list counts as the default, hence the title "Editor (default)"
    // even with a single one.
    workspace.apps[untrusted] = {{"editor.desktop", "Editor", {}}};
    const auto menu = actions.menu(untrusted, false, true, nullptr);
    QAction* openWith = item(*menu, "Open With");
    ASSERT_TRUE(openWith && openWith->menu());
    choose(*openWith->menu(), "Editor (default)");
    EXPECT_EQ(workspace.calls, QStringList{"openWith editor.desktop " + untrusted});
    EXPECT_EQ(question(), nullptr);
}

// The untrusted entry in the middle doesn't hold up the rest: the file is opened and the trusted
// entry launched while its question is still showing.
TEST_F(LauncherTest, OpenOnSeveralItemsAsksForEachUntrustedEntry) {
    choose(*actions.menu(QStringList{file, untrusted, trusted}, {}, {}, nullptr), "Open 3 Items");
    EXPECT_EQ(workspace.calls, QStringList({"open " + file, "launch " + trusted}));
    EXPECT_NE(question(), nullptr);
}

// The first application gets the "(default)" suffix and a group of its own, the others follow in
// the given order, and the chooser comes last.
TEST_F(FileActionsTest, OpenWithListsTheDefaultFirstAndOpensWithTheChosenOne) {
    workspace.apps[file] = {
        {"viewer.desktop", "Viewer", {}}, {"a.desktop", "A", {}}, {"b.desktop", "B", {}}};
    const auto menu = actions.menu(file, false, true, nullptr);
    QAction* openWith = item(*menu, "Open With");
    ASSERT_TRUE(openWith && openWith->menu());
    EXPECT_EQ(outline(*openWith->menu()),
              QStringList({"Viewer (default)", "-", "A", "B", "-", "Other Application…"}));
    choose(*openWith->menu(), "B");
    EXPECT_EQ(workspace.calls, QStringList{"openWith b.desktop " + file});
    EXPECT_EQ(left, 1);
}

TEST_F(FileActionsTest, KeepInDockAppendsToTheStore) {
    const auto menu = actions.menu(file, false, false, nullptr);
    choose(*menu, "Keep in Dock");
    EXPECT_EQ(store.paths(), QStringList{file});
}

// Both hooks are needed: isOpenInFinder decides whether Close is listed, and closeInFinder
// receives the path when it is chosen.
TEST_F(FileActionsTest, CloseIsOfferedOnlyForAFolderTheFileManagerShows) {
    QStringList closed;
    actions.isOpenInFinder = [this](const QString& p) { return p == folder; };
    actions.closeInFinder = [&closed](const QString& p) { closed << p; };
    const auto open = actions.menu(folder, true, true, nullptr);
    // Only the first two titles are compared, so items further down can change without breaking
    // this test.
    EXPECT_EQ(outline(*open).mid(0, 2), QStringList({"Open in Files", "Close"}));
    choose(*open, "Close");
    EXPECT_EQ(closed, QStringList{folder});
    const auto other = actions.menu(tmp.filePath("Report 2024.pdf"), true, true, nullptr);
    EXPECT_FALSE(outline(*other).contains("Close"));
}

// Several paths are joined with a newline and no newline after the last.
TEST_F(FileActionsTest, CopyPathAndCopyPathsPutPlainText) {
    choose(*actions.menu(file, false, true, nullptr), "Copy Path");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->text(), file);
    EXPECT_FALSE(data->hasUrls()) << "plain text only";
    choose(*actions.menu(QStringList{file, folder}, {}, {}, nullptr), "Copy Paths");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), file + "\n" + folder);
}

// A loop that revealed one path at a time would log two calls here and fail.
TEST_F(FileActionsTest, ShowInTheFileManagerRevealsAllInOneCall) {
    choose(*actions.menu(QStringList{file, folder}, {}, {}, nullptr), "Show in Files");
    EXPECT_EQ(workspace.calls, QStringList{"reveal " + file + " " + folder});
    EXPECT_EQ(left, 1);
}

// Each case lists what is installed and the exact menu expected. Email needs both the xdg-email
// program and a mailto handler, so the second case, with the program alone, offers nothing more
// than the first. The last case shows that applications come in a group before the services, and
// that an item can carry a fixed title instead of the installed application's own name.
TEST_F(FileActionsTest, ShareOffersInstalledTargetsAndServicesOnly) {
    const struct {
        std::map<QString, Workspace::App> installed;
        QStringList programs;
        bool mailHandler;
        QStringList expected;
    } cases[] = {
        {{}, {}, false, {"-", "Copy File"}},
        {{}, {"xdg-email"}, false, {"-", "Copy File"}},
        {{},
         {"xdg-email", "bluetooth-sendto"},
         true,
         {"Email", "Send via Bluetooth", "-", "Copy File"}},
        {{{"com.rtosta.zapzap", {"com.rtosta.zapzap.desktop", "ZapZap", {}}},
          {"com.mervane.pellum", {"com.mervane.pellum.desktop", "Pellum", {}}}},
         {"bluetooth-sendto"},
         false,
         {"WhatsApp", "Pellum", "-", "Send via Bluetooth", "-", "Copy File"}},
    };
    for (const auto& c : cases) {
        workspace.installed = c.installed;
        workspace.programs = c.programs;
        // Removes the handler set by an earlier case; otherwise Email would appear in the last one
        // as well.
        workspace.handlers.clear();
        if (c.mailHandler)
            workspace.handlers["mailto"] = {"mail.desktop", "Mail", {}};
        // The menu is made without a parent, so nothing in Qt would delete it and the test takes
        // ownership.
        const std::unique_ptr<QMenu> share(actions.shareMenu({file}, nullptr));
        EXPECT_EQ(outline(*share), c.expected);
    }
    const std::unique_ptr<QMenu> two(actions.shareMenu({file, folder}, nullptr));
    EXPECT_EQ(outline(*two).last(), "Copy 2 Files");
}

// A mailto link is used only for the subject; the files travel by clipboard, and the toast tells
// the user to paste them. Two files give the subject "2 files", a single one gives its name, with
// spaces encoded as %20.
TEST_F(FileActionsTest, SharingToMailCopiesTheFilesAndStartsANewMessage) {
    workspace.installed["outlook-for-linux"] = {"outlook-for-linux.desktop", "Outlook", {}};
    const std::unique_ptr<QMenu> share(actions.shareMenu({file, folder}, nullptr));
    choose(*share, "Outlook");
    EXPECT_EQ(workspace.calls,
              QStringList{"openWith outlook-for-linux.desktop mailto:?subject=2%20files"});
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->urls().size(), 2);
    // The clipboard must also hold the format that GNOME's file manager uses for copied files,
    // next to the plain URL list.
    EXPECT_TRUE(data->hasFormat("x-special/gnome-copied-files"));
    EXPECT_EQ(actions.toast().text(),
              "File copied - click in the new email and press Ctrl+V to attach it");
    EXPECT_EQ(left, 1);

    workspace.calls.clear();
    const std::unique_ptr<QMenu> one(actions.shareMenu({file}, nullptr));
    choose(*one, "Outlook");
    EXPECT_EQ(workspace.calls, QStringList{"openWith outlook-for-linux.desktop "
                                           "mailto:?subject=Report%202024.pdf"});
}

// The chat is launched without arguments and relies on the clipboard and the toast, while the mail
// service gets one --attach per file and needs no paste.
TEST_F(FileActionsTest, SharingToAChatLaunchesItAndServicesGetTheFilesAsArguments) {
    workspace.installed["net.whatsapp.WhatsApp"] = {"net.whatsapp.WhatsApp.desktop", "WA", {}};
    workspace.programs = {"xdg-email"};
    workspace.handlers["mailto"] = {"mail.desktop", "Mail", {}};
    const std::unique_ptr<QMenu> share(actions.shareMenu({file, folder}, nullptr));
    choose(*share, "WhatsApp");
    choose(*share, "Email");
    EXPECT_EQ(workspace.calls,
              QStringList({"launch net.whatsapp.WhatsApp.desktop",
                           "run xdg-email --attach " + file + " --attach " + folder}));
    EXPECT_EQ(actions.toast().text(), "File copied - choose a chat in WhatsApp and press Ctrl+V");
}

// The menu keeps its basic items so that it still opens, but all of them are disabled; Share, tags
// and Open With are left out.
TEST_F(FileActionsTest, AGoneFileHasNoShareOrTagsAndItsItemsAreDisabled) {
    const auto menu = actions.menu(tmp.filePath("gone.txt"), false, false, nullptr);
    EXPECT_EQ(outline(*menu),
              QStringList({"Open", "Show in Enclosing Folder", "Copy Path", "-", "Keep in Dock"}));
    for (const QAction* a : menu->actions())
        EXPECT_TRUE(a->isSeparator() || !a->isEnabled()) << a->text().toStdString();
}

// The item is there once the quickLook hook is set. Folders are dropped from the paths, so folder
// and file give just the file, with start index 0. The index counts within the list that is passed
// on: the third of three files gives 2.
TEST_F(FileActionsTest, QuickLookItemsAppearOnceQuickLookExists) {
    QStringList shown;
    int start = -1;
    actions.quickLook = [&](const QStringList& paths, int from) {
        shown = paths;
        start = from;
    };
    choose(*actions.menu(QStringList{folder, file}, {}, {}, nullptr), "Quick Look (full screen)");
    EXPECT_EQ(shown, QStringList{file});
    EXPECT_EQ(start, 0);
    // Opened on the third of a selection: the viewer starts there and pages through them all.
    const QString second = writeTestFile(tmp.filePath("second.txt"), "2");
    const QString third = writeTestFile(tmp.filePath("third.txt"), "3");
    choose(*actions.menu(QStringList{file, second, third}, {}, third, nullptr),
           "Quick Look (full screen)");
    EXPECT_EQ(shown, QStringList({file, second, third}));
    EXPECT_EQ(start, 2);
}

// The "Other Application…" list, when it shows.
OpenWithDialog* chooser() {
    return showing<OpenWithDialog>();
}

// A type no application opens: Open and the menu's Open With both offer every application,
// and the choice can be kept as the type's default; nothing is silently dropped.
TEST_F(FileActionsTest, ATypeWithoutAnApplicationOffersEveryApplication) {
    const QString zip = writeTestFile(tmp.filePath("photos_2024.zip"), "PK");
    // Makes the workspace refuse this path, which is what leads open() to the chooser instead of a
    // logged "open".
    workspace.unopenable << zip;
    workspace.everyApp = {{"archiver.desktop", "Archiver", {}}, {"editor.desktop", "Editor", {}}};
    actions.open(zip);
    EXPECT_EQ(left, 0) << "the panels stay while the user chooses";
    OpenWithDialog* d = chooser();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->list().count(), 2);
    EXPECT_EQ(d->list().item(0)->text(), "Archiver");
    d->list().setCurrentRow(0);
    d->remember().setChecked(true);
    d->openButton().click();
    // The default is stored before the file is opened, and the leave is counted only after the
    // choice.
    EXPECT_EQ(workspace.calls, QStringList({"setDefault archiver.desktop " + zip,
                                            "openWith archiver.desktop " + zip}));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(chooser(), nullptr);

    const auto menu = actions.menu(zip, false, true, nullptr);
    QAction* openWith = item(*menu, "Open With");
    ASSERT_TRUE(openWith && openWith->menu());
    // With no application for the type there are no groups, so the submenu has no separators
    // either.
    EXPECT_EQ(outline(*openWith->menu()), QStringList{"Other Application…"});
    choose(*openWith->menu(), "Other Application…");
    ASSERT_NE(chooser(), nullptr);
    // The box isn't ticked this time, and the tick from the first choice must not carry over, so
    // no setDefault may follow.
    chooser()->list().setCurrentRow(1);
    chooser()->openButton().click();
    EXPECT_EQ(workspace.calls.last(), "openWith editor.desktop " + zip) << "not kept unless asked";
    EXPECT_FALSE(workspace.calls.contains("setDefault editor.desktop " + zip));
}

// Without a file manager, opening or revealing a folder says so and the panels stay.
TEST_F(FileActionsTest, WithoutAFileManagerFoldersSaySoAndThePanelsStay) {
    workspace.unopenable << folder;
    workspace.revealShows = false;
    // With no file manager name to show, the item's title falls back from "Open in Files" to "Open
    // in File Manager".
    workspace.fileManager.clear();
    choose(*actions.menu(folder, true, true, nullptr), "Open in File Manager");
    EXPECT_EQ(actions.toast().text(), "No file manager is set up to open folders");
    EXPECT_TRUE(actions.toast().isVisible());
    EXPECT_FALSE(workspace.calls.contains("open " + folder));
    // Hidden by hand, so that the visibility check below can only pass if the second action shows
    // the toast again.
    actions.toast().hide();
    choose(*actions.menu(file, false, true, nullptr), "Show in Enclosing Folder");
    EXPECT_EQ(actions.toast().text(), "No file manager is set up to open folders");
    EXPECT_TRUE(actions.toast().isVisible());
    EXPECT_EQ(left, 0);
    workspace.revealShows = true;
    choose(*actions.menu(file, false, true, nullptr), "Show in Enclosing Folder");
    EXPECT_EQ(left, 1) << "the panels go once the file manager shows the file";
}

} // namespace

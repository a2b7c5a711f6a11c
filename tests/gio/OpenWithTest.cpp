/*
 * Exercises opening, sharing and launching files through GioWorkspace and FileActions against a
 * private set of installed applications. The tests start applications whose command lines are
 * recorded under a label, then compare the recorded arguments with those passed in. Work that the
 * workspace puts on the manual queue waits for drain(), so a test can look at the state before and
 * after it. Several tests also plant commands that would create a file called "pwned" and check
 * that it never appears.
 */
#include "PrivateApps.h"

#include "ManualClock.h"
#include "ManualQueue.h"
#include "TestFiles.h"
#include "actions/FileActions.h"
#include "actions/LauncherDialog.h"
#include "actions/ShareTargets.h"
#include "model/FolderStore.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/linux/GioWorkspace.h"
#include "tags/Tags.h"
#include "tags/Toast.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Defined outside the tests and dereferenced here without a null check, so it must be set before
// any of them runs.
extern PrivateApps* privateApps;

namespace {

// Members are built in declaration order and several take references to earlier ones: workspace
// needs clock and queue, store needs defaults and bookmarkQueue, and actions needs nearly all of
// them. Keep that order when adding a member; destruction runs in reverse, so users go before what
// they use.
class OpenWithTest : public testing::Test {
protected:
    QString pdf(const QString& name) const {
        return writeTestFile(files.filePath(name), "%PDF-1.4\n");
    }

    QTemporaryDir files;
    ManualClock clock;
    ManualQueue queue;
    GioWorkspace workspace{clock, queue};
    NotificationCenter notes;
    Defaults defaults{&notes};
    ManualQueue bookmarkQueue;
    FolderStore store{defaults, clock, bookmarkQueue};
    Tags tags{defaults, notes, [] {}};
    Toast toast{clock};
    FileActions actions{{workspace, store, tags, clock, toast}};
};

TEST_F(OpenWithTest, TheDefaultComesFirstThenASeparatorAndAtMostFifteen) {
    const std::unique_ptr<QMenu> menu(actions.openWithMenu(pdf("a.pdf"), nullptr));
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (const QAction* a : menu->actions())
        titles << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // 18 entries are the default, a separator, 14 further applications (indexes 2 to 15), a
    // separator and the last item; the default plus 14 makes the fifteen. An assertion, because
    // the lines below index into the list.
    ASSERT_EQ(titles.size(), 18) << titles.join(", ").toStdString();
    EXPECT_EQ(titles[0], "Test Viewer (default)");
    EXPECT_EQ(titles[1], "-");
    EXPECT_EQ(titles.mid(16), QStringList({"-", "Other Application…"}));
    EXPECT_EQ(titles.count("-"), 2);
    EXPECT_EQ(titles.count("Test Viewer"), 0) << "the default is not listed twice";
}

TEST_F(OpenWithTest, NoApplicationLeavesOtherApplicationWithEveryApplication) {
    // The unknown extension and the control bytes keep both name and content from suggesting a
    // type that has an application.
    const QString odd = writeTestFile(files.filePath("x.unknownext"), QByteArray(16, '\1'));
    EXPECT_FALSE(workspace.hasApplicationFor(odd));
    EXPECT_TRUE(workspace.hasApplicationFor(pdf("a.pdf")));
    const std::unique_ptr<QMenu> menu(actions.openWithMenu(odd, nullptr));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), "Other Application…");
    const std::vector<Workspace::App> all = workspace.allApps();
    EXPECT_GE(all.size(), 15u) << "every installed application, not only those for a type";
    // Compares neighbours only, which is enough to prove the whole list sorted; equal names are
    // allowed.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LE(QString::localeAwareCompare(all[i - 1].name, all[i].name), 0);
}

// The choice kept as the default for the type, written off the main thread (the queue), in
// the private desktop's mimeapps.list.
TEST_F(OpenWithTest, AChosenApplicationBecomesTheTypesDefault) {
    const QString odd = writeTestFile(files.filePath("kept.unknownext"), QByteArray(16, '\1'));
    // A starting text that is neither empty nor a real error tells "no callback yet" apart from
    // success, which is an empty string.
    QString error = QStringLiteral("not answered");
    workspace.setDefaultApp(QStringLiteral("test-app-03.desktop"), odd,
                            [&error](const QString& e) { error = e; });
    EXPECT_EQ(error, "not answered") << "answered on the main thread once the queue ran";
    queue.drain();
    EXPECT_EQ(error, QString());
    ASSERT_TRUE(workspace.defaultApp(odd));
    EXPECT_EQ(workspace.defaultApp(odd)->id, "test-app-03.desktop");
    EXPECT_TRUE(workspace.hasApplicationFor(odd));
}

TEST_F(OpenWithTest, AwkwardNamesReachTheApplicationIntactWithoutAShell) {
    const QStringList paths{pdf("two words.pdf"),      pdf("it's \"quoted\".pdf"),
                            pdf("$(touch pwned).pdf"), pdf("-rf.pdf"),
                            pdf("line\nbreak.pdf"),    pdf("`id`;&|.pdf")};
    workspace.openWith(QStringLiteral("test-app-07.desktop"), paths);
    EXPECT_EQ(privateApps->recorded("app7"), paths);
    // A shell would expand the name and create the file in its working directory, so both the
    // files' folder and the test's own directory are checked.
    EXPECT_FALSE(QFile::exists(files.filePath("pwned")));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("pwned")));
}

TEST_F(OpenWithTest, ServicesGetTheirArgumentsIntact) {
    const QStringList args{"--attach", "-n", "$(touch pwned)", "a b", "it's", "x\ny", "*"};
    // "service" goes in front as the label the recorder files the call under, so only the
    // arguments after it are expected back.
    workspace.run(privateApps->dir() + "/bin/record", QStringList{"service"} + args);
    EXPECT_EQ(privateApps->recorded("service"), args);
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("pwned")));
}

TEST_F(OpenWithTest, ShareTargetsAreFoundByTheirLinuxIdsAndMailGetsTheSubject) {
    const std::vector<ShareTargets::Found> found = ShareTargets::installed(workspace);
    ASSERT_EQ(found.size(), 1u) << "only the WhatsApp client is installed";
    EXPECT_EQ(found[0].target.title, "WhatsApp");
    EXPECT_EQ(found[0].app.id, "com.rtosta.zapzap.desktop");
    const std::optional<Workspace::App> mail = workspace.schemeHandler("mailto");
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->id, "test-mail.desktop");

    // Taken by position, so this depends on the order of the target table. It is paired with the
    // mail handler by hand because its own client is not among the installed ones found above.
    const ShareTargets::Target outlook = ShareTargets::targets()[1];
    actions.send({pdf("Q3 & Q4 report.pdf")}, {outlook, *mail});
    // The ampersand must arrive as %26: left bare, it would end the subject and begin another
    // mailto field.
    EXPECT_EQ(privateApps->recorded("mail"),
              QStringList{"mailto:?subject=Q3%20%26%20Q4%20report.pdf"});
    actions.send({pdf("a.pdf")}, found[0]);
    // No arguments are expected here, so the file's path is not handed to the chat client on its
    // command line.
    EXPECT_EQ(privateApps->recorded("chat"), QStringList{});
}

TEST_F(OpenWithTest, AnOpenedEntryOrScriptGoesToTheApplicationForItsTypeAndNeverRuns) {
    const QByteArray pwned = QFile::encodeName(files.filePath("pwned"));
    const QString entry =
        writeTestLauncher(files.filePath("invoice.desktop"), "touch " + pwned, true);
    const QString script =
        writeTestFile(files.filePath("run.sh"), "#!/bin/sh\ntouch '" + pwned + "'\n");
    // With the execute bit set the script could really run, so its not running cannot be put down
    // to missing permission.
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    workspace.open(entry);
    EXPECT_EQ(privateApps->recorded("editor"), QStringList{entry});
    actions.open(script);
    EXPECT_EQ(privateApps->recorded("scripts"), QStringList{script});
    EXPECT_FALSE(QFile::exists(files.filePath("pwned")));
}

TEST_F(OpenWithTest, AnInstalledEntryStartsAtOnceADownloadedOneOnlyOnceTrusted) {
    const QString record = privateApps->dir() + "/bin/record ";
    QDir().mkpath(privateApps->dir() + "/home-share/applications");
    const QString installed =
        writeTestLauncher(privateApps->dir() + "/home-share/applications/tool.desktop",
                          QFile::encodeName(record + "installed"), false);
    const QString downloaded = writeTestLauncher(files.filePath("invoice.desktop"),
                                                 QFile::encodeName(record + "downloaded"), false);
    // Opening returns no dialog, so it is looked up among the visible top-level widgets. The cast
    // on the null gives both returns the same type, which the lambda's deduced return type
    // requires.
    const auto question = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<LauncherDialog*>(w); d && d->isVisible())
                return d;
        return static_cast<LauncherDialog*>(nullptr);
    };
    actions.open(installed);
    queue.drain();
    EXPECT_EQ(privateApps->recorded("installed"), QStringList{});
    // Checked before the second launcher is opened, so a dialog found later can only belong to
    // that one.
    EXPECT_EQ(question(), nullptr);

    actions.open(downloaded);
    queue.drain();
    LauncherDialog* asked = question();
    ASSERT_NE(asked, nullptr);
    // The button is matched by its full text, including the & that marks its mnemonic; a changed
    // label would leave nothing clicked.
    for (QPushButton* b : asked->findChildren<QPushButton*>())
        if (b->text() == "&Trust and Launch")
            b->click();
    queue.drain();
    EXPECT_EQ(privateApps->recorded("downloaded"), QStringList{});
    // Accepting also leaves the owner's execute bit set on the launcher file itself.
    EXPECT_TRUE(QFile::permissions(downloaded) & QFile::ExeOwner);
}

} // namespace

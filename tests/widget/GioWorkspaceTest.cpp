/*
 * Checks GioWorkspace against real files in a temporary directory: what it says of a path (name,
 * kind, icon, applications) and how it treats desktop entries. Plain questions are answered within
 * the call, while inspecting or trusting a launcher answers through a callback once the test
 * drains the hand-driven queue. Each test gets a fresh workspace and directory.
 */
#include "platform/linux/GioWorkspace.h"
#include "Fifo.h"
#include "ManualClock.h"
#include "ManualQueue.h"
#include "ScopedEnv.h"
#include "TestFiles.h"
#include "platform/LocalPath.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The workspace is built from the clock and the queue, so both must stay declared above it.
struct GioWorkspaceTest : testing::Test {
    ManualClock clock;
    ManualQueue queue;
    GioWorkspace workspace{clock, queue};
    QTemporaryDir tmp;

    QString file(const QString& name, const QByteArray& content) const {
        return writeTestFile(tmp.filePath(name), content);
    }
};

TEST_F(GioWorkspaceTest, NamesAreReadableEvenWhenNotUtf8) {
    // In Latin-1 the byte e9 is é, but followed by a dot it is not valid UTF-8. The file is made
    // through ::open because the name has to reach the disk as these raw bytes.
    const QByteArray latin1 = QFile::encodeName(tmp.path()) + "/caf\xe9.txt";
    const int fd = ::open(latin1.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The bad byte must show as U+FFFD (ef bf bd). Résumé.pdf is not created here, so its name has
    // to come from the path alone, and "/" has no last component to show.
    const struct {
        QString path;
        QString shown;
    } cases[] = {
        {LocalPath::fromBytes(latin1), QString::fromUtf8("caf\xef\xbf\xbd.txt")},
        {tmp.filePath("Résumé.pdf"), "Résumé.pdf"},
        {"/", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(workspace.displayName(c.path), c.shown) << c.path.toStdString();
}

TEST_F(GioWorkspaceTest, TheKindIsTheTypesDescriptionFromContentOrName) {
    // Without an extension, the %PDF- header is the one clue to this file's kind.
    const QString pdf = file("report", "%PDF-1.4\n");
    const QString text = file("notes.txt", "hello\n");
    EXPECT_EQ(workspace.kind(pdf), "PDF document");
    EXPECT_EQ(workspace.kind(text), "plain text document");
    EXPECT_EQ(workspace.kind(tmp.path()), "folder");
}

TEST_F(GioWorkspaceTest, TheDefaultApplicationComesFirstAndEachOnce) {
    const QString text = file("notes.txt", "hello\n");
    const std::vector<Workspace::App> apps = workspace.appsFor(text);
    // A machine may have no application for text; then just the check for duplicates below
    // applies.
    if (const auto first = workspace.defaultApp(text)) {
        ASSERT_FALSE(apps.empty());
        EXPECT_EQ(apps.front().id, first->id);
    }
    QStringList ids;
    for (const auto& app : apps)
        ids << app.id;
    // removeDuplicates returns how many entries it dropped, so 0 means that no id was listed
    // twice.
    EXPECT_EQ(ids.removeDuplicates(), 0);
}

TEST_F(GioWorkspaceTest, ADesktopEntryShowsItsOwnNameAndIconOnlyFromAnApplicationsFolder) {
    // An icon given by its file, so that no icon theme is needed.
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(Qt::red);
    const QString png = tmp.filePath("editor.png");
    ASSERT_TRUE(square.save(png));
    const QByteArray text =
        "[Desktop Entry]\nType=Application\nName=Text Editor\nExec=true\nIcon=" + png.toUtf8() +
        "\n";
    // With XDG_DATA_HOME set here, data/applications in the temporary directory counts as the
    // user's applications folder.
    const ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(tmp.filePath("data")));
    QDir().mkpath(tmp.filePath("data/applications"));
    const QString installed = file("data/applications/editor.desktop", text);
    const QString downloaded = file("invoice.desktop", text);
    const QString linked = tmp.filePath("data/applications/invoice.desktop");
    // The link lies in the applications folder but its target does not. It must be treated like
    // the target, or a link would be enough to give a downloaded entry its own name and icon.
    ASSERT_TRUE(QFile::link(downloaded, linked));
    const struct {
        QString path;
        QString name;
        bool ownIcon;
    } cases[] = {
        {installed, "Text Editor", true},
        // Elsewhere the name and icon are only what its author claims.
        {downloaded, "invoice.desktop", false},
        {linked, "invoice.desktop", false},
        // Not an entry: its file name.
        {file("data/applications/broken.desktop", "not an entry"), "broken.desktop", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(workspace.displayName(c.path), c.name) << c.path.toStdString();
        const QImage icon = workspace.icon(c.path, true).pixmap(16, 16).toImage();
        // Pure red in the middle of the 16 × 16 picture can be told from a stock icon, so the
        // other cases need not say which icon they get instead.
        EXPECT_EQ(icon.pixelColor(8, 8) == QColor(Qt::red), c.ownIcon) << c.path.toStdString();
    }
}

TEST_F(GioWorkspaceTest, AnEntryIsReadOffTheMainThreadAndTrustingItMakesItExecutable) {
    const QString entry = file("invoice.desktop", "[Desktop Entry]\nType=Application\n"
                                                  "Name=Invoice\nName[xx]=Rechnung\n"
                                                  "Exec=touch PWNED\n");
    // Mode 0644 has no execute bit, so the entry starts out untrusted.
    QFile::setPermissions(entry, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                     QFile::ReadOther);
    std::optional<Workspace::Launcher> seen;
    workspace.inspectLauncher(entry, [&seen](const Workspace::Launcher& l) { seen = l; });
    EXPECT_FALSE(seen) << "answered from the queue";
    queue.drain();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->path, entry);
    EXPECT_EQ(seen->name, "Invoice");
    EXPECT_EQ(seen->command, "touch PWNED");
    EXPECT_FALSE(seen->trusted);

    // An optional tells "no answer yet" from the empty string, which means success.
    std::optional<QString> error;
    workspace.trustLauncher(entry, [&error](const QString& e) { error = e; });
    queue.drain();
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "");
    // Execute follows read for owner, group and others: 0644 becomes 0755.
    EXPECT_EQ(QFile::permissions(entry) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther),
              QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)
        << "executable wherever it is readable";
    // seen still holds the first answer, with trusted false, so the check below fails if no new
    // answer arrives.
    workspace.inspectLauncher(entry, [&seen](const Workspace::Launcher& l) { seen = l; });
    queue.drain();
    EXPECT_TRUE(seen->trusted);

    workspace.trustLauncher(tmp.filePath("gone.desktop"),
                            [&error](const QString& e) { error = e; });
    queue.drain();
    EXPECT_EQ(*error, "could not make it executable: No such file or directory");
}

TEST_F(GioWorkspaceTest, AFifoNamedLikeADesktopEntryIsNotWaitedOn) {
    const Fifo fifo(tmp.filePath("pipe.desktop"));
    ASSERT_TRUE(fifo.made());
    QString name;
    // Opening a FIFO for reading blocks until a writer comes, so a lookup that opened any path
    // ending in .desktop to find its Name would hang here.
    EXPECT_TRUE(fifo.returnsUnaided([&] { name = workspace.displayName(fifo.path()); }));
    EXPECT_EQ(name, "pipe.desktop");
}

} // namespace

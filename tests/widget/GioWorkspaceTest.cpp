#include "platform/linux/GioWorkspace.h"
#include "Fifo.h"
#include "ManualClock.h"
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

struct GioWorkspaceTest : testing::Test {
    ManualClock clock;
    GioWorkspace workspace{clock};
    QTemporaryDir tmp;

    QString file(const QString& name, const QByteArray& content) const {
        return writeTestFile(tmp.filePath(name), content);
    }
};

TEST_F(GioWorkspaceTest, NamesAreReadableEvenWhenNotUtf8) {
    const QByteArray latin1 = QFile::encodeName(tmp.path()) + "/caf\xe9.txt";
    const int fd = ::open(latin1.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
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
    const QString pdf = file("report", "%PDF-1.4\n");
    const QString text = file("notes.txt", "hello\n");
    EXPECT_EQ(workspace.kind(pdf), "PDF document");
    EXPECT_EQ(workspace.kind(text), "plain text document");
    EXPECT_EQ(workspace.kind(tmp.path()), "folder");
}

TEST_F(GioWorkspaceTest, TheDefaultApplicationComesFirstAndEachOnce) {
    const QString text = file("notes.txt", "hello\n");
    const std::vector<Workspace::App> apps = workspace.appsFor(text);
    if (const auto first = workspace.defaultApp(text)) {
        ASSERT_FALSE(apps.empty());
        EXPECT_EQ(apps.front().id, first->id);
    }
    QStringList ids;
    for (const auto& app : apps)
        ids << app.id;
    EXPECT_EQ(ids.removeDuplicates(), 0);
}

TEST_F(GioWorkspaceTest, ADesktopEntryIsAnApplicationWithItsOwnNameAndIcon) {
    // An icon given by its file, so that no icon theme is needed.
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(Qt::red);
    const QString png = tmp.filePath("editor.png");
    ASSERT_TRUE(square.save(png));
    const QString entry = file("editor.desktop", "[Desktop Entry]\nType=Application\n"
                                                 "Name=Text Editor\nExec=true\nIcon=" +
                                                     png.toUtf8() + "\n");
    EXPECT_EQ(workspace.displayName(entry), "Text Editor");
    const QImage icon = workspace.icon(entry, true).pixmap(16, 16).toImage();
    EXPECT_EQ(icon.pixelColor(8, 8), QColor(Qt::red));
    // Not an entry: its file name.
    const QString broken = file("broken.desktop", "not an entry");
    EXPECT_EQ(workspace.displayName(broken), "broken.desktop");
}

TEST_F(GioWorkspaceTest, AFifoNamedLikeADesktopEntryIsNotWaitedOn) {
    const Fifo fifo(tmp.filePath("pipe.desktop"));
    ASSERT_TRUE(fifo.made());
    QString name;
    EXPECT_TRUE(fifo.returnsUnaided([&] { name = workspace.displayName(fifo.path()); }));
    EXPECT_EQ(name, "pipe.desktop");
}

} // namespace

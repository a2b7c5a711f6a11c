/*
 * Checks how a custom icon is found for a folder or an application bundle. The first two tests
 * hand text straight to the parsers and expect a theme name, an absolute path or nothing. The
 * CustomIconFiles tests build small trees in a temporary directory with picture() and text(), then
 * ask folder() or bundle() for the finished icon, which carries either a decoded image or a theme
 * name.
 */
#include "platform/linux/CustomIcon.h"
#include "platform/LocalPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CustomIconTest, DirectoryFileIconKey) {
    struct Case {
        const char* what;
        QByteArray text;
        std::optional<QString> expected;
    };
    // A value without a slash stays a theme name, while a relative one with a slash is joined to
    // the folder: with "/f", "./cover.png" becomes "/f/cover.png". None of these pictures is
    // created, so parsing must not depend on them being there. The garbage case gives its length
    // because its first byte is zero and would otherwise end the string at once.
    const std::vector<Case> cases{
        {"theme name", "[Desktop Entry]\nIcon=folder-music\n", "folder-music"},
        {"absolute file", "[Desktop Entry]\nIcon=/pics/a.png\n", "/pics/a.png"},
        {"file beside it", "[Desktop Entry]\nIcon=./cover.png\n", "/f/cover.png"},
        {"file in a subfolder", "[Desktop Entry]\nIcon=art/cover.png\n", "/f/art/cover.png"},
        {"spaces around", "[Desktop Entry]\n  Icon = folder-red  \r\n", "folder-red"},
        {"after other keys", "[Desktop Entry]\nName=X\nIcon=folder-blue\n", "folder-blue"},
        {"localized key only", "[Desktop Entry]\nIcon[de]=ordner\n", std::nullopt},
        {"other group", "[Dolphin]\nIcon=folder-red\n", std::nullopt},
        {"no group", "Icon=folder-red\n", std::nullopt},
        {"empty value", "[Desktop Entry]\nIcon=\n", std::nullopt},
        {"no key", "[Desktop Entry]\nName=X\n", std::nullopt},
        {"garbage", QByteArray("\x00\xff[Desktop", 9), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomIcon::fromDirectoryFile(c.text, "/f"), c.expected) << c.what;
}

TEST(CustomIconTest, MetadataValues) {
    EXPECT_EQ(CustomIcon::fromMetadata("file:///home/u/My%20Pics/a.png"),
              QString("/home/u/My Pics/a.png"));
    EXPECT_EQ(CustomIcon::fromMetadata("/home/u/a.png"), QString("/home/u/a.png"));
    EXPECT_EQ(CustomIcon::fromMetadata("https://example.com/a.png"), std::nullopt);
    EXPECT_EQ(CustomIcon::fromMetadata(""), std::nullopt);
    // Found by fuzzing: a file URL whose path is relative named no file of the folder's.
    EXPECT_EQ(CustomIcon::fromMetadata("file:`//home/u/a.png"), std::nullopt);
    EXPECT_EQ(CustomIcon::fromMetadata("file://server/u/a.png"), std::nullopt);
    // %E9 is a single byte that is not valid UTF-8. The expected value goes through
    // LocalPath::fromBytes because an ordinary UTF-8 conversion would lose that byte, and the path
    // would then name another file.
    EXPECT_EQ(CustomIcon::fromMetadata("file:///home/u/caf%E9.png"),
              LocalPath::fromBytes("/home/u/caf\xe9.png"));
}

// Each test gets its own temporary directory, removed with the fixture. A failed ASSERT inside a
// helper ends only that helper, not the test that called it.
class CustomIconFiles : public testing::Test {
protected:
    QString path(const QString& rel) const { return tmp.filePath(rel); }
    void picture(const QString& rel, Qt::GlobalColor colour, int side = 16) {
        QDir().mkpath(QFileInfo(path(rel)).path());
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(colour);
        // The format is given by name because ".DirIcon" has no suffix from which QImage could
        // tell it.
        ASSERT_TRUE(image.save(path(rel), "PNG"));
    }
    void text(const QString& rel, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path(rel)).path());
        QFile f(path(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir tmp;
};

TEST_F(CustomIconFiles, AFoldersDirectoryFileNamesItsIcon) {
    picture("Music/cover.png", Qt::red);
    text("Music/.directory", "[Desktop Entry]\nIcon=./cover.png\n");
    const auto found = CustomIcon::folder(path("Music"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->image.pixelColor(8, 8), QColor(Qt::red));

    text("Themed/.directory", "[Desktop Entry]\nIcon=folder-music\n");
    ASSERT_TRUE(CustomIcon::folder(path("Themed")));
    EXPECT_EQ(CustomIcon::folder(path("Themed"))->themeName, "folder-music");

    QDir().mkpath(path("Plain"));
    EXPECT_FALSE(CustomIcon::folder(path("Plain")));
    // A picture that cannot be read is no icon.
    text("Broken/not.png", "not a picture");
    text("Broken/.directory", "[Desktop Entry]\nIcon=./not.png\n");
    EXPECT_FALSE(CustomIcon::folder(path("Broken")));
    EXPECT_FALSE(CustomIcon::folder(path("Missing")));
}

// A 1024 pixel square must come back as 256 by 256, a quarter of each side.
TEST_F(CustomIconFiles, BigPicturesAreCutDown) {
    picture("Big/cover.png", Qt::blue, 1024);
    text("Big/.directory", "[Desktop Entry]\nIcon=./cover.png\n");
    EXPECT_EQ(CustomIcon::folder(path("Big"))->image.size(), QSize(256, 256));
}

TEST_F(CustomIconFiles, AnApplicationBundlesOwnIcon) {
    // Both pictures are present and differ in colour, so a green pixel proves that .DirIcon goes
    // before icon.png.
    picture("Dir.app/.DirIcon", Qt::green);
    picture("Dir.app/icon.png", Qt::red);
    EXPECT_EQ(CustomIcon::bundle(path("Dir.app"))->image.pixelColor(1, 1), QColor(Qt::green));
    picture("Png.app/icon.png", Qt::red);
    EXPECT_EQ(CustomIcon::bundle(path("Png.app"))->image.pixelColor(1, 1), QColor(Qt::red));
    text("Named.app/.directory", "[Desktop Entry]\nIcon=accessories-calculator\n");
    EXPECT_EQ(CustomIcon::bundle(path("Named.app"))->themeName, "accessories-calculator");
    QDir().mkpath(path("Bare.app"));
    EXPECT_FALSE(CustomIcon::bundle(path("Bare.app")));
}

} // namespace

/*
 * Checks when FileIcons::chooseTheme replaces Qt's icon theme: with no name or only "hicolor" it
 * takes an installed full theme, otherwise it keeps the current one. The search path and theme
 * name belong to the whole process, so the fixture saves and restores them around each test.
 */
#include "platform/linux/FileIcons.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct FileIconsTest : testing::Test {
    // An index file in a folder named after the theme is enough for it to count as installed; no
    // icons are needed.
    FileIconsTest() {
        QDir(themes.path()).mkpath("Adwaita");
        QFile index(themes.filePath("Adwaita/index.theme"));
        EXPECT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Adwaita\nDirectories=\n");
    }
    ~FileIconsTest() override {
        QIcon::setThemeSearchPaths(savedPaths);
        QIcon::setThemeName(savedName);
    }

    // Read before a test body can change them.
    const QString savedName = QIcon::themeName();
    const QStringList savedPaths = QIcon::themeSearchPaths();
    QTemporaryDir themes;
    QTemporaryDir empty;
};

TEST_F(FileIconsTest, WithoutANamedThemeAnInstalledFullThemeIsUsed) {
    QIcon::setThemeSearchPaths({empty.path(), themes.path()});
    for (const QString start : {QString(), QStringLiteral("hicolor")}) {
        QIcon::setThemeName(start);
        FileIcons::chooseTheme();
        EXPECT_EQ(QIcon::themeName(), "Adwaita") << start.toStdString();
    }
}

// A named theme is kept even though its files aren't in the search path.
TEST_F(FileIconsTest, TheDesktopsThemeStaysAndNothingInstalledChangesNothing) {
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName("Papirus");
    FileIcons::chooseTheme();
    EXPECT_EQ(QIcon::themeName(), "Papirus");

    QIcon::setThemeSearchPaths({empty.path()});
    QIcon::setThemeName("hicolor");
    FileIcons::chooseTheme();
    EXPECT_EQ(QIcon::themeName(), "hicolor");
}

} // namespace

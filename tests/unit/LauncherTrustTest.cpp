/*
 * Decides which desktop entries may be started. LauncherTrust::facts() combines a path with a
 * given mark, and trusted() judges the result against the list from folders(); trustedByPlace()
 * answers from the location without a mark. The fixture builds a small folder tree and points the
 * XDG variables into it before each test body runs, so folders() finds these folders and not those
 * of the machine.
 */
#include "platform/LauncherTrust.h"
#include "ScopedEnv.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Mark = LauncherTrust::Mark;

// A home of its own: the XDG folders point into it, and the system's are left out.
class LauncherTrustTest : public testing::Test {
protected:
    QString dir(const QString& rel) const {
        QDir().mkpath(root.filePath(rel));
        return QDir(root.filePath(rel)).canonicalPath();
    }
    // Dropping the last path section leaves the parent folder, which has to exist before the
    // launcher can be written: "Downloads/exec.desktop" needs "Downloads".
    QString entry(const QString& rel, bool executable) const {
        QDir().mkpath(root.filePath(rel).section('/', 0, -2));
        return writeTestLauncher(root.filePath(rel), "true", executable);
    }

    // Must stay the first member: those below are initialised in declaration order and use it, and
    // it is destroyed after them.
    QTemporaryDir root;
    // Canonical paths, so that the comparison with folders() holds even if the temporary folder is
    // reached through a link.
    const QString apps = dir("data/applications");
    const QString sysApps = dir("sys/applications");
    const QString autostart = dir("config/autostart");
    const QString downloads = dir("Downloads");
    ScopedEnv home{"HOME", QFile::encodeName(root.path())};
    ScopedEnv data{"XDG_DATA_HOME", QFile::encodeName(root.filePath("data"))};
    // The relative item must be ignored: the expected lists below have nothing for it.
    ScopedEnv dataDirs{"XDG_DATA_DIRS", QFile::encodeName(root.filePath("sys")) + ":relative"};
    ScopedEnv config{"XDG_CONFIG_HOME", QFile::encodeName(root.filePath("config"))};
    // This folder is never created, so it must not appear in the list either.
    ScopedEnv configDirs{"XDG_CONFIG_DIRS", QFile::encodeName(root.filePath("nowhere"))};
};

TEST_F(LauncherTrustTest, TheFoldersAreTheApplicationsAndAutostartFoldersThatExist) {
    EXPECT_EQ(LauncherTrust::folders(), QStringList({apps, sysApps, autostart}));
    // Unset, the XDG defaults under the home folder.
    const ScopedEnv noData("XDG_DATA_HOME", {});
    const ScopedEnv noConfig("XDG_CONFIG_HOME", {});
    // The folders under data and config still exist, but with the variables unset they drop out of
    // the list and these two take their places.
    const QString defaultApps = dir(".local/share/applications");
    const QString defaultAutostart = dir(".config/autostart");
    EXPECT_EQ(LauncherTrust::folders(), QStringList({defaultApps, sysApps, defaultAutostart}));
}

TEST_F(LauncherTrustTest, AnEntryStartsOnlyFromTheDesktopsFoldersOrWhenExecutableAndTrusted) {
    const QString executable = entry("Downloads/exec.desktop", true);
    const QString plain = entry("Downloads/invoice.desktop", false);
    const QString installed = entry("data/applications/editor.desktop", false);
    const QString nested = entry("sys/applications/kde/editor.desktop", false);
    const QString login = entry("config/autostart/login.desktop", false);
    // Its path begins with the same characters as the applications folder but lies beside it, so a
    // bare comparison of string beginnings would wrongly accept it.
    const QString sibling = entry("data/applications-old/editor.desktop", false);
    // A link among the applications pointing at a download is the download; a link in the
    // downloads pointing at an installed entry is that entry.
    const QString linkIn = apps + "/invoice.desktop";
    ASSERT_TRUE(QFile::link(plain, linkIn));
    const QString linkOut = downloads + "/editor.desktop";
    ASSERT_TRUE(QFile::link(installed, linkOut));
    const QString dangling = downloads + "/gone.desktop";
    ASSERT_TRUE(QFile::link(root.filePath("nothing.desktop"), dangling));

    const struct {
        const char* what;
        QString path;
        // The mark is passed in, not read from the file, so one file can be judged under several
        // marks: the executable one appears below with three.
        Mark mark;
        bool trusted;
    } cases[] = {
        {"in the applications folder", installed, Mark::unmarked, true},
        {"in a subfolder of a system applications folder", nested, Mark::unavailable, true},
        {"in the autostart folder", login, Mark::unmarked, true},
        {"executable and marked trusted", executable, Mark::trusted, true},
        {"executable, no metadata kept", executable, Mark::unavailable, true},
        {"executable but not marked trusted", executable, Mark::unmarked, false},
        {"644 in Downloads", plain, Mark::unavailable, false},
        {"644 in Downloads, marked trusted", plain, Mark::trusted, false},
        {"beside the applications folder", sibling, Mark::unavailable, false},
        {"link in the applications folder to a download", linkIn, Mark::unavailable, false},
        {"link in the downloads to an installed entry", linkOut, Mark::unmarked, true},
        {"dangling link", dangling, Mark::unavailable, false},
    };
    const QStringList folders = LauncherTrust::folders();
    for (const auto& c : cases) {
        EXPECT_EQ(LauncherTrust::trusted(LauncherTrust::facts(c.path, c.mark), folders), c.trusted)
            << c.what;
        // Its own name and icon show only where the place alone trusts it.
        if (c.mark != Mark::trusted && c.path != executable) {
            EXPECT_EQ(LauncherTrust::trustedByPlace(c.path), c.trusted) << c.what;
        }
    }
    EXPECT_FALSE(LauncherTrust::trustedByPlace(executable)) << "its mark is not known yet";
}

TEST_F(LauncherTrustTest, ALauncherIsNamedAsADesktopEntry) {
    // The ending is compared without regard to case, and it must be the last one:
    // "tool.desktop.txt" is a text file.
    EXPECT_TRUE(LauncherTrust::isLauncher("/a/Tool.DESKTOP"));
    EXPECT_FALSE(LauncherTrust::isLauncher("/a/tool.desktop.txt"));
    EXPECT_FALSE(LauncherTrust::isLauncher("/a/run.sh"));
}

} // namespace

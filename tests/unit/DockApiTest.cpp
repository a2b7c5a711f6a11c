/*
 * Checks what the dock's programming interface says about paths before it acts on them, and the
 * form its items take on D-Bus. The path checks return the text of the first error, or nothing
 * when the whole list is good.
 */
#include "app/DockApi.h"

#include <QDBusMetaType>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct DockApiTest : testing::Test {
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
    // The file is created on each call, so its path exists for the checks that look at the disk.
    QString file() const {
        const QString path = dir.filePath("note.txt");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }
};

TEST_F(DockApiTest, KeepingNamesTheFirstPathThatIsNotAbsoluteOrDoesNotExist) {
    const QString missing = dir.filePath("gone");
    struct Case {
        QStringList paths;
        // The whole list is checked for relative paths before the disk is asked: "rel" is named
        // although the missing path stands before it.
        std::optional<QString> error;
    } cases[] = {
        {{folder(), file()}, std::nullopt},
        {{folder() + "/"}, std::nullopt},
        {{folder(), "relative/x"}, "not an absolute path: relative/x"},
        {{""}, "not an absolute path: "},
        {{folder(), missing, "rel"}, "not an absolute path: rel"},
        {{folder(), missing}, "no such file or folder: " + missing},
        {{}, "no path given"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DockApi::keepError(c.paths), c.error) << c.paths.join(',').toStdString();
}

TEST_F(DockApiTest, RemovingNamesAPathTheDockDoesNotKeep) {
    // Paths are matched without their trailing slash, so "/k/b/" finds "/k/b". A group is kept too
    // but is no path, so it is refused.
    const QStringList kept{"/k/a", "/k/b", "group:1"};
    struct Case {
        QStringList paths;
        std::optional<QString> error;
    } cases[] = {
        {{"/k/a", "/k/b/"}, std::nullopt},
        // Gone from the disk but still kept: it can be removed.
        {{"/k/b"}, std::nullopt},
        {{"/k/a", "/k/c"}, "not in the dock: /k/c"},
        {{"group:1"}, "not an absolute path: group:1"},
        {{}, "no path given"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DockApi::removeError(c.paths, kept), c.error) << c.paths.join(',').toStdString();
}

TEST_F(DockApiTest, KindsFollowTheDisk) {
    EXPECT_EQ(DockApi::kindOf(folder()), "folder");
    EXPECT_EQ(DockApi::kindOf(file()), "file");
    EXPECT_EQ(DockApi::kindOf(dir.filePath("gone")), "missing");
}

TEST_F(DockApiTest, ItemsGoOnTheBusAsTheInterfaceFileSaysSoThatTheCommandLineCanReadThem) {
    // The signature is known to Qt only after the types are registered. It reads as an array of
    // structures, each with three strings and a list of strings.
    DockApi::registerTypes();
    EXPECT_STREQ(QDBusMetaType::typeToSignature(QMetaType::fromType<QList<DockApi::Item>>()),
                 "a(sssas)");
}

} // namespace

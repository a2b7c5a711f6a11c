/*
 * Two locks on one path cannot both be held: the later one reports the process that has it, and
 * destroying the holder frees the path. A lock file that cannot be created still counts as held,
 * with the reason in error(). The last test changes XDG_RUNTIME_DIR for the whole process, so it
 * writes the saved value back at its end.
 */
#include "platform/linux/InstanceLock.h"
#include "platform/Defaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

TEST(InstanceLockTest, OnlyOneHolderAtATimeAndTheOthersLearnItsProcess) {
    QTemporaryDir dir;
    // The folder "run" does not exist yet, so a held lock without an error also shows that the
    // lock makes its parent folder.
    const QString path = dir.filePath("run/com.mervane.edgeshelf.lock");
    auto first = std::make_unique<InstanceLock>(path);
    EXPECT_TRUE(first->held());
    EXPECT_EQ(first->error(), QString());

    const InstanceLock second(path);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.holder(), std::optional<qint64>(::getpid()));

    first.reset();
    const InstanceLock third(path);
    EXPECT_TRUE(third.held());
}

TEST(InstanceLockTest, AFileThatCannotBeMadeDoesNotStopTheProgram) {
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // "plain" is a regular file, so nothing can be created beneath it, not even by root.
    const InstanceLock lock(dir.filePath("plain/instance.lock"));
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(lock.error().startsWith(dir.filePath("plain/instance.lock: ")))
        << lock.error().toStdString();
}

TEST(InstanceLockTest, LivesInTheRuntimeFolderOrElseBesideTheDefaultsFile) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EXPECT_EQ(InstanceLock::standardPath(), runtime.filePath("com.mervane.edgeshelf.lock"));
    for (const QByteArray& unusable : {QByteArray(), QByteArray("/nonexistent/run")}) {
        qputenv("XDG_RUNTIME_DIR", unusable);
        EXPECT_EQ(InstanceLock::standardPath(),
                  QFileInfo(Defaults::standardPath()).dir().filePath("instance.lock"));
    }
    qputenv("XDG_RUNTIME_DIR", saved);
}

} // namespace

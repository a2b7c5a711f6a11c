/*
 * Writes fixture files and returns their path, so calls can be nested in other expressions.
 * Failures are reported through EXPECT, which lets the test carry on.
 */
#include "TestFiles.h"

#include <QFile>
#include <gtest/gtest.h>

QString writeTestFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    EXPECT_EQ(f.write(bytes), bytes.size());
    return path;
}

QString writeTestLauncher(const QString& path, const QByteArray& exec, bool executable) {
    writeTestFile(path, "[Desktop Entry]\nType=Application\nName=Tool\nExec=" + exec + "\n");
    // Permissions are set in full, not added to: 0644 normally, 0755 when executable.
    QFile::Permissions mode =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (executable)
        mode |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    EXPECT_TRUE(QFile::setPermissions(path, mode)) << path.toStdString();
    return path;
}

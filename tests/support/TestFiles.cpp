#include "TestFiles.h"

#include <QFile>
#include <gtest/gtest.h>

QString writeTestFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    EXPECT_EQ(f.write(bytes), bytes.size());
    return path;
}

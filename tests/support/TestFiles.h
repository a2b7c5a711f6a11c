#pragma once

#include <QByteArray>
#include <QString>

// Writes a file for a test (failing the test when it cannot) and returns its path.
QString writeTestFile(const QString& path, const QByteArray& bytes);

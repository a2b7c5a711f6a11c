#pragma once

#include <QByteArray>
#include <QString>

// Writes a file for a test (failing the test when it cannot) and returns its path.
QString writeTestFile(const QString& path, const QByteArray& bytes);

// Writes a desktop entry running `exec`: mode 755 when `executable`, else 644 as a download
// leaves it.
QString writeTestLauncher(const QString& path, const QByteArray& exec, bool executable);

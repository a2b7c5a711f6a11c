#pragma once

#include <QString>

// The path functions every part of the program shares.
QString normalizePath(const QString& path);
bool exists(const QString& path);
bool isFolder(const QString& path);
bool isApp(const QString& path);
bool isBrowsableFolder(const QString& path);

#pragma once

#include <QString>

// The path functions every part of the program shares (paths as LocalPath keeps them).
// The path or name for the screen, on one line: a byte that is not UTF-8 shows as U+FFFD, a
// control character (a line feed, say) as its visible symbol.
QString displayable(const QString& text);

// The path with the home folder written as "~" (a home of "/" is not abbreviated).
QString withTilde(const QString& path, const QString& home);

QString normalizePath(const QString& path);
bool exists(const QString& path);
bool isFolder(const QString& path);
bool isApp(const QString& path);
bool isBrowsableFolder(const QString& path);

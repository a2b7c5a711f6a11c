#pragma once

class QIcon;
class QMimeType;
class QString;

namespace FileIcons {
// The file's type: from its content and name when it is there; a missing item is typed by
// its extension alone, or taken for a folder without one.
QMimeType type(const QString& path, bool available);
// The theme's icon for the file's type, then the type's generic icon, then the style's own.
QIcon icon(const QString& path, bool available);
// When the desktop names no icon theme (a plain window manager), uses an installed full
// theme, so that files show their type's icon as in other programs.
void chooseTheme();
} // namespace FileIcons

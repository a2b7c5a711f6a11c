#pragma once

class QIcon;
class QString;

namespace FileIcons {
// The theme's icon for the file's type, then the type's generic icon, then the style's own.
// A missing item is typed by its extension alone, or taken for a folder without one.
QIcon icon(const QString& path, bool available);
// When the desktop names no icon theme (a plain window manager), uses an installed full
// theme, so that files show their type's icon as in other programs.
void chooseTheme();
} // namespace FileIcons

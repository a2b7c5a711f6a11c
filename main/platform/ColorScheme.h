#pragma once

class QPalette;
class QString;
class QVariant;

// Whether the dock draws light or dark, and the palettes it draws with. Pure: the sources
// are read by `DesktopColorScheme`.
namespace ColorScheme {

enum class Preference { none, dark, light };

// GTK_THEME: a theme named with "dark" ("Adwaita:dark", "Adwaita-dark") prefers dark, any
// other theme light; unset or empty, no preference.
Preference fromGtkTheme(const QString& value);
// The desktop portal's "color-scheme" setting (org.freedesktop.appearance): 1 prefers dark,
// 2 light, anything else (0, unreadable) no preference. Accepts the value wrapped in
// D-Bus variants as the portal's Read returns it.
Preference fromPortal(const QVariant& value);

// GTK_THEME decides first, as it does for every GTK program; then the desktop's setting;
// then the palette Qt started with (a Qt theme or style the user chose).
bool chooseDark(Preference gtkTheme, Preference portal, bool startedDark);

// A palette whose window is darker than its text.
bool isDark(const QPalette& palette);
// The palette for `dark`: the started one when it already is that, else a built-in one.
QPalette palette(bool dark, const QPalette& started);

} // namespace ColorScheme

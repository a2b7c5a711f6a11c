/*
 * Reduces two outside settings to a Preference each, lets the first that has one decide between
 * dark and light, and supplies a palette to match. isDark() judges a palette by its own colours,
 * which is how palette() knows whether the started one can stay. The functions keep no state, so
 * they can be called in any order.
 */
#include "platform/ColorScheme.h"

#include <QDBusVariant>
#include <QPalette>
#include <QString>
#include <QVariant>

namespace ColorScheme {

namespace {

struct Colours {
    // The tables below fill these by position: a colour added or moved here must be added or moved
    // in both.
    QColor window, text, base, alternate, button, placeholder, disabled, highlight, link;
};

// Close to the light and dark appearance of the common desktops.
const Colours lightColours{{239, 239, 241}, {28, 28, 30},    {255, 255, 255},
                           {246, 246, 248}, {246, 246, 248}, {128, 128, 134},
                           {160, 160, 166}, {0, 102, 214},   {0, 90, 200}};
const Colours darkColours{{44, 44, 46},    {236, 236, 240}, {30, 30, 32},
                          {38, 38, 40},    {62, 62, 66},    {150, 150, 156},
                          {110, 110, 116}, {10, 112, 224},  {96, 170, 255}};

// Shades derive from the button colour by percentage: the dark button's brightest component, 66,
// becomes about 92 at 140.
QPalette builtIn(const Colours& c, bool dark) {
    // Window text, button, its light, dark and mid shades, text, bright text, base, window.
    QPalette p(c.text, c.button, c.button.lighter(dark ? 140 : 110),
               c.button.darker(dark ? 140 : 130), c.button.darker(115), c.text,
               dark ? QColor(Qt::white) : QColor(Qt::black), c.base, c.window);
    p.setColor(QPalette::AlternateBase, c.alternate);
    p.setColor(QPalette::ToolTipBase, c.base);
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::PlaceholderText, c.placeholder);
    p.setColor(QPalette::Highlight, c.highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, c.link);
    p.setColor(QPalette::LinkVisited, c.link.darker(120));
    p.setColor(QPalette::Shadow, Qt::black);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c.disabled);
    // Setting a role without a group sets it for all groups, so this must come after the general
    // Highlight or be overwritten by it.
    p.setColor(QPalette::Disabled, QPalette::Highlight, c.disabled);
    return p;
}

} // namespace

Preference fromGtkTheme(const QString& value) {
    // White space alone also counts as unset; otherwise it would fall through to light.
    if (value.trimmed().isEmpty())
        return Preference::none;
    return value.contains(QLatin1String("dark"), Qt::CaseInsensitive) ? Preference::dark
                                                                      : Preference::light;
}

Preference fromPortal(const QVariant& value) {
    QVariant v = value;
    // Read answers a variant in a variant; the signal and ReadOne one level less.
    while (v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = v.toUInt(&ok);
    if (!ok)
        return Preference::none;
    return scheme == 1 ? Preference::dark : scheme == 2 ? Preference::light : Preference::none;
}

// With no GTK preference, a light portal setting gives false even when the program started dark.
bool chooseDark(Preference gtkTheme, Preference portal, bool startedDark) {
    for (const Preference p : {gtkTheme, portal})
        if (p != Preference::none)
            return p == Preference::dark;
    return startedDark;
}

bool isDark(const QPalette& palette) {
    // Strictly less, so equal lightness counts as light.
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

QPalette palette(bool dark, const QPalette& started) {
    // Keeps the user's own colours whenever they already suit the choice.
    if (isDark(started) == dark)
        return started;
    return dark ? builtIn(darkColours, true) : builtIn(lightColours, false);
}

} // namespace ColorScheme

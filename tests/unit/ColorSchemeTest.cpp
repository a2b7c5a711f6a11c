/*
 * Tests the steps that lead to a light or dark palette: a preference is read from a GTK theme name
 * and from the desktop portal's value, chooseDark settles the two against the palette the program
 * started with, and palette delivers colours of the chosen kind. The first three tests are tables
 * of inputs and expected results; the last passes the palette from one call on to the next.
 */
#include "platform/ColorScheme.h"

#include "Contrast.h"

#include <QDBusVariant>
#include <QPalette>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

using ColorScheme::Preference;

TEST(ColorScheme, GtkThemeNamesPreferDarkOnlyWhenTheyAreDark) {
    // Blank text is no preference, but a plain name such as Adwaita counts as light, so it can
    // overrule a dark desktop. Case does not matter.
    const std::pair<const char*, Preference> cases[] = {
        {"", Preference::none},
        {"  ", Preference::none},
        {"Adwaita:dark", Preference::dark},
        {"Adwaita-dark", Preference::dark},
        {"Yaru-DARK", Preference::dark},
        {"Adwaita", Preference::light},
        {"Adwaita:light", Preference::light},
    };
    for (const auto& [theme, wanted] : cases) {
        SCOPED_TRACE(theme);
        EXPECT_EQ(ColorScheme::fromGtkTheme(QString::fromUtf8(theme)), wanted);
    }
}

TEST(ColorScheme, ThePortalsValueIsReadThroughItsVariants) {
    const auto wrapped = [](const QVariant& v) { return QVariant::fromValue(QDBusVariant(v)); };
    // 1 is dark and 2 is light; the other numbers, a text or no value give no preference. A D-Bus
    // variant may hold another, so the reading has to unwrap more than one level.
    const std::pair<QVariant, Preference> cases[] = {
        {QVariant(1u), Preference::dark},
        {QVariant(2u), Preference::light},
        {QVariant(0u), Preference::none},
        {QVariant(7u), Preference::none},
        {wrapped(QVariant(1u)), Preference::dark},
        {wrapped(wrapped(QVariant(2u))), Preference::light},
        {wrapped(QVariant(QStringLiteral("dark"))), Preference::none},
        {QVariant(), Preference::none},
    };
    for (const auto& [value, wanted] : cases) {
        // An invalid QVariant has no type name to print.
        SCOPED_TRACE(value.typeName() ? value.typeName() : "invalid");
        EXPECT_EQ(ColorScheme::fromPortal(value), wanted);
    }
}

TEST(ColorScheme, GtkThemeWinsThenTheDesktopThenTheStartedPalette) {
    // The fifth row sets a light theme against a dark desktop and a dark start, and light wins;
    // the started palette decides when both preferences are none.
    const struct {
        Preference gtk, portal;
        bool startedDark, dark;
    } cases[] = {
        {Preference::none, Preference::none, false, false},
        {Preference::none, Preference::none, true, true},
        {Preference::none, Preference::dark, false, true},
        {Preference::none, Preference::light, true, false},
        {Preference::light, Preference::dark, true, false},
        {Preference::dark, Preference::light, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.gtk) << int(c.portal) << c.startedDark);
        EXPECT_EQ(ColorScheme::chooseDark(c.gtk, c.portal, c.startedDark), c.dark);
    }
}

TEST(ColorScheme, TheStartedPaletteStaysWhenItMatchesElseABuiltInOneOfTheOtherKind) {
    QPalette started;
    started.setColor(QPalette::Window, QColor(250, 240, 230));
    started.setColor(QPalette::WindowText, QColor(10, 20, 30));
    // If the started palette passed for dark, the next check would test a replacement instead of a
    // match.
    ASSERT_FALSE(ColorScheme::isDark(started));
    EXPECT_EQ(ColorScheme::palette(false, started), started);
    const QPalette dark = ColorScheme::palette(true, started);
    EXPECT_TRUE(ColorScheme::isDark(dark));
    // The dark palette now plays the started one, so a light one has to come from the built-in
    // colours.
    const QPalette light = ColorScheme::palette(false, dark);
    EXPECT_FALSE(ColorScheme::isDark(light));
    EXPECT_NE(light, started);
    // The text stands out from every surface it is drawn on; the secondary text less, but
    // still readable.
    for (const QPalette& p : {dark, light})
        for (const QPalette::ColorRole surface :
             {QPalette::Window, QPalette::Base, QPalette::Button}) {
            EXPECT_GT(contrast(p.color(QPalette::Text), p.color(surface)), 7);
            EXPECT_GT(contrast(p.color(QPalette::PlaceholderText), p.color(surface)), 3);
        }
}

} // namespace

/*
 * Checks how the dock's settings are read from and written to a Defaults store. Tests put raw
 * values into the store and read them through Settings, or set them through Settings and look at
 * the raw value. Stored data may be of a wrong type or out of range, so the reads fall back to a
 * default or clamp. Defaults have to be registered first, which the fixture does before each test.
 */
#include "model/Settings.h"
#include "platform/Defaults.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Fixture : testing::Test {
    // Declared before s, which is built on it: members are initialised in the order of their
    // declaration.
    Defaults d;
    Settings s{d};
    void SetUp() override { s.registerDefaults(); }
};

using SettingsTest = Fixture;

TEST_F(SettingsTest, RegisteredDefaultsApplyWhenNothingIsStored) {
    EXPECT_TRUE(s.autoHide());
    EXPECT_TRUE(s.showOpenFolders());
    EXPECT_TRUE(s.showPreviews());
    EXPECT_TRUE(s.showSearch());
    EXPECT_DOUBLE_EQ(s.revealDelay(), 0.15);
    EXPECT_DOUBLE_EQ(s.seamDelay(), 0.12);
    EXPECT_DOUBLE_EQ(s.hideDelay(), 0.8);
    EXPECT_DOUBLE_EQ(s.size(), 1.0);
    EXPECT_EQ(s.edge(), DockEdge::right);
    EXPECT_DOUBLE_EQ(s.along(), 0.5);
}

TEST_F(SettingsTest, TheShortcutReadsAsOneCombinationOrNone) {
    // A missing value and an empty one differ: with nothing stored the default applies, while an
    // empty string means that the user wants no shortcut.
    struct Case {
        QVariant stored;
        const char* reads;
    } cases[] = {
        {QVariant(), "Ctrl+Alt+Space"},
        {QString(), ""},
        {QStringLiteral("Meta+K"), "Meta+K"},
        // Only the first of several chords counts.
        {QStringLiteral("Ctrl+K, Ctrl+L"), "Ctrl+K"},
        // Text that names no key, or no text at all, reads as the default.
        {QStringLiteral("Ctrl+Wobble"), "Ctrl+Alt+Space"},
        {QVariantList{1, 2}, "Ctrl+Alt+Space"},
    };
    for (const Case& c : cases) {
        if (c.stored.isValid())
            d.set("globalShortcut", c.stored);
        else
            d.removeObject("globalShortcut");
        EXPECT_EQ(s.shortcut().toString(QKeySequence::PortableText), QLatin1String(c.reads))
            << c.stored.toString().toStdString();
    }
    s.setShortcut(QKeySequence(QStringLiteral("Alt+F2")));
    EXPECT_EQ(d.stringForKey("globalShortcut"), "Alt+F2");
    // Clearing the shortcut stores an empty string and does not remove the key, since a missing
    // key would bring the default back.
    s.setShortcut(QKeySequence());
    EXPECT_EQ(d.stringForKey("globalShortcut"), "");
    s.resetToDefaults();
    EXPECT_EQ(s.shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+Space")));
}

TEST_F(SettingsTest, NumbersAreClampedWhenRead) {
    // Each row names the getter to call, as several settings share the table. Conversion comes
    // before clamping: "big" converts to 0 and is then raised to the minimum, 0.7. Not-a-number
    // needs a rule of its own, because its comparisons with both limits are false and a plain
    // clamp would let it through.
    struct Case {
        const char* key;
        QVariant stored;
        double (Settings::*read)() const;
        double expected;
    } cases[] = {
        {"size", 2.0, &Settings::size, 1.3},
        {"size", 0.1, &Settings::size, 0.7},
        {"size", 1.5, &Settings::size, 1.3},
        {"seamDelay", 0.0, &Settings::seamDelay, 0.05},
        {"revealDelay", 0.0, &Settings::revealDelay, 0.0},
        {"revealDelay", 9.0, &Settings::revealDelay, 2.0},
        {"hideDelay", 10.0, &Settings::hideDelay, 5.0},
        {"hideDelay", 0.0, &Settings::hideDelay, 0.1},
        // The platform's conversions: a numeric string reads as its number, a word as 0.
        {"hideDelay", QString("2.5"), &Settings::hideDelay, 2.5},
        {"size", QString("big"), &Settings::size, 0.7},
        {"size", qlonglong(1), &Settings::size, 1.0},
        // Not-a-number reads as the default; infinities are clamped like any number.
        {"size", std::nan(""), &Settings::size, 1.0},
        {"size", QString("nan"), &Settings::size, 1.0},
        {"hideDelay", std::nan(""), &Settings::hideDelay, 0.8},
        {"revealDelay", std::nan(""), &Settings::revealDelay, 0.15},
        {"seamDelay", std::nan(""), &Settings::seamDelay, 0.12},
        {"hideDelay", HUGE_VAL, &Settings::hideDelay, 5.0},
        {"size", -HUGE_VAL, &Settings::size, 0.7},
    };
    for (const Case& c : cases) {
        d.set(c.key, c.stored);
        EXPECT_DOUBLE_EQ((s.*c.read)(), c.expected)
            << c.key << " " << c.stored.toString().toStdString();
    }
}

TEST_F(SettingsTest, EdgeReadsOnlyExactRawValues) {
    // The match is case-sensitive and by string, so "Left" and the number 0 both give the default,
    // right. A stored "right" is not among the cases, as it could not be told from that fallback.
    const std::pair<QVariant, DockEdge> cases[] = {
        {QString("left"), DockEdge::left},     {QString("top"), DockEdge::top},
        {QString("bottom"), DockEdge::bottom}, {QString("Left"), DockEdge::right},
        {QString("middle"), DockEdge::right},  {qlonglong(0), DockEdge::right},
    };
    for (const auto& [stored, expected] : cases) {
        d.set("edge", stored);
        EXPECT_EQ(s.edge(), expected) << stored.toString().toStdString();
    }
    s.setEdge(DockEdge::bottom);
    EXPECT_EQ(d.object("edge"), QVariant(QString("bottom")));
}

TEST_F(SettingsTest, AlongTakesOnlyNumbers) {
    // Stricter than the settings above: the string "0.3" is not converted but gives the default,
    // 0.5. Real numbers are clamped to 0 and 1, infinity included.
    const std::pair<QVariant, double> cases[] = {
        {QVariant(), 0.5},   {QString("0.3"), 0.5},  {1.7, 1.0},      {-3.0, 0.0}, {0.25, 0.25},
        {std::nan(""), 0.5}, {QVariantList{1}, 0.5}, {HUGE_VAL, 1.0},
    };
    for (const auto& [stored, expected] : cases) {
        if (stored.isValid())
            d.set("along", stored);
        else
            d.removeObject("along");
        EXPECT_DOUBLE_EQ(s.along(), expected) << stored.toString().toStdString();
    }
    // The setter clamps before it stores, so the raw value is checked here: 1.4 is kept as 1.0,
    // and not-a-number as the default, 0.5.
    s.setAlong(-0.2);
    EXPECT_EQ(d.object("along"), QVariant(0.0));
    s.setAlong(1.4);
    EXPECT_EQ(d.object("along"), QVariant(1.0));
    s.setAlong(std::nan(""));
    EXPECT_EQ(d.object("along"), QVariant(0.5));
}

TEST_F(SettingsTest, ResetRemovesOnlyTheDockSettings) {
    // These five get values other than their defaults, so reading the default afterwards proves
    // the reset.
    s.setAutoHide(false);
    s.setShowSearch(false);
    d.set("size", 1.2);
    s.setEdge(DockEdge::top);
    s.setAlong(0.1);
    // From here on the keys hold the user's content and other state, which the reset must leave as
    // it is.
    const QVariantList kept{QVariantMap{{"path", "/a"}}};
    d.set("keptFolders", kept);
    d.set("groups", QByteArray("{}"));
    d.set("sortBy", "name");
    d.set("startAtLogin", true);
    d.set("didFirstLaunch", true);

    s.resetToDefaults();

    EXPECT_TRUE(s.autoHide());
    EXPECT_TRUE(s.showSearch());
    EXPECT_DOUBLE_EQ(s.size(), 1.0);
    EXPECT_EQ(s.edge(), DockEdge::right);
    EXPECT_DOUBLE_EQ(s.along(), 0.5);
    EXPECT_EQ(d.object("keptFolders"), QVariant(kept));
    EXPECT_EQ(d.object("groups"), QVariant(QByteArray("{}")));
    EXPECT_EQ(d.object("sortBy"), QVariant("name"));
    EXPECT_TRUE(d.boolForKey("startAtLogin"));
    EXPECT_TRUE(d.boolForKey("didFirstLaunch"));
}

TEST(DockEdgeTest, NamesAndOrientation) {
    QStringList titles;
    for (DockEdge e : DockEdges::allCases)
        titles << DockEdges::title(e);
    EXPECT_EQ(titles, QStringList({"Left", "Bottom", "Right", "Top"}));
    EXPECT_TRUE(DockEdges::vertical(DockEdge::left));
    EXPECT_TRUE(DockEdges::vertical(DockEdge::right));
    EXPECT_FALSE(DockEdges::vertical(DockEdge::top));
    // "Top" is the title shown to the user; the stored value is "top", and only that is accepted.
    EXPECT_EQ(DockEdges::fromRawValue("Top"), std::nullopt);
}

} // namespace

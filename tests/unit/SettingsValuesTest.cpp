/*
 * Checks the values and texts of the settings window: the sliders with their ranges, the rounding
 * and labels of their values, the index status line and the command that toggles the dock. A
 * slider is looked up by its key, and the position it was moved to goes through rounded and then
 * valueText, so the label shows the value that is stored.
 */
#include "app/SettingsValues.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

namespace {

TEST(SettingsValuesTest, TheSlidersInTheirOrderWithTheirRanges) {
    // The sliders offer less than Settings accepts when reading: hideDelay runs from 0.2 to 3
    // here, while a stored value may lie between 0.1 and 5.
    struct Row {
        const char* label;
        const char* key;
        double minimum, maximum;
    } rows[] = {
        {"Size:", "size", 0.7, 1.3},
        {"Show after:", "revealDelay", 0, 1},
        {"Between screens:", "seamDelay", 0.05, 1},
        {"Hide after:", "hideDelay", 0.2, 3},
    };
    const auto& sliders = SettingsValues::sliders();
    ASSERT_EQ(sliders.size(), std::size(rows));
    for (size_t i = 0; i < sliders.size(); ++i) {
        EXPECT_EQ(sliders[i].label, rows[i].label);
        EXPECT_EQ(sliders[i].key, rows[i].key);
        EXPECT_DOUBLE_EQ(sliders[i].minimum, rows[i].minimum);
        EXPECT_DOUBLE_EQ(sliders[i].maximum, rows[i].maximum);
    }
    EXPECT_EQ(SettingsValues::slider("nope"), nullptr);
}

TEST(SettingsValuesTest, SlidersStoreTheirStepAndShowTheirFormat) {
    // Size moves in steps of 0.05: 1.125 is 22.5 steps, rounded up to 23, which is 1.15. The
    // delays are stored in hundredths, but hideDelay shows one decimal, so 0.23 reads "0.2 s".
    struct Case {
        const char* key;
        double moved;
        double stored;
        const char* label;
    } cases[] = {
        {"size", 1.12, 1.1, "110%"},
        {"size", 1.125, 1.15, "115%"},
        {"size", 0.7, 0.7, "70%"},
        // A hand-edited value beyond the slider shows as it is.
        {"size", 1.5, 1.5, "150%"},
        {"hideDelay", 0.234, 0.23, "0.2 s"},
        {"hideDelay", 2.996, 3.0, "3.0 s"},
        {"revealDelay", 0.155, 0.16, "0.16 s"},
        {"revealDelay", 0, 0, "0.00 s"},
        {"seamDelay", 0.121, 0.12, "0.12 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.moved));
        const SettingsValues::Slider* s = SettingsValues::slider(c.key);
        ASSERT_NE(s, nullptr);
        const double stored = SettingsValues::rounded(*s, c.moved);
        // Multiples of a decimal step are not exact in binary, hence the tolerance.
        EXPECT_NEAR(stored, c.stored, 1e-12);
        EXPECT_EQ(SettingsValues::valueText(*s, stored), c.label);
    }
}

TEST(SettingsValuesTest, TheIndexStatusSaysWhatTheIndexIsDoing) {
    const icu::Locale english("en_US");
    const QDateTime at(QDate(2026, 3, 4), QTime(14, 5));
    EXPECT_EQ(SettingsValues::indexStatus({true, at, 1234}, english),
              QStringLiteral("Listing your folders\u2026"));
    EXPECT_EQ(SettingsValues::indexStatus({false, std::nullopt, 0}, english),
              QStringLiteral("Not listed yet"));
    const QString built = SettingsValues::indexStatus({false, at, 1234}, english);
    // The space before "PM" differs between ICU releases, so the two ends are checked apart.
    EXPECT_TRUE(built.startsWith(QStringLiteral("1,234 folders and files \u00b7 updated 2:05")))
        << built.toStdString();
    EXPECT_TRUE(built.endsWith(QStringLiteral("PM"))) << built.toStdString();
    const QString german = SettingsValues::indexStatus({false, at, 1234}, icu::Locale("de_DE"));
    EXPECT_EQ(german, QStringLiteral("1.234 folders and files \u00b7 updated 14:05"));
}

} // namespace

namespace {

TEST(SettingsValuesTest, TheToggleCommandIsQuotedForTheDesktopsSettings) {
    EXPECT_EQ(SettingsValues::toggleCommand("tenvo-dock"), "tenvo-dock toggle");
    EXPECT_EQ(SettingsValues::toggleCommand("/opt/my apps/tenvo-dock"),
              "'/opt/my apps/tenvo-dock' toggle");
    // Nothing can be escaped inside single quotes in a shell, so the quote is closed, an escaped
    // one added and the quoting opened again: o'\''neil.
    EXPECT_EQ(SettingsValues::toggleCommand("/home/o'neil/tenvo-dock"),
              "'/home/o'\\''neil/tenvo-dock' toggle");
}

} // namespace

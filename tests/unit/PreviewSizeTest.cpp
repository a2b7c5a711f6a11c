/*
 * Pins down how the preview's size is stored, read back and fitted to a screen. A stored size is
 * used whole or not at all: it needs both sides and at least 440 × 340, else 540 × 470 stands in.
 * Fitting gives a size only when the current one has to shrink.
 */
#include "preview/PreviewSize.h"
#include "platform/Defaults.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewSizeTest, TheStoredSizeCountsOnlyWhenBothSidesReachTheMinimum) {
    struct Case {
        const char* what;
        std::optional<double> width, height;
        Size expected;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, {540, 470}},
        {"both large enough", 700, 500, {700, 500}},
        {"exactly the minimum", 440, 340, {440, 340}},
        {"height too small replaces both", 600, 300, {540, 470}},
        {"width too small replaces both", 439, 600, {540, 470}},
        {"only the width stored", 700, std::nullopt, {540, 470}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts empty for each case; a height left from an earlier case would turn the width-only
        // case into a complete size.
        Defaults defaults;
        if (c.width)
            defaults.set(QStringLiteral("previewWidth"), *c.width);
        if (c.height)
            defaults.set(QStringLiteral("previewHeight"), *c.height);
        EXPECT_EQ(PreviewSize::saved(defaults), c.expected);
    }
}

TEST(PreviewSizeTest, StoringWritesBothKeysAndReadsBack) {
    Defaults defaults;
    PreviewSize::store(defaults, {612, 455});
    EXPECT_EQ(defaults.doubleForKey(QStringLiteral("previewWidth")), 612);
    EXPECT_EQ(defaults.doubleForKey(QStringLiteral("previewHeight")), 455);
    EXPECT_EQ(PreviewSize::saved(defaults), (Size{612, 455}));
}

TEST(PreviewSizeTest, FittingToAScreenOnlyShrinks) {
    struct Case {
        const char* what;
        Size current;
        Rect rect;
        std::optional<Size> expected;
    };
    // The limit on each side is the screen's side less 12: a width of 500 allows 488, and a height
    // of 400 allows 388 wherever the rect starts. At 552 × 482 the limit is exactly 540 × 470, so
    // nothing changes.
    const Case cases[] = {
        {"room to spare: unchanged", {540, 470}, Rect(0, 0, 1440, 900), std::nullopt},
        {"narrow screen takes 12 off its width", {540, 470}, Rect(0, 0, 500, 900), Size{488, 470}},
        {"low screen takes 12 off its height", {540, 470}, Rect(0, 30, 1440, 400), Size{540, 388}},
        {"both", {700, 600}, Rect(0, 0, 600, 500), Size{588, 488}},
        {"exactly 12 to spare", {540, 470}, Rect(0, 0, 552, 482), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PreviewSize::fitted(c.current, c.rect), c.expected);
    }
}

} // namespace

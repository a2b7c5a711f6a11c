/*
 * Checks by rendering the view that one path draws no count badge and several do, and that path()
 * gives the first of them.
 */
#include "preview/FileDragView.h"

#include <gtest/gtest.h>

namespace {

// Counts exact matches of the badge's colour; each comparison adds 0 or 1.
int redPixels(FileDragView& view) {
    const QImage image = view.grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == QColor(255, 59, 48);
    return n;
}

TEST(FileDragView, OnePathOrSeveral) {
    FileDragView view;
    view.resize(64, 64);
    EXPECT_EQ(view.path(), std::nullopt);
    view.setPath(QStringLiteral("/a"));
    EXPECT_EQ(view.paths(), QStringList{"/a"});
    EXPECT_EQ(redPixels(view), 0);
    view.setPaths({"/a", "/b"});
    EXPECT_EQ(view.path(), "/a");
    // The count badge sits in the bottom-right corner.
    EXPECT_GT(redPixels(view), 30);
    // In a 64 by 64 image this is 3 pixels from the right edge and 5 from the bottom.
    EXPECT_EQ(view.grab().toImage().pixelColor(60, 58), QColor(255, 59, 48));
    view.setPath(std::nullopt);
    EXPECT_TRUE(view.paths().isEmpty());
}

} // namespace

/*
 * Checks dots and swatches by reading back single pixels. The drawing tests paint at (2, 2) on a
 * transparent image, so zero alpha means nothing was painted there, and a painted pixel must equal
 * the colour Tags gives for that number.
 */
#include "tags/TagDots.h"
#include "tags/Tags.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

QImage drawn(const QList<Tag>& tags, double d) {
    QImage image(40, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill the alpha checks would read garbage.
    image.fill(Qt::transparent);
    QPainter p(&image);
    TagDots::drawDots(p, tags, QPointF(2, 2), d);
    return image;
}

TEST(TagDotsDrawing, ShowsTheLastThreeColouredTagsLeftToRight) {
    // Five tags have a colour: 1 and 2 drop out, leaving 3, 4 and 5 in list order.
    const QList<Tag> tags{{"A", 1}, {"B", 2}, {"N", 0}, {"C", 3}, {"D", 4}, {"E", 5}};
    const QImage image = drawn(tags, 11);
    const int mid = 2 + 5; // vertical centre of the dots
    // Each dot's part not covered by the next one, clear of the rings.
    EXPECT_EQ(image.pixelColor(2 + 3, mid), Tags::nsColor(3));
    EXPECT_EQ(image.pixelColor(2 + 9, mid), Tags::nsColor(4));
    EXPECT_EQ(image.pixelColor(2 + 17, mid), Tags::nsColor(5));
    EXPECT_EQ(image.pixelColor(2 + 25, mid).alpha(), 0) << "nothing beyond the third dot";
}

TEST(TagDotsDrawing, UncolouredTagsDrawNothing) {
    const QImage image = drawn({{"N", 0}}, 11);
    for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(image.pixelColor(x, 7).alpha(), 0) << x;
}

TEST(TagDotsSwatch, FilledForColoursOutlinedForNone) {
    const QImage red = TagDots::swatch(6).toImage();
    const QImage none = TagDots::swatch(0).toImage();
    EXPECT_EQ(TagDots::swatch(6).deviceIndependentSize(), QSizeF(12, 12));
    // Counted in the image's own pixels, which outnumber the 12 by 12 points when the device pixel
    // ratio is above 1.
    const QPoint centre(red.width() / 2, red.height() / 2);
    EXPECT_EQ(red.pixelColor(centre), Tags::nsColor(6));
    EXPECT_EQ(red.pixelColor(0, 0).alpha(), 0) << "inset by a point";
    EXPECT_EQ(none.pixelColor(centre).alpha(), 0);
    EXPECT_GT(none.pixelColor(1, centre.y()).alpha(), 0) << "outline on the left edge";
}

} // namespace

#include "preview/GridCell.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage drawn(const QString& name) {
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::gray);
    GridCell cell("/photos/" + name, icon, {}, nullptr);
    cell.resize(120, 118);
    return cell.grab().toImage();
}

// The name's line is a full line high: an underscore (and a descender) is drawn, not cut off at
// the bottom of the label. Run again at twice the scale (tests/CMakeLists.txt).
TEST(GridCellTest, NamesKeepTheirUnderscoresAndDescenders) {
    EXPECT_NE(drawn("IMG_0001.jpg"), drawn("IMG 0001.jpg"));
}

} // namespace

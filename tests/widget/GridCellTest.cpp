#include "preview/GridCell.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage drawn(const QString& name, const QString& family) {
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::gray);
    GridCell cell("/photos/" + name, icon, {}, nullptr);
    cell.setFont(QFont(family));
    cell.resize(120, 118);
    return cell.grab().toImage();
}

// The name's line is a full line high in common fonts (DejaVu Sans Mono's was cut): an
// underscore (and a descender) is drawn, not cut off at the bottom of the label. Run again at twice
// the scale (tests/CMakeLists.txt).
TEST(GridCellTest, NamesKeepTheirUnderscoresAndDescenders) {
    for (const QString& family : {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono"),
                                  QStringLiteral("Nimbus Sans"), QStringLiteral("Nimbus Mono PS"),
                                  QStringLiteral("URW Gothic")})
        EXPECT_NE(drawn("IMG_0001.jpg", family), drawn("IMG 0001.jpg", family))
            << family.toStdString();
}

} // namespace

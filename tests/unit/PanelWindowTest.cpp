#include "platform/PanelWindow.h"

#include "platform/ColorScheme.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// The plate takes the palette's colours: the window colour where it is opaque, the base
// colour, see-through, where a compositor runs; the corners stay clear.
TEST(PanelWindow, ThePlateIsPaintedInThePalettesColours) {
    const QPalette started;
    for (const bool dark : {false, true})
        for (const bool translucent : {false, true}) {
            SCOPED_TRACE(testing::Message() << dark << translucent);
            const QPalette palette = ColorScheme::palette(dark, started);
            QImage image(100, 60, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            {
                QPainter painter(&image);
                PanelWindow::paintPlate(painter, QRectF(image.rect()), 14, translucent, palette);
            }
            QColor wanted = palette.color(translucent ? QPalette::Base : QPalette::Window);
            if (translucent)
                wanted.setAlpha(215);
            const QColor middle = image.pixelColor(50, 30);
            EXPECT_EQ(middle.alpha(), wanted.alpha());
            EXPECT_NEAR(middle.red(), wanted.red(), 1);
            EXPECT_NEAR(middle.blue(), wanted.blue(), 1);
            EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        }
}

} // namespace

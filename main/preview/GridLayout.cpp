/*
 * Works out the preview grid's geometry from sizes alone: columns, cell rectangles, total height
 * and the picture's place in a cell. At least one column is kept, so the divisions by the column
 * count hold.
 */
#include "preview/GridLayout.h"

#include <algorithm>
#include <cmath>

namespace GridLayout {

int columns(double width) {
    return std::max(1, int(std::floor(width / cellW)));
}

Rect cell(int i, double width) {
    const int n = columns(width);
    const double w = width / n;
    return Rect(w * (i % n), (i / n) * cellH, w, cellH);
}

double height(int count, double width) {
    const int n = columns(width);
    // Rounds up: 7 items in 3 columns take 3 rows.
    const int rows = (count + n - 1) / n;
    return std::max(10.0, rows * cellH);
}

Rect picture(Size image, Size cell) {
    const Rect box(8, 6, cell.width - 16, cell.height - 36);
    // Stays 1 for an empty image; otherwise the picture fits the box, enlarged at most 1.6 times.
    double scale = 1;
    if (image.width > 0 && image.height > 0)
        scale = std::min({box.width() / image.width, box.height() / image.height, 1.6});
    const double w = image.width * scale;
    const double h = image.height * scale;
    return Rect(box.midX() - w / 2, box.midY() - h / 2, w, h);
}

} // namespace GridLayout

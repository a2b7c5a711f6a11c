/*
 * Turns a list of paths into child cells that show an icon at once, then asks the thumbnailer for
 * pictures to replace the icons of files as they arrive. pickWork_ holds a click still waiting out
 * the double-click time; another click, a double click or clearing the grid cancels it.
 */
#include "preview/PreviewGrid.h"

#include "model/Paths.h"
#include "platform/Clock.h"
#include "platform/Thumbnailer.h"
#include "platform/Workspace.h"
#include "preview/GridCell.h"
#include "preview/GridLayout.h"
#include "tags/Tags.h"

#include <QApplication>
#include <QPointer>
#include <cmath>

PreviewGrid::PreviewGrid(Services services, QWidget* parent) : QWidget(parent), s_(services) {
    resize(1, 10);
}

PreviewGrid::~PreviewGrid() {
    // The delayed pick captures this, so it must not outlive the grid.
    cancelWork(pickWork_);
}

void PreviewGrid::clear() {
    cancelWork(pickWork_);
    for (GridCell* cell : cells_) {
        cell->cancelRequest();
        delete cell;
    }
    cells_.clear();
}

void PreviewGrid::setPaths(const QStringList& paths, double width) {
    clear();
    const qsizetype n = std::min<qsizetype>(paths.size(), GridLayout::maxItems);
    // Folders keep their icon.
    std::vector<bool> folders;
    for (qsizetype i = 0; i < n; ++i) {
        const QString& path = paths.at(i);
        folders.push_back(isBrowsableFolder(path));
        auto* cell = new GridCell(path, s_.workspace.icon(path, true).pixmap(128).toImage(),
                                  s_.tags.read(path), this);
        cell->onPick = [this](const QString& p) {
            // Picking replaces the grid, which would take the second click of a double click.
            cancelWork(pickWork_);
            pickWork_ = s_.clock.after(QApplication::doubleClickInterval() / 1000.0, [this, p] {
                // Dropped before onPick runs, as the handler may clear this grid and so reach
                // cancelWork() for work already running.
                pickWork_.reset();
                if (onPick)
                    onPick(p);
            });
        };
        cell->onOpen = [this](const QString& p) {
            cancelWork(pickWork_);
            if (onOpen)
                onOpen(p);
        };
        cells_.push_back(cell);
    }
    // Placed before loading, because load() takes the picture's size from the cell's.
    place(width);
    for (size_t i = 0; i < cells_.size(); ++i) {
        cells_[i]->show();
        if (!folders[i])
            load(*cells_[i]);
    }
}

void PreviewGrid::relayout(double width) {
    if (!cells_.empty() && std::abs(width - laidOutWidth_) > 0.5)
        place(width);
}

void PreviewGrid::place(double width) {
    laidOutWidth_ = width;
    for (size_t i = 0; i < cells_.size(); ++i) {
        const Rect r = GridLayout::cell(int(i), width);
        cells_[i]->setGeometry(QRectF(r.minX(), r.minY(), r.width(), r.height()).toRect());
    }
    resize(int(std::round(width)), int(std::round(GridLayout::height(int(cells_.size()), width))));
}

void PreviewGrid::load(GridCell& cell) {
    const double ratio = devicePixelRatioF();
    // A cell of 168 by 150 asks for 152 by 114 points, which is 304 by 228 pixels at ratio 2.
    const QSize pixels =
        (QSizeF(cell.width() - 16, cell.height() - 36) * ratio).toSize().expandedTo({1, 1});
    cell.setRequest(s_.thumbnails.request(
        cell.path(), pixels, [cell = QPointer<GridCell>(&cell), ratio](const QImage& picture) {
            // The cell may be gone when the answer comes; a null picture leaves the icon in place.
            if (!cell || picture.isNull())
                return;
            QImage image = picture;
            image.setDevicePixelRatio(ratio);
            cell->setImage(image);
        }));
}

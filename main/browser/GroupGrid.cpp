/*
 * Holds a group's cells in rows and accepts files dropped on them. setItems rebuilds all cells,
 * with the "Add" cell last, and layoutCells then places them for a given number of columns. A drag
 * is judged once on entering; `dropping_` keeps the verdict for later moves and for the highlight.
 * A drop goes to the group store, not straight into the cells.
 */
#include "browser/GroupGrid.h"

#include "browser/GroupCell.h"
#include "browser/GroupPanel.h"
#include "groups/GroupGeometry.h"
#include "model/Paths.h"
#include "platform/Clock.h"
#include "platform/LocalPath.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

GroupGrid::GroupGrid(GroupPanel& owner) : owner_(owner) {
    setAcceptDrops(true);
}

GroupGrid::~GroupGrid() = default;

void GroupGrid::setItems(const QStringList& paths) {
    // A cell may be the one whose click or menu changed the group: it goes once that is over.
    for (GroupCell* c : cells_) {
        // Deletion waits for the event loop, so the old cell is hidden now to keep it from showing
        // among the new ones.
        c->hide();
        c->deleteLater();
    }
    cells_.clear();
    for (const QString& p : paths)
        cells_.push_back(new GroupCell(owner_, p, this));
    cells_.push_back(new GroupCell(owner_, std::nullopt, this));
    // Children added to a parent that is already visible stay hidden until shown.
    for (GroupCell* c : cells_)
        c->show();
}

// `columns` must be at least 1, as it divides. With 4 columns, cell 5 lands in the second column
// of the second row.
void GroupGrid::layoutCells(int columns) {
    for (size_t i = 0; i < cells_.size(); ++i) {
        const int col = int(i) % columns, row = int(i) / columns;
        cells_[i]->setGeometry(int(col * GroupGeometry::cellW), int(row * GroupGeometry::cellH),
                               int(GroupGeometry::cellW), int(GroupGeometry::cellH));
    }
}

void GroupGrid::flash(const QSet<QString>& paths) {
    if (paths.isEmpty())
        return;
    for (GroupCell* c : cells_)
        if (c->path() && paths.contains(*c->path()))
            c->setFlashing(true);
    // The grid may be gone when the time is up, hence the guarded pointer. The cells are looked up
    // then, since setItems may have replaced those that were lit.
    owner_.clock().after(flashSeconds, [grid = QPointer<GroupGrid>(this)] {
        if (grid)
            for (GroupCell* c : grid->cells_)
                c->setFlashing(false);
    });
}

QStringList GroupGrid::usablePaths(const QMimeData& data) const {
    const std::optional<GroupStore::Group> group = owner_.group();
    QStringList out;
    for (const QUrl& url : data.urls()) {
        const std::optional<QString> local = LocalPath::fromFileUrl(url);
        if (!local)
            continue;
        // Normalized before comparing, so that two spellings of one path count as a duplicate,
        // both within the drop and against the group.
        const QString path = normalizePath(*local);
        if (exists(path) && !(group && group->items.contains(path)) && !out.contains(path))
            out << path;
    }
    return out;
}

void GroupGrid::setDropping(bool on) {
    dropping_ = on;
    update();
}

void GroupGrid::dragEnterEvent(QDragEnterEvent* event) {
    setDropping(!usablePaths(*event->mimeData()).isEmpty());
    if (dropping_)
        event->acceptProposedAction();
    else
        event->ignore();
}

void GroupGrid::dragMoveEvent(QDragMoveEvent* event) {
    // Relies on the answer from dragEnterEvent, which spares checking the files at every movement.
    if (dropping_)
        event->acceptProposedAction();
    else
        event->ignore();
}

void GroupGrid::dragLeaveEvent(QDragLeaveEvent*) {
    setDropping(false);
}

void GroupGrid::dropEvent(QDropEvent* event) {
    setDropping(false);
    // Worked out afresh, since files or the group may have changed since the drag entered.
    const QStringList paths = usablePaths(*event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    owner_.store().add(owner_.id(), paths);
    // Reported as a copy whatever was proposed, so a source offering a move does not remove its
    // files.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void GroupGrid::paintEvent(QPaintEvent*) {
    // The cells are child widgets and paint over this, so the highlight lies behind them.
    if (!dropping_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Highlight);
    fill.setAlphaF(0.15f);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 10, 10);
    p.fillPath(box, fill);
}

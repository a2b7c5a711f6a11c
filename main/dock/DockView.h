#pragma once

#include "dock/DockLayout.h"
#include "model/DockEntry.h"
#include "platform/Geometry.h"
#include "platform/Work.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

class Clock;
class Defaults;
class Desktop;
class DockItemView;
class DockViewHost;
class GripView;
class QFrame;
class QLabel;
class QLineEdit;
class QMimeData;
class QParallelAnimationGroup;

// The content of the dock panel: the search field, the kept tiles with their separators,
// a divider, the tiles of folders only open in the file manager, and the grip. It is the
// dock's drop target: a drag opens a one-tile gap at the insertion point or highlights the
// tile it would be dropped onto. Top-left coordinates inside.
class DockView : public QWidget {
    Q_OBJECT
public:
    // The MIME format of a dock item dragged within the dock: its entry path.
    static inline const QString itemFormat = QStringLiteral("com.mervane.edgeshelf.item");
    static constexpr double gripLen = DockLayout::gripLen;
    // While a drag rests near an end of scrolling tiles, they move this often.
    static constexpr double dragScrollInterval = 0.03;

    DockView(DockViewHost& controller, Defaults& defaults, Clock& clock, const Desktop& desktop,
             QWidget* parent = nullptr);
    ~DockView() override;

    DockViewHost& controller() const { return controller_; }
    // The main queue, for work that must wait until the dock has been rebuilt.
    Clock& clock() const { return clock_; }
    // Where the widgets' positions are converted to global coordinates.
    const Desktop& desktop() const { return desktop_; }
    const std::vector<DockEntry>& entries() const { return layout_.entries; }
    double scale() const { return layout_.scale; }
    std::optional<int> gapIndex() const { return layout_.gapIndex; }
    // How far the tiles are scrolled, and how far they can be (0 when they all fit).
    double scrollOffset() const { return layout_.offset; }
    double maxScrollOffset() const { return layout_.maxOffset; }
    QLineEdit* searchField() const { return searchField_; }
    QString searchText() const;
    // Replaces the field's text without reporting it as typed.
    void setSearchText(const QString& text);
    DockItemView* tile(const QString& key) const;
    GripView* grip() const { return grip_; }

    using QWidget::update;
    void update(const std::vector<DockEntry>& entries);
    // Sets the scale for the usable edge length and returns the dock's length.
    double fit(double maxLength);
    void layoutItems(bool animated);
    // Tiles then lay out afresh instead of sliding from where the old edge had them.
    void edgeChanged();
    // Every tile takes its icon again.
    void refreshIcons();
    std::optional<Rect> screenRect(const QString& keptPath) const;

    // Called by a tile when a drag of it starts and ends (end point in global coordinates).
    // Between the two, a drop that offers the dock's item type carries that tile; at any
    // other time the type comes from another program and means nothing.
    void tileDragBegan(DockItemView* tile);
    void tileDragEnded(DockItemView* tile, Point at, Qt::DropAction operation);
    bool isOutsideDock(Point screenPoint) const;

    // The keyboard among the tiles: the arrow keys step along them (separators are passed
    // over), Home and End go to the ends, Escape lets the keyboard go. False for a key that
    // is not theirs.
    bool tileKey(DockItemView* tile, int key);
    // The tile Tab comes back to.
    void tileFocused(DockItemView* tile);
    // The tiles the keyboard stops at, in the dock's order.
    std::vector<DockItemView*> focusableTiles() const;
    // Scrolls the tile into sight when needed and gives it the keyboard.
    void focusTile(DockItemView* tile);

    // The drag steps, also reached through Qt's drag events.
    int slot(QPointF p) const;
    QStringList folderPaths(const QMimeData& data);
    Qt::DropAction dragOperation(const QMimeData& data, QPointF p, Qt::DropActions possible);
    bool performDragOperation(const QMimeData& data);
    void dropOnto(DockItemView* tile, const std::optional<QString>& internalPath,
                  const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab go between the search field and the tiles, which are one stop.
    bool focusNextPrevChild(bool next) override;

private:
    struct DropCache {
        const QMimeData* data = nullptr;
        QStringList paths;
    };

    // The entry of the dock's own tile a drag carries.
    std::optional<QString> internalPath(const QMimeData& data) const;
    bool vertical() const;
    void updateGap(QPointF p);
    void clearGap();
    void setDropTile(DockItemView* tile);
    void draggingExited();
    // Starts or stops scrolling the tiles while a drag rests near one of their ends.
    void followDragScroll(QPointF p);
    void dragScrollStep();
    // The tiles moved under a still pointer: lays them out again without the hover label.
    void scrolled();
    bool handleSearchKey(int key);

    DockViewHost& controller_;
    Defaults& defaults_;
    Clock& clock_;
    const Desktop& desktop_;
    DockLayout layout_;
    std::map<QString, DockItemView*> tiles_;
    QFrame* divider_;
    QLabel* hint_;
    QLineEdit* searchField_;
    GripView* grip_;
    std::optional<DropCache> dropCache_;
    QPointer<DockItemView> dropTile_;
    QPointer<DockItemView> draggedTile_;
    QPointer<DockItemView> focusedTile_;
    QPointer<QParallelAnimationGroup> animation_;
    WorkRef dragScroll_;
    QPointF dragPoint_;
};

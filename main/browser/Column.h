#pragma once

#include "browser/BrowserRow.h"
#include "browser/SortKey.h"
#include "platform/Clock.h"
#include "platform/Geometry.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class BrowserPanel;
class ColumnModel;
class FloatingPanel;
class KeyTable;
class QKeyEvent;
class QLabel;
class QMenu;
class QModelIndex;
class QToolButton;

// One panel of the browser's cascade: a folder's title, its rows in the chosen order and a
// status line; or, first in the cascade, the search column with the results of the dock's
// search field. Turns the user's keys and clicks into browser actions.
class Column : public QObject {
    Q_OBJECT
public:
    static constexpr double width = 300;
    static constexpr double hoverDelay = 0.2;
    static constexpr double gridDelay = 0.75;

    // Where the browser placed the panel from: a parent's frame and row, or neither for a
    // column beside the dock.
    struct Beside {
        std::optional<Rect> parent;
        std::optional<Rect> row;
    };

    // A folder's column; its rows are listed on the browser's list queue and shown when they
    // arrive, the status line saying so meanwhile.
    Column(BrowserPanel& browser, int level, const QString& folder);
    // The search column: level 0, no folder.
    Column(BrowserPanel& browser, const QString& query, std::vector<BrowserRow> rows, int total);
    ~Column() override;

    int level() const { return level_; }
    // Empty in the search column.
    const QString& folder() const { return folder_; }
    bool isSearch() const { return isSearch_; }
    // The folder's rows have not arrived yet.
    bool isListing() const { return listWork_ != nullptr; }
    const Beside& placedBeside() const { return beside_; }
    void setPlacedBeside(Beside beside) { beside_ = std::move(beside); }
    // Shows a new result set (rows in ranking order, `total` matches in all) and sorts it.
    void setSearch(const QString& query, std::vector<BrowserRow> rows, int total);
    const std::vector<BrowserRow>& rows() const;
    std::optional<int> expandedRow() const { return expandedRow_; }
    // Marks the row whose folder the next column shows and selects exactly it.
    void setExpanded(std::optional<int> row);
    FloatingPanel& panel() const { return *panel_; }
    KeyTable& table() const { return *table_; }
    QString title() const;
    QString status() const;
    QStringList selectedPaths() const;
    std::vector<int> selectedRows() const;
    // The row's rectangle in global coordinates.
    Rect screenRect(int row) const;

    void resort();
    void showStatus();
    void reloadKeepingSelection();
    void focus();
    // Focuses the list and selects the first row when nothing is selected.
    void focusFirst();
    void show(bool key);
    void close();
    void cancelHover();
    // Fits the panel to its rows on a screen whose visible frame is `visible`.
    Size preferredSize(const Rect& visible) const;

    // From the list: true when the key was handled here.
    bool key(QKeyEvent* event);
    void hovered(int row);
    void pointerLeft();
    void setSort(SortKey key);
    std::unique_ptr<QMenu> sortMenu();

private:
    struct Listing;

    Column(BrowserPanel& browser, int level, const QString& folder, bool search);
    void list();
    void listed(Listing listing);
    void build();
    SortKey sortKey() const;
    std::vector<BrowserRow> sorted() const;
    void layout();
    void rowClicked(const QModelIndex& index);
    void rowDoubleClicked(const QModelIndex& index);
    void selectionChanged();
    void selectionPreview();
    void showContextMenu(QPoint at);
    void selectOnly(int row);
    std::optional<int> selectedRow() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    BrowserPanel& browser_;
    const int level_;
    const QString folder_;
    const bool isSearch_;
    std::unique_ptr<FloatingPanel> panel_;
    std::unique_ptr<ColumnModel> model_;
    std::vector<BrowserRow> listed_;
    std::optional<int> expandedRow_;
    QLabel* title_ = nullptr;
    QToolButton* finderButton_ = nullptr;
    QToolButton* sortButton_ = nullptr;
    QLabel* status_ = nullptr;
    KeyTable* table_ = nullptr;
    QString baseStatus_;
    int hoverRow_ = -1;
    WorkRef hoverWork_;
    WorkRef gridWork_;
    WorkRef listWork_;
    Beside beside_;
    // The keyboard asked for the first row before there were rows.
    bool focusFirstWhenListed_ = false;
};

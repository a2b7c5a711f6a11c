/*
 * Runs one column of the folder browser: a panel with a title, a sort button, a row list and a
 * status line, filled from a folder or from search results. Rows arrive either through list(),
 * which works on the list queue and hands a Listing back to listed(), or directly through
 * setSearch(). Both keep the arrival order in listed_ and give the model a sorted copy, so a
 * change of order can start from listed_ again. Hover, clicks, keys and selection changes become
 * calls to the browser, which opens further columns and previews; the column itself holds only its
 * expanded row, its hovered row and its pending work.
 */
#include "browser/Column.h"

#include "browser/BrowserPanel.h"
#include "browser/ColumnModel.h"
#include "browser/FolderContents.h"
#include "browser/KeyTable.h"
#include "browser/RecentlyUsed.h"
#include "browser/RowDelegate.h"
#include "browser/SearchResults.h"
#include "browser/SortMenu.h"
#include "browser/Sorting.h"
#include "model/FileManagerTexts.h"
#include "model/Paths.h"
#include "panels/BrowserPlacement.h"
#include "panels/FloatingPanel.h"
#include "platform/SerialQueue.h"
#include "platform/Workspace.h"
#include "ports/FileActionsPort.h"
#include "ports/PreviewPort.h"
#include "search/SearchIndex.h"
#include "tags/Tags.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace {

// An absent listing gives no rows, the same as an empty folder; the caller has to tell the two
// apart with a flag of its own.
std::vector<BrowserRow> rowsOf(const std::optional<std::vector<FolderContents::Row>>& listing) {
    std::vector<BrowserRow> rows;
    for (const FolderContents::Row& r : listing.value_or(std::vector<FolderContents::Row>()))
        rows.push_back({r.path, r.name, r.isFolder, std::nullopt});
    return rows;
}

// Only exactly 1 is singular: 1 gives "1 folder", 3 gives "3 folders".
QString counted(qsizetype n, const char* noun) {
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(noun)).arg(n == 1 ? "" : "s");
}

// Takes no keyboard focus, so a click on it leaves the arrow keys with the list.
QToolButton* flatButton(QWidget* parent, const QString& tooltip) {
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setToolTip(tooltip);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The common base of both public constructors. It builds empty widgets at a provisional height of
// 300; rows and title are set afterwards. The model's callback reads a path's tags with the
// learned tags of the moment of the call, not of construction.
Column::Column(BrowserPanel& browser, int level, const QString& folder, bool search)
    : browser_(browser), level_(level), folder_(folder), isSearch_(search),
      panel_(std::make_unique<FloatingPanel>(browser.desktop(), Size{width, 300})),
      model_(std::make_unique<ColumnModel>([&browser](const QString& path) {
          return Tags::readFile(path, browser.tags().learned());
      })) {
    build();
}

// Search results sit at level 0 with no folder, so Left and Backspace have no parent column to
// return to.
Column::Column(BrowserPanel& browser, const QString& query, std::vector<BrowserRow> rows, int total)
    : Column(browser, 0, QString(), true) {
    setSearch(query, std::move(rows), total);
}

// A folder's rows as the list queue hands them over: in listing order for later sorts, and
// sorted by the key and folder order asked for.
struct Column::Listing {
    // Kept apart from readable because each failure gets its own status text in listed().
    bool exists = false;
    bool readable = false;
    std::vector<BrowserRow> rows;
    std::vector<BrowserRow> sorted;
    // The order that sorted was made with. The setting can change while the work runs, and
    // listed() compares the two.
    SortKey key = SortKey::name;
    bool foldersOnTop = true;
};

Column::Column(BrowserPanel& browser, int level, const QString& folder)
    : Column(browser, level, folder, false) {
    // Empty parts are skipped, so "/home/docs/" gives "docs". The root "/" has no part left, and
    // the folder path itself becomes the title.
    const QString name = folder.section(u'/', -1, -1, QString::SectionSkipEmpty);
    title_->setText(displayable(name.isEmpty() ? folder : name));
    title_->setToolTip(displayable(folder));
    baseStatus_ = QStringLiteral("Loading…");
    showStatus();
    list();
}

// Starts the listing and returns at once. The key, the folder order and the learned tags are read
// here and handed to the work as copies, so the queue does not read settings that the main thread
// may change.
void Column::list() {
    const SortKey key = sortKey();
    const bool onTop = Sorting::foldersOnTop(browser_.defaults());
    // Listing and sorting a large folder takes a while: never on the main thread.
    Sorting::LastUsed used;
    // The last used times are needed for one key only; for the others an empty table goes along.
    if (key == SortKey::lastOpened)
        used = browser_.recentlyUsed().lastUsed();
    listWork_ =
        browser_.listQueue().run([this, folder = folder_, key, onTop,
                                  learned = browser_.tags().learned(), used = std::move(used)] {
            // This part runs on the list queue and fills only its own Listing. The function it
            // returns is what touches the column.
            Listing l;
            l.exists = exists(folder);
            const auto listing = FolderContents::contents(folder);
            l.readable = listing.has_value();
            l.rows = rowsOf(listing);
            l.sorted = Sorting::sort(l.rows, key, onTop, learned, used);
            l.key = key;
            l.foldersOnTop = onTop;
            // Runs only while the column is open: closing it cancels the work.
            return [this, l = std::move(l)]() mutable { listed(std::move(l)); };
        });
}

// Takes over a finished listing. listed_ has to be set before the model's rows, because sorted()
// reads it when the order has changed.
void Column::listed(Listing listing) {
    listWork_.reset();
    listed_ = std::move(listing.rows);
    // The order asked for while listing, if it changed meanwhile.
    const bool sameOrder = listing.key == sortKey() &&
                           listing.foldersOnTop == Sorting::foldersOnTop(browser_.defaults());
    // The order made on the queue is used if it still fits; otherwise the rows are sorted again
    // here with the present settings.
    model_->setRows(sameOrder ? std::move(listing.sorted) : sorted());
    const auto& r = model_->rows();
    if (!listing.exists) {
        baseStatus_ = QStringLiteral("Not available - is its drive connected?");
    } else if (!listing.readable) {
        // There, but it cannot be listed (no permission, or no longer a folder): not empty.
        baseStatus_ = QStringLiteral("Cannot read this folder");
    } else if (r.empty()) {
        baseStatus_ = QStringLiteral("Empty folder");
    } else {
        // Folders are counted and the rest are files, leaving out a part that is zero: 4 rows with
        // 3 folders give "3 folders, 1 file".
        const auto folders = std::count_if(r.begin(), r.end(), [](auto& x) { return x.isFolder; });
        QStringList parts;
        if (folders > 0)
            parts << counted(folders, "folder");
        if (qsizetype(r.size()) > folders)
            parts << counted(qsizetype(r.size()) - folders, "file");
        baseStatus_ = parts.join(QStringLiteral(", "));
    }
    showStatus();
    if (!r.empty())
        table_->scrollToTop();
    browser_.listed(*this);
    // The exchange comes first in the condition, so the request is used up even when the folder is
    // empty or a row is already selected.
    if (std::exchange(focusFirstWhenListed_, false) && !r.empty() && selectedRows().empty())
        selectOnly(0);
}

// Replaces the results in place, so one column can serve a query while it is being typed.
// Expansion and selection are dropped, as their row numbers belonged to the old results.
void Column::setSearch(const QString& query, std::vector<BrowserRow> rows, int total) {
    // Counted before the rows are moved away below.
    const int shown = int(rows.size());
    // Pending work was for rows that are gone.
    cancelHover();
    cancelWork(gridWork_);
    listed_ = std::move(rows);
    expandedRow_.reset();
    model_->setRows(sorted());
    title_->setText(displayable(QStringLiteral("\u201C%1\u201D").arg(query)));
    title_->setToolTip(QString());
    const SearchIndex& index = browser_.searchIndex();
    baseStatus_ = SearchResults::status(index.isBuilding(), index.count() > 0, shown, total);
    showStatus();
    table_->clearSelection();
    if (!listed_.empty())
        table_->scrollToTop();
}

// The pending callbacks hold a pointer to this column, so none may stay scheduled once it is gone.
Column::~Column() {
    cancelWork(hoverWork_);
    cancelWork(gridWork_);
    cancelWork(listWork_);
}

const std::vector<BrowserRow>& Column::rows() const {
    return model_->rows();
}

// Creates the widgets once. They are children of the panel, which owns them; the members are plain
// pointers to them.
void Column::build() {
    FloatingPanel* p = panel_.get();
    title_ = new QLabel(p);
    QFont titleFont = title_->font();
    titleFont.setPixelSize(13);
    titleFont.setWeight(QFont::DemiBold);
    title_->setFont(titleFont);
    sortButton_ = flatButton(p, QStringLiteral("Sort By"));
    sortButton_->setText(QStringLiteral("⇅"));
    connect(sortButton_, &QToolButton::clicked, this, [this] {
        std::unique_ptr<QMenu> menu = sortMenu();
        // popup() returns while the menu is still showing, so the unique_ptr must let go of it
        // here. Hiding deletes it, and only later from the event loop, so that the chosen action
        // can still run.
        QMenu* m = menu.release();
        connect(m, &QMenu::aboutToHide, m, &QObject::deleteLater);
        m->popup(sortButton_->mapToGlobal(QPoint(0, sortButton_->height() + 2)));
    });
    const QString fileManager = browser_.workspace().fileManagerName();
    finderButton_ =
        flatButton(p, FileManagerTexts::text(FileManagerTexts::Id::openFolderIn, fileManager));
    // The leading space sets the text off from the icon.
    finderButton_->setText(u' ' +
                           FileManagerTexts::text(FileManagerTexts::Id::openIn, fileManager));
    finderButton_->setIcon(
        QIcon::fromTheme(QStringLiteral("folder"), p->style()->standardIcon(QStyle::SP_DirIcon)));
    finderButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QFont small = finderButton_->font();
    small.setPixelSize(11);
    finderButton_->setFont(small);
    connect(finderButton_, &QToolButton::clicked, this,
            [this] { browser_.fileActions().open(folder_); });
    status_ = new QLabel(p);
    status_->setFont(small);
    // Secondary text, from the palette of the moment.
    status_->setForegroundRole(QPalette::PlaceholderText);

    table_ = new KeyTable(*this, p);
    // The model comes before the connections below: setModel() gives the view a new selection
    // model, and a connection made earlier would listen to the old one.
    table_->setModel(model_.get());
    table_->setItemDelegate(new RowDelegate(*model_, browser_.icons(), isSearch_, table_));
    table_->setUniformItemSizes(true);
    table_->setFrameShape(QFrame::NoFrame);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setDragEnabled(true);
    table_->setDragDropMode(QAbstractItemView::DragOnly);
    table_->setDefaultDropAction(Qt::CopyAction);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table_->viewport()->setAutoFillBackground(false);
    // A thin grey scroller on the plate, light or dark, without arrows.
    table_->setStyleSheet(QStringLiteral(
        "QListView { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 8px; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 134, 120); border-radius: 3px;"
        " min-height: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"));
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QWidget::customContextMenuRequested, this, &Column::showContextMenu);
    connect(table_, &QAbstractItemView::clicked, this, &Column::rowClicked);
    connect(table_, &QAbstractItemView::doubleClicked, this, &Column::rowDoubleClicked);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Column::selectionChanged);

    // The search column lists no folder to show there.
    finderButton_->setHidden(isSearch_);
    // Found by this name in the window list (the e2e tests do).
    p->setWindowTitle(isSearch_ ? QStringLiteral("Tenvo Search")
                                : QStringLiteral("Tenvo Column: ") +
                                      displayable(folder_.section(u'/', -1)));
    table_->setAccessibleName(isSearch_ ? QStringLiteral("Search results")
                                        : displayable(folder_.section(u'/', -1)));
    // Cancelling in one column closes the whole browser, not this column alone.
    p->onCancel = [this] { browser_.closeAll(); };
    // The panel is resized from outside this class; the filter lets the views follow it.
    p->installEventFilter(this);
    layout();
}

bool Column::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_.get() && event->type() == QEvent::Resize)
        layout();
    return QObject::eventFilter(watched, event);
}

// Places are reckoned from the bottom-left corner. The top edge is H - y - height, so the title at
// y = H - 28 with height 17 starts 11 below the top, and the list runs from 40 below the top to 24
// above the bottom.
void Column::layout() {
    // The views' places from the bottom-left corner, turned to the panel's top-left space.
    const int W = panel_->width(), H = panel_->height();
    // Width taken by the file manager button. It stays 0 in the search column, where the title and
    // the sort button use the space instead.
    int f = 0;
    if (!finderButton_->isHidden()) {
        // A long file manager name leaves the title too little room: the icon alone then,
        // its tooltip says where it opens.
        finderButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The text is tried first on each layout, so it comes back when the panel grows. At a
        // width of 300 the button may take up to 120.
        if (finderButton_->sizeHint().width() > W * 2 / 5)
            finderButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
        f = finderButton_->sizeHint().width();
    }
    const auto place = [H](QWidget* w, int x, int y, int width, int height) {
        w->setGeometry(x, H - y - height, width, height);
    };
    place(sortButton_, W - f - 34, H - 32, 26, 24);
    place(title_, 12, H - 28, W - f - 54, 17);
    place(finderButton_, W - f - 6, H - 32, f, 24);
    place(table_, 4, 24, W - 8, H - 64);
    place(status_, 12, 5, W - 24, 15);
}

QString Column::title() const {
    return title_->text();
}

QString Column::status() const {
    return status_->text();
}

// Depends on the rows present now. A folder still being listed counts as zero rows, which is why
// listed() reports to the browser for a new size.
Size Column::preferredSize(const Rect& visible) const {
    return BrowserPlacement::columnSize(int(rows().size()), RowDelegate::rowHeight(isSearch_),
                                        visible);
}

// Ascending row numbers. The selection model gives no such order, and callers rely on it:
// selectedRow() takes the front as the topmost row, and selectedPaths() follows the order on
// screen.
std::vector<int> Column::selectedRows() const {
    std::vector<int> out;
    for (const QModelIndex& i : table_->selectionModel()->selectedRows())
        out.push_back(i.row());
    std::sort(out.begin(), out.end());
    return out;
}

QStringList Column::selectedPaths() const {
    QStringList out;
    for (int r : selectedRows())
        out << rows()[size_t(r)].path;
    return out;
}

// The topmost selected row, which need not be the one clicked last.
std::optional<int> Column::selectedRow() const {
    const std::vector<int> s = selectedRows();
    if (s.empty())
        return std::nullopt;
    return s.front();
}

// Replaces the whole selection. If that changes anything, selectionChanged() runs before this
// returns.
void Column::selectOnly(int row) {
    table_->selectionModel()->setCurrentIndex(model_->index(row),
                                              QItemSelectionModel::ClearAndSelect);
}

// Marks the row whose contents stand in the next column and selects it. Passing nothing clears the
// mark but leaves the selection as it is.
void Column::setExpanded(std::optional<int> row) {
    expandedRow_ = row;
    if (row)
        selectOnly(*row);
}

Rect Column::screenRect(int row) const {
    const QRect local = table_->visualRect(model_->index(row));
    const QRect global(table_->viewport()->mapToGlobal(local.topLeft()), local.size());
    // Through the panel's own conversion, so that rows and frames agree.
    const Rect frame = panel_->frame();
    const QPoint inPanel = panel_->mapFromGlobal(global.topLeft());
    // Screen rectangles here have their origin at the bottom left, while Qt counts down from the
    // top. With the frame's top at 900, a row 40 below it and 24 high gets its bottom edge at 836.
    return Rect(frame.minX() + inPanel.x(), frame.maxY() - inPanel.y() - local.height(),
                local.width(), local.height());
}

// With two or more rows selected the count and hint replace the base text; otherwise baseStatus_
// returns.
void Column::showStatus() {
    const std::vector<int> selected = selectedRows();
    if (selected.size() >= 2) {
        status_->setText(
            QStringLiteral("%1 selected · drag them, or right-click for all").arg(selected.size()));
        return;
    }
    const SortKey key = sortKey();
    // The order is named only when it is neither of the two defaults, name and relevance, and
    // there are rows to which it applies.
    const bool suffix = key != SortKey::name && key != SortKey::relevance && !rows().empty();
    status_->setText(baseStatus_ +
                     (suffix ? QStringLiteral(" · by ") + SortKeys::title(key) : QString()));
}

// Applies the present order to the rows already held, without listing again. The expanded row is
// followed by its path, because its number changes: a folder at row 1 may land at row 4. Any other
// selection is not kept.
void Column::resort() {
    // Must be read before setRows(), while the number still refers to the old order.
    const std::optional<QString> expandedPath =
        expandedRow_ ? std::optional(rows()[size_t(*expandedRow_)].path) : std::nullopt;
    model_->setRows(sorted());
    showStatus();
    const auto& r = rows();
    const auto found =
        expandedPath ? std::find_if(r.begin(), r.end(),
                                    [&](const BrowserRow& x) { return x.path == *expandedPath; })
                     : r.end();
    if (found != r.end()) {
        setExpanded(int(found - r.begin()));
        table_->scrollTo(model_->index(*expandedRow_));
    } else {
        expandedRow_.reset();
        table_->clearSelection();
    }
}

// Refreshes only the tags. The rows are not set again, so row numbers and the expanded row stay
// valid.
void Column::reloadKeepingSelection() {
    model_->refreshTags();
}

void Column::focus() {
    panel_->makeKey();
    table_->setFocus();
}

void Column::focusFirst() {
    focus();
    // While the folder is still loading there is no row to select, so listed() makes the selection
    // when the rows arrive.
    focusFirstWhenListed_ = isListing();
    if (!rows().empty() && selectedRows().empty())
        selectOnly(0);
}

void Column::show(bool key) {
    panel_->orderFrontRegardless();
    if (key)
        focus();
}

// Cancels all pending work before hiding, so that no late hover or grid timer opens something for
// a closed column.
void Column::close() {
    cancelHover();
    cancelWork(gridWork_);
    // A listing that arrives for a closed column is dropped.
    cancelWork(listWork_);
    panel_->orderOut();
}

void Column::cancelHover() {
    cancelWork(hoverWork_);
}

// Returns whether the key was used. Keys such as Return or Space count as used even with nothing
// selected; others give false.
bool Column::key(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // All three modifiers with a digit choose a sort order. A digit without an order falls through
    // to the switch and is reported as unused.
    if ((mods & all) == all && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
        if (const auto key = SortKeys::fromDigit(QString(QChar(u'0' + event->key() - Qt::Key_0)))) {
            setSort(*key);
            return true;
        }
    }
    if ((mods & all) == Qt::ControlModifier && event->key() == Qt::Key_A) {
        table_->selectAll();
        showStatus();
        return true;
    }
    const std::optional<int> row = selectedRow();
    // Points into the model's rows, so it is good only until they are set again.
    const BrowserRow* r = row ? &rows()[size_t(*row)] : nullptr;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (r && r->isFolder)
            browser_.expand(*this, *row, true);
        else if (r)
            browser_.fileActions().open(r->path);
        return true;
    case Qt::Key_Right:
        // On a folder Right goes into it; on a file, or with no selection, it turns the preview's
        // page.
        if (r && r->isFolder)
            browser_.expand(*this, *row, true);
        else if (browser_.preview().isVisible())
            browser_.preview().nextPage();
        return true;
    case Qt::Key_Space:
        if (row)
            browser_.previewFile(*this, *row);
        return true;
    case Qt::Key_Left:
        // Left goes back to the parent column. The first column has none, so there it turns the
        // preview back a page.
        if (level_ >= 1)
            browser_.leave(*this);
        else if (browser_.preview().isVisible())
            browser_.preview().prevPage();
        return true;
    case Qt::Key_Backspace:
        if (level_ >= 1)
            browser_.leave(*this);
        return true;
    default:
        return false;
    }
}

// Starts the wait for a row under the pointer. Moves within the same row change nothing, so they
// do not restart the wait; another row or -1 cancels it.
void Column::hovered(int row) {
    if (row == hoverRow_)
        return;
    hoverRow_ = row;
    cancelWork(hoverWork_);
    // With several rows selected, hovering opens nothing, so the pointer can cross other rows
    // without disturbing the selection's preview.
    if (selectedRows().size() >= 2 || row < 0 || row >= int(rows().size()))
        return;
    hoverWork_ = browser_.clock().after(hoverDelay, [this, row] {
        hoverWork_.reset();
        // The pointer may have moved on, or the rows may have been replaced by fewer, during the
        // wait.
        if (hoverRow_ != row || row >= int(rows().size()))
            return;
        // A folder opens without taking the keyboard. Resting on a file closes the columns that an
        // expanded folder had opened after this one.
        if (rows()[size_t(row)].isFolder)
            browser_.expand(*this, row, false);
        else if (expandedRow_ && browser_.hasColumnsAfter(*this))
            browser_.collapse(*this);
    });
}

void Column::pointerLeft() {
    // Forgetting the row lets the same row start a new wait when the pointer comes back.
    hoverRow_ = -1;
    cancelHover();
}

void Column::rowClicked(const QModelIndex& index) {
    showStatus();
    const Qt::KeyboardModifiers mods = table_->clickModifiers();
    // A click that extends or reduces the selection concerns the whole selection, so it must not
    // open the one row under it.
    if (mods & (Qt::ShiftModifier | Qt::ControlModifier) || selectedRows().size() >= 2) {
        selectionPreview();
        return;
    }
    if (!index.isValid())
        return;
    if (rows()[size_t(index.row())].isFolder)
        browser_.expand(*this, index.row(), false);
    else
        browser_.previewFile(*this, index.row());
}

// Folders are left out: the single click has already expanded them.
void Column::rowDoubleClicked(const QModelIndex& index) {
    if (index.isValid() && !rows()[size_t(index.row())].isFolder)
        browser_.fileActions().open(rows()[size_t(index.row())].path);
}

// Shows what the selection calls for. Several rows wait for gridDelay, and each further change
// restarts the wait, so dragging a selection over many rows builds one grid.
void Column::selectionPreview() {
    cancelWork(gridWork_);
    const QStringList paths = selectedPaths();
    if (paths.size() > 1) {
        gridWork_ = browser_.clock().after(gridDelay, [this] {
            gridWork_.reset();
            // Read again when the wait ends, since the selection may have shrunk to one row.
            const QStringList now = selectedPaths();
            if (now.size() > 1)
                browser_.previewMany(*this, now);
        });
    } else if (paths.size() == 1 && !browser_.preview().many().isEmpty()) {
        // Back to one row while a grid was up: a file replaces the grid with its own preview, a
        // folder leaves the preview alone.
        const int row = selectedRows().front();
        if (!rows()[size_t(row)].isFolder)
            browser_.previewFile(*this, row);
    }
}

void Column::selectionChanged() {
    showStatus();
    const std::vector<int> selected = selectedRows();
    // The grid, or one of its files shown large, follows the selection (a right-click on
    // another row selects that row alone).
    if (selected.size() > 1 || !browser_.preview().many().isEmpty())
        selectionPreview();
    // Only selection by keyboard acts here; clicks are handled by rowClicked().
    if (table_->keyDriven() && selected.size() == 1) {
        const int row = selected.front();
        if (rows()[size_t(row)].isFolder) {
            // hovered() ignores the row it already knows. Without the reset, moving by key onto
            // the folder under a resting pointer would not open it. Going through hovered() also
            // keeps the delay, so folders passed quickly stay closed.
            hoverRow_ = -1;
            hovered(row);
        } else {
            browser_.previewFile(*this, row);
        }
    }
}

// Search and folders have separate settings, and all folder columns share one.
SortKey Column::sortKey() const {
    return isSearch_ ? Sorting::searchKey(browser_.defaults())
                     : Sorting::folderKey(browser_.defaults());
}

// Search results by relevance keep their ranking, folders among files.
std::vector<BrowserRow> Column::sorted() const {
    const SortKey key = sortKey();
    const Sorting::LastUsed none;
    // Sorts from listed_ rather than from the model's rows, so choosing relevance again brings the
    // original ranking back.
    return Sorting::sort(listed_, key,
                         key != SortKey::relevance && Sorting::foldersOnTop(browser_.defaults()),
                         browser_.tags().learned(),
                         key == SortKey::lastOpened ? browser_.recentlyUsed().lastUsed() : none);
}

// Stores the key, then has the browser sort its columns again, because the setting does not belong
// to this column alone.
void Column::setSort(SortKey key) {
    if (isSearch_)
        Sorting::setSearchKey(browser_.defaults(), key);
    else
        Sorting::setFolderKey(browser_.defaults(), key);
    browser_.resortAll();
}

std::unique_ptr<QMenu> Column::sortMenu() {
    return SortMenu::make(
        isSearch_ ? SortKeys::forSearch() : SortKeys::forFolders(), sortKey(),
        Sorting::foldersOnTop(browser_.defaults()), [this](SortKey k) { setSort(k); },
        [this] {
            // The setting is read when the entry is chosen, not when the menu is made, so it flips
            // the value of that moment.
            Sorting::setFoldersOnTop(browser_.defaults(),
                                     !Sorting::foldersOnTop(browser_.defaults()));
            browser_.resortAll();
        });
}

void Column::showContextMenu(QPoint at) {
    const QModelIndex index = table_->indexAt(at);
    if (!index.isValid())
        return;
    const BrowserRow& r = rows()[size_t(index.row())];
    const QStringList kept = browser_.dock().keptPaths();
    const std::vector<int> selected = selectedRows();
    // A right-click inside a selection of two or more offers actions for all of it; on any other
    // row the menu is for that row alone.
    const bool inSelection =
        std::find(selected.begin(), selected.end(), index.row()) != selected.end();
    std::unique_ptr<QMenu> menu =
        inSelection && selected.size() >= 2
            ? browser_.fileActions().menu(selectedPaths(), QSet<QString>(kept.begin(), kept.end()),
                                          r.path, table_)
            : browser_.fileActions().menu(r.path, r.isFolder, kept.contains(r.path), table_);
    QMenu* m = menu.release();
    // The dock is told before the menu shows. As popup() does not wait, the flag is taken back
    // when the menu hides.
    browser_.dock().setMenuOpen(true);
    connect(m, &QMenu::aboutToHide, this, [this, m] {
        browser_.dock().setMenuOpen(false);
        m->deleteLater();
    });
    m->popup(table_->viewport()->mapToGlobal(at));
}

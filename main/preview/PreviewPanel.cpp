/*
 * Drives the preview window: show() puts one file into the view, showMany() several into the grid,
 * and pick() and backToGrid() move between the two. path_ and many_ hold the state: path_ alone is
 * a single file, many_ alone the grid, both together a file picked from the grid. The view reports
 * page changes through pagesChanged(), which sets the page controls and the info line. layout()
 * places the parts by hand, so it has to follow a change of text, visibility or panel size.
 */
#include "preview/PreviewPanel.h"

#include "browser/FileStat.h"
#include "browser/FolderContents.h"
#include "model/FileManagerTexts.h"
#include "model/Paths.h"
#include "panels/FloatingPanel.h"
#include "panels/ResizeGrip.h"
#include "platform/Trace.h"
#include "platform/Workspace.h"
#include "ports/FileActionsPort.h"
#include "preview/FileDragView.h"
#include "preview/PageControls.h"
#include "preview/PreviewGrid.h"
#include "preview/PreviewSize.h"
#include "preview/PreviewView.h"
#include "tags/Tags.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

QLabel* label(QWidget* parent, double points, QFont::Weight weight) {
    auto* l = new QLabel(parent);
    QFont f = l->font();
    f.setPointSizeF(points);
    f.setWeight(weight);
    l->setFont(f);
    return l;
}

QPushButton* button(QWidget* parent, const QString& title, const QString& tip = {}) {
    auto* b = new QPushButton(title, parent);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

const QString dragTip = QStringLiteral("Drag into any app, or onto the dock");

} // namespace

// Makes just the window and its keys; build() adds the contents. Keys need no built view: turn()
// and openFile() go by path_ and many_, which are empty until build() has run.
PreviewPanel::PreviewPanel(Services services)
    : s_(services), panel_(std::make_unique<FloatingPanel>(services.desktop, PreviewSize::design)) {
    FloatingPanel* p = panel_.get();
    p->setWindowTitle(QStringLiteral("Tenvo Preview"));
    p->setMinSize(PreviewSize::minimum);
    p->resize(int(PreviewSize::saved(s_.defaults).width),
              int(PreviewSize::saved(s_.defaults).height));
    p->onCancel = [this] {
        hide();
        keyboardBack();
    };
    p->onKey = [this](QKeyEvent* event) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            openFile();
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_Left:
            prevPage();
            return true;
        case Qt::Key_PageDown:
        case Qt::Key_Right:
            nextPage();
            return true;
        default:
            return false;
        }
    };
}

// The contents are made when the panel first shows: a dock whose files are never previewed
// pays for no text widgets, fonts or icons of the preview.
void PreviewPanel::build() {
    if (view_)
        return;
    FloatingPanel* p = panel_.get();

    gridScroll_ = new QScrollArea(p);
    gridScroll_->setFrameShape(QFrame::NoFrame);
    // The cells' group, not a bare pane; the role goes first (see Accessibility).
    gridScroll_->setProperty("accessibleRole", int(QAccessible::Grouping));
    gridScroll_->setAccessibleName(QStringLiteral("Selected files"));
    gridScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    gridScroll_->setAttribute(Qt::WA_TranslucentBackground);
    gridScroll_->viewport()->setAutoFillBackground(false);
    grid_ = new PreviewGrid({s_.clock, s_.thumbnails, s_.workspace, s_.tags});
    gridScroll_->setWidget(grid_);
    // Setting the widget fills its background; the plate shows through instead.
    grid_->setAutoFillBackground(false);
    gridScroll_->hide();
    gridScroll_->viewport()->installEventFilter(this);

    all_ = button(p, {});
    all_->hide();
    connect(all_, &QPushButton::clicked, this, [this] {
        backToGrid();
        keyboardBack();
    });

    dragIcon_ = new FileDragView(p);
    dragIcon_->setToolTip(dragTip);
    name_ = label(p, 13, QFont::DemiBold);
    info_ = label(p, 11, QFont::Normal);
    // Secondary text, from the palette of the moment.
    info_->setForegroundRole(QPalette::PlaceholderText);
    // A long date or many tags go on to a second line rather than off the edge.
    info_->setWordWrap(true);

    view_ = new PreviewView({s_.pdfQueue, s_.pdfModule, s_.decodeQueue, s_.workspace}, p);
    view_->onPages = [this] { pagesChanged(); };

    // Chevrons as text, so that a disabled button shows it in the dimmed colour.
    prev_ = button(p, QStringLiteral("‹"), QStringLiteral("Previous page (←)"));
    prev_->setAccessibleName(QStringLiteral("Previous page (←)"));
    connect(prev_, &QPushButton::clicked, this, [this] {
        prevPage();
        keyboardBack();
    });
    pageField_ = new QLabel(p);
    pageField_->setAlignment(Qt::AlignCenter);
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPointSizeF(11.5);
    digits.setWeight(QFont::Medium);
    pageField_->setFont(digits);
    next_ = button(p, QStringLiteral("›"), QStringLiteral("Next page (→)"));
    next_->setAccessibleName(QStringLiteral("Next page (→)"));
    connect(next_, &QPushButton::clicked, this, [this] {
        nextPage();
        keyboardBack();
    });
    for (QPushButton* b : {prev_, next_}) {
        QFont chevron = b->font();
        chevron.setPointSizeF(17);
        chevron.setWeight(QFont::Bold);
        b->setFont(chevron);
    }

    share_ = button(p, QStringLiteral(" Share"), QStringLiteral("Share"));
    share_->setIcon(QIcon::fromTheme(QStringLiteral("document-send")));
    connect(share_, &QPushButton::clicked, this, [this] { share(); });
    finder_ = button(
        p, FileManagerTexts::text(FileManagerTexts::Id::showIn, s_.workspace.fileManagerName()));
    connect(finder_, &QPushButton::clicked, this, [this] {
        showInFinder();
        keyboardBack();
    });
    open_ = button(p, QStringLiteral("Open"));
    connect(open_, &QPushButton::clicked, this, [this] {
        openFile();
        keyboardBack();
    });

    grid_->onPick = [this](const QString& path) {
        pick(path);
        keyboardBack();
    };
    grid_->onOpen = [this](const QString& path) { s_.fileActions.open(path); };

    leftGrip_ = new ResizeGrip(p, true);
    rightGrip_ = new ResizeGrip(p, false);
    for (ResizeGrip* grip : {leftGrip_, rightGrip_}) {
        grip->setParent(p);
        grip->onDone = [this] { PreviewSize::store(s_.defaults, currentSize()); };
    }

    // Installed after the widgets are made, because a resize runs layout(), which needs them.
    p->installEventFilter(this);
    pagesChanged();
    layout();
}

PreviewPanel::~PreviewPanel() = default;

// Watches two objects: a resized panel lays everything out, a resized grid viewport (also when its
// scroll bar comes or goes) rearranges the cells. Returning false lets both widgets still handle
// the event.
bool PreviewPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == panel_.get())
            layout();
        else if (!gridScroll_->isHidden())
            grid_->relayout(gridScroll_->viewport()->width());
    }
    return false;
}

// Laid out from the fonts and the buttons' own sizes, so that nothing is cut or covered at
// any scale: the page controls get their own row above the buttons when one row is too narrow.
void PreviewPanel::layout() {
    const int w = panel_->width();
    const int h = panel_->height();
    constexpr int margin = 12;
    constexpr int gap = 6;
    dragIcon_->setGeometry(14, 14, 36, 36);
    const int textX = 58;
    const QSize allSize = all_->sizeHint().expandedTo({92, 26});
    // isHidden() tells what was asked of this widget itself; isVisible() would be false for it
    // whenever the panel is not on screen yet.
    const int allWidth = all_->isHidden() ? 0 : allSize.width() + gap;
    const int nameWidth = std::max(0, w - textX - margin - allWidth);
    // Shortened from nameText_, not from the label, which may already hold a shortened name. At a
    // panel width of 540 the name gets 540 − 58 − 12 = 470, less 98 or more when the button back
    // to the grid shows.
    name_->setText(name_->fontMetrics().elidedText(nameText_, Qt::ElideMiddle, nameWidth));
    name_->setGeometry(textX, 14, nameWidth, name_->fontMetrics().height());
    const int infoWidth = std::max(0, w - textX - margin);
    info_->setGeometry(textX, name_->geometry().bottom() + 3, infoWidth,
                       info_->heightForWidth(infoWidth));
    all_->setGeometry(w - margin - allSize.width(), 14, allSize.width(), allSize.height());
    // The view starts below the lowest header part. The icon alone ends at 49 (14 + 36 − 1), so
    // top is at least 59.
    const int top = std::max({dragIcon_->geometry().bottom(), info_->geometry().bottom(),
                              all_->isHidden() ? 0 : all_->geometry().bottom()}) +
                    10;

    const int rowHeight = std::max({28, open_->sizeHint().height(), next_->sizeHint().height()});
    // Clear of the corner grips.
    const int barTop = h - 16 - rowHeight;
    // Placed from right to left. After the loop x lies one gap too far left, which buttonsLeft
    // adds back to get the left edge of share_.
    int x = w - margin;
    for (QPushButton* b : {open_, finder_, share_}) {
        const int bw = std::max(b == open_ ? 76 : 0, b->sizeHint().width());
        x -= bw;
        b->setGeometry(x, barTop, bw, rowHeight);
        x -= gap;
    }
    const int buttonsLeft = x + gap;
    const int chevron = std::max(40, next_->sizeHint().width());
    const QFontMetrics digits = pageField_->fontMetrics();
    // Room for the widest label as well as the current one: “Page 1 of 12” takes as much as “Page
    // 12 of 12”, so next_ stays in place while pages turn.
    const int pageWidth = std::max(digits.horizontalAdvance(pageField_->text()),
                                   digits.horizontalAdvance(widestPage_)) +
                          8;
    // Chevrons of 40 and a label of 100 need 12 + 80 + 100 + 12 = 204. If the buttons begin left
    // of that, the page controls move up a row: from 426 to 392 in a panel 470 high with rows of
    // 28.
    const bool ownRow =
        !pageField_->isHidden() && margin + 2 * chevron + pageWidth + 2 * gap > buttonsLeft;
    const int pageTop = ownRow ? barTop - gap - rowHeight : barTop;
    prev_->setGeometry(margin, pageTop, chevron, rowHeight);
    pageField_->setGeometry(margin + chevron + 2, pageTop, pageWidth, rowHeight);
    next_->setGeometry(pageField_->geometry().right() + 3, pageTop, chevron, rowHeight);

    view_->setGeometry(margin, top, w - 2 * margin, std::max(0, pageTop - 10 - top));
    gridScroll_->setGeometry(view_->geometry());
    leftGrip_->setGeometry(0, h - 16, 16, 16);
    rightGrip_->setGeometry(w - 16, h - 16, 16, 16);
}

void PreviewPanel::front(Point at) {
    panel_->setFrameOrigin(at);
    panel_->orderFrontRegardless();
}

// Drops the list, the grid and its requests first; pick() puts the list back afterwards. The page
// count is not known yet, so the info line begins without it and refreshInfo() adds it later.
void PreviewPanel::show(const QString& path, Point at) {
    build();
    many_.clear();
    all_->hide();
    gridScroll_->hide();
    grid_->clear();
    view_->show();
    dragIcon_->setToolTip(dragTip);
    path_ = path;
    dragIcon_->setPaths({path});
    dragIcon_->setImage(s_.workspace.icon(path, true).pixmap(72).toImage());
    nameText_ = s_.workspace.displayName(path);
    name_->setToolTip(displayable(path));
    setInfo(0);
    layout();
    // After layout(), so the view already has its new size when it asks for a picture.
    view_->showFile(path);
    front(at);
    if (Trace::enabled())
        Trace::line(qPrintable(QStringLiteral("preview: ") + displayable(path)));
}

// The title, tooltip and total size cover all the paths, though the grid takes at most
// GridLayout::maxItems. An empty list changes nothing.
void PreviewPanel::showMany(const QStringList& paths, Point at) {
    if (paths.isEmpty())
        return;
    if (paths.size() == 1) {
        show(paths.front(), at);
        return;
    }
    build();
    // Stops the work on the last file and, through onPages, has pagesChanged() hide the page
    // controls.
    view_->showFile({});
    path_.reset();
    many_ = paths;
    all_->hide();
    view_->hide();
    gridScroll_->show();
    dragIcon_->setPaths(paths);
    dragIcon_->setImage(s_.workspace.icon(paths.front(), true).pixmap(72).toImage());
    dragIcon_->setToolTip(
        QStringLiteral("Drag all %1 into any app, or onto the dock").arg(paths.size()));
    nameText_ = QStringLiteral("%1 items selected").arg(paths.size());
    QStringList shown;
    for (const QString& p : paths)
        shown << displayable(p);
    name_->setToolTip(shown.join(u'\n'));
    qint64 total = 0;
    for (const QString& p : paths)
        if (const std::optional<FileStat> st = FileStat::read(p))
            total += st->size;
    info_->setText(FolderContents::formatSize(total) +
                   QStringLiteral(" · click one to see it large, double-click to open it"));
    layout();
    // After layout(), which gives the viewport the width that the cells are placed by.
    grid_->setPaths(paths, gridScroll_->viewport()->width());
    gridScroll_->verticalScrollBar()->setValue(0);
    front(at);
    if (Trace::enabled())
        Trace::line(qPrintable(QStringLiteral("preview grid: %1 files").arg(paths.size())));
}

void PreviewPanel::focus() {
    if (isVisible())
        panel_->makeKey();
}

void PreviewPanel::keyboardBack() {
    if (onKeyboardBack)
        onKeyboardBack();
}

// show() clears many_ and hides the button, so the list is copied first and both are restored
// after it. With path_ and many_ both set, backToGrid() still has its list while opening and
// sharing act on the picked file. The second layout() makes room for the button beside the name.
void PreviewPanel::pick(const QString& path) {
    const QStringList keep = many_;
    show(path, panel_->frame().origin);
    many_ = keep;
    all_->setText(QStringLiteral("‹ All %1").arg(keep.size()));
    all_->show();
    layout();
}

// Hands many_ over by reference, so showMany() must not clear many_ before it has finished with
// its paths.
void PreviewPanel::backToGrid() {
    showMany(many_, panel_->frame().origin);
}

// The first test also covers a panel never shown, whose view_ and grid_ are still null, as path_
// and many_ are empty then. onClose runs last, when the state is already emptied.
void PreviewPanel::hide() {
    if (!isVisible() && !path_ && many_.isEmpty())
        return;
    view_->showFile({});
    grid_->clear();
    many_.clear();
    path_.reset();
    panel_->orderOut();
    if (onClose)
        onClose();
}

bool PreviewPanel::isVisible() const {
    return panel_->isVisible();
}

Size PreviewPanel::currentSize() const {
    return panel_->frame().size;
}

void PreviewPanel::setWidth(double width) {
    panel_->setContentSize({width, currentSize().height});
}

void PreviewPanel::restoreSavedSize() {
    panel_->setContentSize(PreviewSize::saved(s_.defaults));
}

void PreviewPanel::fitTo(const Rect& visible) {
    if (const std::optional<Size> s = PreviewSize::fitted(currentSize(), visible))
        panel_->setContentSize(*s);
}

const void* PreviewPanel::window() const {
    return panel_.get();
}

// Does nothing for the grid, whose info line showMany() has written. The new text may wrap to
// another number of lines, hence the layout.
void PreviewPanel::setInfo(int pages) {
    if (!path_)
        return;
    info_->setText(FolderContents::fileInfo(*path_, pages, s_.tags.learned()));
    layout();
}

void PreviewPanel::refreshInfo() {
    if (!view_)
        return;
    const int n = view_->pageCount();
    // A PDF tells its page count even for one page; other files only when they have pages.
    setInfo(view_->kind() == PreviewView::Kind::pdf || n >= 2 ? n : 0);
}

// Runs whenever the view sets its page or page count. widestPage_ is the label of the last page,
// such as “Page 12 of 12”. While the count is 0 the info line stays as it was written before.
void PreviewPanel::pagesChanged() {
    const PageControls c = PageControls::of(view_->currentPage(), view_->pageCount());
    prev_->setVisible(c.shown);
    next_->setVisible(c.shown);
    pageField_->setVisible(c.shown);
    pageField_->setText(c.text);
    widestPage_ = PageControls::of(view_->pageCount() - 1, view_->pageCount()).text;
    prev_->setEnabled(c.previous);
    next_->setEnabled(c.next);
    if (view_->pageCount() > 0)
        refreshInfo();
    layout();
}

// Moves the page in the view alone; the buttons and label follow when the view calls onPages.
void PreviewPanel::turn(int delta) {
    if (!path_)
        return;
    if (const std::optional<int> target =
            PageControls::turn(view_->currentPage(), delta, view_->pageCount()))
        view_->setCurrentPage(*target);
}

// A file shown large comes before the list, so after pick() just that file is opened; from the
// grid all the files are, one by one.
void PreviewPanel::openFile() {
    if (path_) {
        s_.fileActions.open(*path_);
        return;
    }
    for (const QString& p : many_)
        s_.fileActions.open(p);
}

void PreviewPanel::showInFinder() {
    if (path_)
        s_.fileActions.reveal({*path_});
    else if (!many_.isEmpty())
        s_.fileActions.reveal(many_);
}

void PreviewPanel::share() {
    const QStringList items = path_ ? QStringList{*path_} : many_;
    if (items.isEmpty())
        return;
    // popup() returns at once, so shareMenu_ keeps the menu alive until the next share replaces
    // it.
    shareMenu_.reset(s_.fileActions.shareMenu(items, nullptr));
    const QSize menu = shareMenu_->sizeHint();
    connect(shareMenu_.get(), &QMenu::aboutToHide, this, [this] { keyboardBack(); });
    // A menu 120 high goes to y = −124 from the button's top, ending 4 points above it.
    shareMenu_->popup(share_->mapToGlobal(QPoint(0, -menu.height() - 4)));
}

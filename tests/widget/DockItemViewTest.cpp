/*
 * Tests dock tiles, mostly one at a time: what they draw, when the hover label comes and goes,
 * what clicks, drags and menus lead to, and the accessible names. show() turns an entry into a
 * laid-out tile, the helpers send it events or render it into an image, and the host from the rig
 * records the calls, labels and edits that follow. The host's state, such as edge, pointer, open
 * menu or running drag, has to be set before the event that depends on it. Expected alpha values
 * are opacities times 255.
 */
#include "dock/DockItemView.h"
#include "DockViewRig.h"
#include "ScopedEnv.h"
#include "dock/DockView.h"
#include "model/Settings.h"
#include "platform/Defaults.h"
#include "platform/Fonts.h"
#include "platform/LocalPath.h"
#include "tags/Tags.h"

#include <QApplication>
#include <QBitmap>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Pure blue, so that a fill in the highlight colour can be told from one in the black text colour
// by its blue and red channels.
const QColor accent(0, 0, 255);

struct DockItemViewTest : testing::Test, DockViewRig {

    // The search item is turned off so that a single entry gives a dock of a single tile, and the
    // palette is fixed so that the expected colours do not depend on the desktop's theme.
    DockItemViewTest() {
        Settings(defaults).setShowSearch(false);
        QPalette palette = view.palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::Highlight, accent);
        view.setPalette(palette);
        // Shown, so that tiles get their move events at once.
        view.show();
    }

    // Shows the one entry as the dock's only tile and returns it.
    DockItemView* show(const DockEntry& e) {
        // A kept tile needs its path in the host's folder store as well, since menus and drags
        // edit that store. The check avoids a duplicate when a test shows the same entry again or
        // has filled the store itself. Paths from earlier calls stay in the store.
        if (e.pinned && !host.folders.paths().contains(e.path))
            host.folders.append({e.path});
        view.update(std::vector<DockEntry>{e});
        // fit() gives the length along the dock for the entries just set, so it comes after
        // update(). The other side is 92, and the edge decides which of the two is the width.
        const double length = view.fit(2000);
        const bool vertical = DockEdges::vertical(host.dockEdge);
        view.resize(vertical ? 92 : int(length), vertical ? int(length) : 92);
        view.layoutItems(false);
        // The view finds tiles by a key: "k:" and the path for a kept entry, "o:" and the path for
        // one that is there only because it is open.
        return view.tile((e.pinned ? "k:" : "o:") + e.path);
    }
    // The tile's own drawing on a clear background.
    static QImage pixels(QWidget* w) {
        QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground keeps the widget's background out of the
        // image, so the alpha of a pixel comes from the tile's own painting alone.
        w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    // The middle of the tile, in global coordinates.
    static Point centre(const DockItemView* tile) {
        // A tile without a place on the screen gives an empty Rect here instead of failing.
        const Rect r = tile->screenRect().value_or(Rect());
        return {r.midX(), r.midY()};
    }
    static int alphaAt(const QImage& image, QPointF p) {
        return image.pixelColor(p.toPoint()).alpha();
    }
    // The event is delivered directly and before sendEvent() returns, wherever the real cursor is.
    // host.pointer is not touched, so tests that depend on it set it themselves.
    static void enter(QWidget* w) {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(w, &event);
    }
    static void leave(QWidget* w) {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(w, &event);
    }
    static void mouse(QWidget* w, QEvent::Type type, QPointF p,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // On a release the button is named as the cause but no longer among those held down, as Qt
        // itself reports it.
        QMouseEvent event(type, p, w->mapToGlobal(p), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          modifiers);
        QApplication::sendEvent(w, &event);
    }
    static QStringList titles(const QMenu& menu) {
        QStringList list;
        for (const QAction* a : menu.actions())
            list << (a->isSeparator() ? QStringLiteral("—") : a->text());
        return list;
    }
    // Callers use the result at once, so a title has to match exactly, with its ellipsis; null
    // means that the menu has no such action.
    static QAction* action(const QMenu& menu, const QString& title) {
        for (QAction* a : menu.actions())
            if (a->text() == title)
                return a;
        return nullptr;
    }
};

TEST_F(DockItemViewTest, CardFillsAndOutlinesFollowTheTileState) {
    struct Case {
        const char* what;
        bool front, open, insideOpen, hovering, dropTarget;
        QPoint at;
        int alpha;
        bool isAccent;
    };
    // Inside the card away from icon, name and dot; and just on the card's left edge.
    const QPoint inside(15, 40), onEdge(7, 40);
    // The accent fills are 0.42 for a front tile (107), 0.26 for an open one (66) and 0.12 for one
    // with something open inside (31). Hovering adds 0.10 to them, so 133 is 0.52 and 56 is 0.22,
    // and gives a plain tile a card of 0.12 that is not in the accent colour. The outline pixel
    // has 0.75 × 0.7 = 0.525 of line, and 0.525 + 0.26 × 0.475 = 0.6485 gives 165.
    const Case cases[] = {
        {"front", true, true, false, false, false, inside, 107, true},
        {"open", false, true, false, false, false, inside, 66, true},
        {"inside open", false, false, true, false, false, inside, 31, true},
        {"plain", false, false, false, false, false, inside, 0, false},
        {"front hovered", true, true, false, true, false, inside, 133, true},
        {"inside open hovered", false, false, true, true, false, inside, 56, true},
        {"plain hovered", false, false, false, true, false, inside, 31, false},
        // Three quarters of the pixel under the 0.7 line, over the 0.26 card.
        {"open outline", false, true, false, false, false, onEdge, 165, true},
        {"drop target", false, false, false, false, true, onEdge, 255, true},
        {"no outline", false, false, false, false, false, onEdge, 0, false},
    };
    const QString path = file("a.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DockEntry e = entry(path);
        e.front = c.front;
        e.open = c.open;
        e.insideOpen = c.insideOpen;
        DockItemView* tile = show(e);
        ASSERT_TRUE(tile);
        // Leave is sent as well, so that the hover of an earlier case cannot carry over into this
        // one.
        if (c.hovering)
            enter(tile);
        else
            leave(tile);
        tile->setDropTarget(c.dropTarget);
        const QColor color = pixels(tile).pixelColor(c.at);
        EXPECT_NEAR(color.alpha(), c.alpha, 3);
        // A fully transparent pixel has no colour to judge, so only painted ones are compared.
        if (c.alpha > 0)
            EXPECT_EQ(color.blue() > 200 && color.red() < 50, c.isAccent) << color.name().data();
    }
}

TEST_F(DockItemViewTest, OpenDotSitsOnTheSideFacingTheScreenEdge) {
    // Dot centres: a vertical tile is 92 × 74 with its icon centred at y 29; a horizontal
    // one is 84 × 92.
    struct Case {
        DockEdge edge;
        QPoint dot;
    };
    const std::vector<Case> cases = {{DockEdge::left, {7, 29}},
                                     {DockEdge::right, {86, 29}},
                                     {DockEdge::bottom, {42, 88}},
                                     {DockEdge::top, {42, 5}}};
    const QString path = file("folder/x");
    for (const Case& c : cases) {
        SCOPED_TRACE(DockEdges::rawValue(c.edge).toStdString());
        host.dockEdge = c.edge;
        // The view has to be told: changing the host's edge alone does not lay it out again.
        view.edgeChanged();
        DockEntry e = entry(path);
        e.open = true;
        const QImage image = pixels(show(e));
        const QColor dot = image.pixelColor(c.dot);
        EXPECT_GT(dot.alpha(), 245);
        EXPECT_EQ(dot.blue(), 255);
        // No dot on the opposite side, which faces away from the edge.
        const QPoint opposite = DockEdges::vertical(c.edge)
                                    ? QPoint(image.width() - 1 - c.dot.x(), c.dot.y())
                                    : QPoint(c.dot.x(), image.height() - 1 - c.dot.y());
        // The limit is 200 and not 0 because the translucent card and its outline may lie at this
        // spot. For the left edge the opposite of x 7 is 92 - 1 - 7 = 84.
        EXPECT_LT(image.pixelColor(opposite).alpha(), 200);
    }

    // Something inside it open: a smaller, fainter dot over the faint card.
    host.dockEdge = DockEdge::left;
    view.edgeChanged();
    DockEntry e = entry(path);
    e.insideOpen = true;
    const QImage image = pixels(show(e));
    EXPECT_NEAR(alphaAt(image, {6, 29}), int(255 * 0.6), 4);
    // Three pixels further in, the smaller dot has ended and only the card's 0.12 is left, about
    // 30.
    EXPECT_NEAR(alphaAt(image, {9, 29}), int(255 * 0.12), 4);
}

TEST_F(DockItemViewTest, UnavailableItemsDrawTheirIconFaded) {
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        DockEntry e = entry(tmp.filePath("doc.pdf"));
        // Set by hand, since drawing goes by the entry's flag.
        e.available = available;
        DockItemView* tile = show(e);
        const QColor centre = pixels(tile).pixelColor(tile->iconRect().center().toPoint());
        // Faded is an opacity of 0.35, which gives 89 of 255. Red stays at full strength below, so
        // the icon is made transparent and not grey.
        EXPECT_NEAR(centre.alpha(), available ? 255 : 89, 3);
        EXPECT_EQ(centre.red(), 255);
    }
}

TEST_F(DockItemViewTest, TagDotsSitOnTheIconsLowerRightCorner) {
    DockEntry e = entry(file("doc.txt"));
    // A white icon, so that a dot of either tag would show against it.
    host.iconColors[e.path] = Qt::white;
    e.tags = {{"Work", 0}, {"Green", 2}};
    DockItemView* tile = show(e);
    // One coloured tag: an 11-point dot whose right edge is 3 points past the icon's, and
    // whose bottom is 1 point below it.
    const QRectF icon = tile->iconRect();
    const QRectF dot(icon.right() - 11 + 3, icon.bottom() - 11 + 1, 11, 11);
    const QImage image = pixels(tile);
    EXPECT_EQ(image.pixelColor(dot.center().toPoint()).rgb(), Tags::nsColor(2).rgb());
    EXPECT_EQ(image.pixelColor((dot.center() - QPointF(11, 0)).toPoint()).rgb(),
              QColor(Qt::white).rgb())
        << "the colourless tag draws no dot";
}

TEST_F(DockItemViewTest, GroupTilesShowTheirFirstFourIconsOrAPlus) {
    // One colour more than there are cells: the fifth item counts in the accessible name but is
    // not drawn.
    const QList<QColor> colors = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    QStringList items;
    for (int i = 0; i < colors.size(); ++i) {
        items << QStringLiteral("/items/%1").arg(i);
        host.iconColors[items.last()] = colors[i];
    }
    // Icon rect (22, 5, 48, 48); the box is 2 larger, 10% of its width apart, cells 18.2.
    const QPoint cells[] = {{34, 17}, {58, 17}, {34, 41}, {58, 41}};
    const int boxAlpha = int(255 * 0.14 + 0.5);

    for (const int count : {5, 3}) {
        SCOPED_TRACE(count);
        host.groups["g"] = {"Stuff", items.first(count)};
        DockItemView* tile = show(entry("group:g"));
        // The entry is the same in both rounds and only the host's group has changed, so the tile
        // is told to read its name and items again.
        tile->refreshGroup();
        EXPECT_EQ(tile->name(), "Stuff");
        EXPECT_EQ(tile->accessibleName(), QStringLiteral("Stuff, group of %1").arg(count));
        const QImage image = pixels(tile);
        for (int i = 0; i < 4; ++i) {
            const QColor c = image.pixelColor(cells[i]);
            if (i < count)
                EXPECT_EQ(c.rgba(), colors[i].rgba()) << i;
            else
                EXPECT_NEAR(c.alpha(), boxAlpha, 2) << i;
        }
    }

    host.groups["g"] = {"Empty", {}};
    DockItemView* tile = show(entry("group:g"));
    tile->refreshGroup();
    const QImage image = pixels(tile);
    // The plus's centre (drawn at 0.5 over the box) and a bare spot of the box.
    EXPECT_NEAR(alphaAt(image, {46, 29}), int(255 * (0.5 + 0.14 * 0.5)), 4);
    EXPECT_NEAR(alphaAt(image, {30, 12}), boxAlpha, 2);
    // This spot is 8 above the plus's centre at y 29, and an arm reaches 18.2 / 3, about 6, so
    // only the box is left here.
    EXPECT_NEAR(alphaAt(image, {46, 21}), boxAlpha, 2) << "arms are a third of a cell";
}

TEST_F(DockItemViewTest, NameFontNeverGoesBelowEightAndAHalfPoints) {
    struct Case {
        double size;
        double maxLength;
        double font;
    };
    // Scaling 11 by 0.7 would give 7.7, where the lower limit of 8.5 takes over. The last case
    // keeps the size at 1.0 but gives eight tiles a length of 200, so fit() has to shrink them and
    // the same limit holds.
    const Case cases[] = {{1.0, 2000, 11}, {0.85, 2000, 9}, {0.7, 2000, 8.5}, {1.0, 200, 8.5}};
    const QStringList paths = emptyFiles(8);
    view.update(kept(paths));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        defaults.set("size", c.size);
        view.fit(c.maxLength);
        // The expected size goes through Fonts::system() too, so whatever that does to a point
        // size counts on both sides.
        EXPECT_DOUBLE_EQ(view.tile("k:" + paths[0])->nameFont().pointSizeF(),
                         Fonts::system(c.font).pointSizeF());
    }
}

TEST_F(DockItemViewTest, HoverLabelTexts) {
    // HOME is the temporary directory here, so that the folder of doc is shortened to "~/Docs"
    // while "/usr/share" stays whole.
    const ScopedEnv home("HOME", tmp.path().toUtf8());
    const QString doc = file("Docs/Report.final.pdf");
    host.groups["one"] = {"One", {"/x/Report.pdf"}};
    // Names in a group's label lose their last suffix only: "b.tar.gz" becomes "b.tar", and ".c"
    // stays because a leading dot starts no suffix. A group of five names its first three and ends
    // in an ellipsis.
    host.groups["three"] = {"Three", {"/x/a", "/y/b.tar.gz", "/z/.c"}};
    host.groups["five"] = {"Five", {"/a.txt", "/b", "/c", "/d", "/e"}};
    host.groups["empty"] = {"Nothing", {}};
    host.groups["lines"] = {"Two\nLines", {}};

    struct Case {
        const char* what;
        DockEntry entry;
        QString name;
        QString detail;
    };
    DockEntry tagged = entry(doc);
    tagged.tags = {{"Red", 6}, {"Work", 0}};
    DockEntry missing = entry(tmp.filePath("Gone/old.txt"));
    missing.available = false;
    // The lone byte E4 is not valid UTF-8 and shows as U+FFFD, and the line feed shows as the
    // visible sign U+240A, so that a label stays on one line. The expected literal is split before
    // "2024" because a hex escape takes in every hex digit that follows, and the year would become
    // part of it.
    const Case cases[] = {
        {"available", entry(doc), "Report.final.pdf", "~/Docs"},
        {"tagged", tagged, "Report.final.pdf", "~/Docs  ·  Red, Work"},
        {"unavailable", missing, "old.txt", "Not available - is its drive connected?"},
        {"outside home", entry("/usr/share/doc"), "doc", "/usr/share"},
        {"line feed and a byte that is not UTF-8",
         entry(LocalPath::fromBytes("/x/L\xe4nder\n2024.txt")),
         QString::fromUtf8("L\xef\xbf\xbdnder\xe2\x90\x8a"
                           "2024.txt"),
         "/x"},
        {"group of 1", entry("group:one"), "One", "1 item: Report"},
        {"group of 3", entry("group:three"), "Three", "3 items: a, b.tar, .c"},
        {"group of 5", entry("group:five"), "Five", "5 items: a, b, c…"},
        {"empty group", entry("group:empty"), "Nothing", "Empty group - click to add"},
        {"group name with a line feed", entry("group:lines"),
         QString::fromUtf8("Two\xe2\x90\x8aLines"), "Empty group - click to add"},
        {"missing group", entry("group:gone"), "group:gone", "Empty group - click to add"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DockItemView* tile = show(c.entry);
        // Building the tile may already have reported something, so the list is emptied to count
        // the label of this enter alone.
        host.labels.clear();
        enter(tile);
        ASSERT_EQ(host.labels.size(), 1u);
        EXPECT_EQ(host.labels[0].name, c.name);
        EXPECT_EQ(host.labels[0].detail, c.detail);
        EXPECT_EQ(host.labels[0].owner, tile);
        EXPECT_EQ(host.labels[0].iconRect, tile->iconRect());
        leave(tile);
        EXPECT_EQ(host.hoverHidden.back(), tile);
    }
}

TEST_F(DockItemViewTest, HoverLabelWaitsForAShownDockWithoutMenuOrDrag) {
    struct Case {
        const char* what;
        bool shown, menu, drag, separator, hidden;
        bool label;
    };
    const Case cases[] = {
        {"shown", true, false, false, false, false, true},
        {"dock hidden", false, false, false, false, false, false},
        {"menu open", true, true, false, false, false, false},
        {"dragging a tile", true, false, true, false, false, false},
        {"separator", true, false, false, true, false, false},
        {"tile hidden", true, false, false, false, true, false},
    };
    const QString path = file("a");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.shown = c.shown;
        host.menuIsOpen = c.menu;
        host.dragActive = c.drag;
        DockItemView* tile = show(entry(c.separator ? "separator:AB" : path));
        tile->setHidden(c.hidden);
        host.labels.clear();
        enter(tile);
        // The hover flag is set in every case, even for a hidden tile, as the event is sent
        // straight to it; only the label is held back.
        EXPECT_TRUE(tile->hovering());
        EXPECT_EQ(host.labels.size(), c.label ? 1u : 0u);
        leave(tile);
    }
}

TEST_F(DockItemViewTest, HoveredTileMovesItsLabelAlong) {
    DockItemView* tile = show(entry(file("a")));
    host.pointer = centre(tile);
    enter(tile);
    // The pointer moves along with the tile (a tile slid under it keeps it).
    host.pointer.y -= 30;
    // Widget y grows downwards and the desktop's y upwards, so 30 down here matches the 30 taken
    // from the pointer's y. The enter gave the first label and this move gives the second.
    tile->move(tile->pos() + QPoint(0, 30));
    EXPECT_EQ(host.labels.size(), 2u);
    leave(tile);
    tile->move(tile->pos() + QPoint(0, 30));
    // After the leave the tile is no longer hovered, so a further move adds no label.
    EXPECT_EQ(host.labels.size(), 2u);
}

// The tile's place follows the desktop's screens, as they change, not Qt's.
TEST_F(DockItemViewTest, TheTilesPlaceIsInTheDesktopsGlobalSpace) {
    DockItemView* tile = show(entry(file("a")));
    const QRect qt(tile->mapToGlobal(QPoint(0, 0)), tile->size());
    const struct {
        std::vector<Rect> screens;
        double qtTop; // the highest screen's top edge, where Qt's space begins
    } cases[] = {{{Rect(0, 0, 1440, 900)}, 900},
                 {{Rect(0, 0, 1440, 900), Rect(1440, 300, 1920, 1080)}, 1380}};
    for (const auto& c : cases) {
        desktop.setScreenFrames(c.screens);
        // Turns Qt's y, measured down from the highest top edge, into the desktop's y, measured up
        // to the tile's lower edge. A tile 74 high at Qt's y 0 has y 900 - 74 = 826 with one
        // screen. With the second screen the highest edge is 300 + 1080 = 1380 and y becomes 1306,
        // though the widget has not moved.
        EXPECT_EQ(tile->screenRect(),
                  Rect(qt.x(), c.qtTop - qt.y() - qt.height(), qt.width(), qt.height()))
            << c.qtTop;
    }
}

TEST_F(DockItemViewTest, AfterTheLayoutChangesTheLabelFollowsTheHoveredTileOrGoes) {
    const DockEntry a = entry(file("a")), b = entry(file("b"));
    host.folders.append({a.path, b.path});
    // Does what show() does, but for several tiles at once; the paths are already in the store.
    const auto lay = [this](const std::vector<DockEntry>& entries) {
        view.update(entries);
        view.resize(92, int(view.fit(2000)));
        view.layoutItems(false);
    };
    lay({a, b});
    DockItemView* tileA = view.tile("k:" + a.path);
    DockItemView* tileB = view.tile("k:" + b.path);
    host.pointer = centre(tileA);
    enter(tileA);
    ASSERT_EQ(host.labels.size(), 1u);

    // A drop puts B first: A slides away from the resting pointer and B comes under it.
    lay({b, a});
    // No leave event was sent: the new layout itself has to compare the tile's place with
    // host.pointer and end the hover.
    EXPECT_FALSE(tileA->hovering());
    EXPECT_EQ(host.hoverHidden.back(), tileA);
    EXPECT_EQ(host.labels.size(), 1u) << "no label for A away from the pointer";

    // The whole dock moves: the label goes with the pointer staying behind, and follows when
    // the pointer moves along.
    host.pointer = centre(tileB);
    enter(tileB);
    ASSERT_EQ(host.labels.size(), 2u);
    host.pointer.y -= 40;
    view.move(view.pos() + QPoint(0, 40));
    // The label catches up with a moved view from the event loop, so the checks have to wait for
    // its events.
    QCoreApplication::processEvents();
    // Not an exact count, as one move may report the label more than once; what matters is that
    // the last one belongs to B.
    ASSERT_GT(host.labels.size(), 2u);
    EXPECT_EQ(host.labels.back().owner, tileB);
    EXPECT_TRUE(tileB->hovering());
    const size_t shown = host.labels.size();
    // This time host.pointer stays where it was, so B slides away from it and loses both hover and
    // label.
    view.move(view.pos() + QPoint(0, 40));
    QCoreApplication::processEvents();
    EXPECT_FALSE(tileB->hovering());
    EXPECT_EQ(host.hoverHidden.back(), tileB);
    EXPECT_EQ(host.labels.size(), shown);
}

TEST_F(DockItemViewTest, TheDragImageIsTheIconOnAClearBackground) {
    const QString path = file("a");
    host.iconColors[path] = Qt::green;
    host.groups["g"] = {"G", {}};
    for (const DockEntry& e : {entry(path), entry("group:g")}) {
        SCOPED_TRACE(e.path.toStdString());
        const QPixmap pixmap = show(e)->dragImage();
        // Without a compositor the drag window is shaped by the mask of the picture's alpha.
        EXPECT_FALSE(pixmap.mask().isNull());
        const QImage image = pixmap.toImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.hasAlphaChannel());
        for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)})
            EXPECT_EQ(alphaAt(image, corner), 0);
        EXPECT_GT(alphaAt(image, QPointF(image.width() / 2, image.height() / 2)), 0);
    }
    // The loop above looks at alpha only; this pixel shows that the picture really holds the icon
    // in its own colour.
    EXPECT_EQ(show(entry(path))->dragImage().toImage().pixelColor(26, 26), QColor(Qt::green));
}

TEST_F(DockItemViewTest, ClicksGoToTheMatchingAction) {
    const QString folder = tmp.filePath("dir");
    QDir().mkpath(folder);
    const QString doc = file("doc.txt");
    const QString app = file("tool.desktop");
    host.groups["g"] = {"G", {doc}};
    struct Case {
        const char* what;
        QString path;
        bool isFolder, available;
        Qt::KeyboardModifiers modifiers;
        QString call;
    };
    // Ctrl reveals an item even when it is unavailable, where a plain click only beeps. A desktop
    // file is opened as an application, while another file is previewed.
    const Case cases[] = {
        {"folder", folder, true, true, Qt::NoModifier, "toggle " + folder},
        {"ctrl on folder", folder, true, true, Qt::ControlModifier, "reveal " + folder},
        {"file", doc, false, true, Qt::NoModifier, "preview " + doc},
        {"application", app, false, true, Qt::NoModifier, "open " + app},
        {"unavailable", tmp.filePath("gone"), true, false, Qt::NoModifier, "beep"},
        // Shown as there, deleted since: checked at the click, greyed by the rebuild.
        {"file deleted since", tmp.filePath("deleted.txt"), false, true, Qt::NoModifier,
         "beep; reload"},
        {"folder deleted since", tmp.filePath("deleted"), true, true, Qt::NoModifier,
         "beep; reload"},
        {"ctrl on unavailable", tmp.filePath("gone"), true, false, Qt::ControlModifier,
         "reveal " + tmp.filePath("gone")},
        {"group", "group:g", false, true, Qt::NoModifier, "group g"},
        {"separator", "separator:AB", false, true, Qt::NoModifier, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flags are set by hand, so an entry can claim to be available although its path does
        // not exist. The two "deleted since" cases rest on that.
        DockEntry e = entry(c.path);
        e.isFolder = c.isFolder;
        e.available = c.available;
        DockItemView* tile = show(e);
        // The tile is hovered first, so that the click has a hover and a label to end.
        enter(tile);
        host.calls.clear();
        host.toggledGroups.clear();
        host.hoverHidden.clear();
        QTest::mouseClick(tile, Qt::LeftButton, c.modifiers, QPoint(40, 30));
        // Group toggles are recorded in a list of their own; joining them to the calls lets one
        // string show that nothing else happened.
        QStringList calls = host.calls;
        for (const QString& g : host.toggledGroups)
            calls << "group " + g;
        EXPECT_EQ(calls.join("; "), c.call);
        const bool separator = c.path.startsWith("separator:");
        EXPECT_EQ(tile->hovering(), separator);
        // A click hides the label with a null owner, not naming a tile. A separator ignores the
        // click, so it stays hovered and hides nothing.
        EXPECT_EQ(host.hoverHidden,
                  separator ? std::vector<const QWidget*>{} : std::vector<const QWidget*>{nullptr});
    }
}

TEST_F(DockItemViewTest, MovingMoreThanFivePointsStartsADrag) {
    struct Case {
        QPointF to;
        bool drag;
    };
    // The distance is measured in a straight line: (43, 34) is 3 across and 4 down, exactly 5, and
    // still a click, while (44, 34) is about 5.7 and a drag, though neither of its steps is longer
    // than 4.
    const Case cases[] = {{{40, 30}, false}, {{43, 34}, false}, {{40, 35}, false},
                          {{44, 34}, true},  {{40, 36}, true},  {{34, 30}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(DockItemView::isDragDistance({40, 30}, c.to), c.drag)
            << c.to.x() << "," << c.to.y();

    const QString doc = file("doc.txt");
    DockItemView* tile = show(entry(doc));
    // Five points away and back: still a click.
    mouse(tile, QEvent::MouseButtonPress, {40, 30});
    mouse(tile, QEvent::MouseMove, {43, 34});
    mouse(tile, QEvent::MouseButtonRelease, {43, 34});
    EXPECT_EQ(host.calls, QStringList({"preview " + doc}));
}

TEST_F(DockItemViewTest, AKeptTileDraggedOutWithoutATakerLeavesTheDock) {
    // Letting go far from the dock, where nothing takes the drag.
    host.panel = Rect(300, 0, 92, 200);
    QCursor::setPos(10, 10);
    const QString doc = file("doc.txt");
    const QString other = file("other.txt");
    // Both paths are stored before show(), which therefore adds nothing, and the second one proves
    // that only the dragged tile leaves.
    host.folders.append({doc, other});
    DockItemView* tile = show(entry(doc));
    mouse(tile, QEvent::MouseButtonPress, {40, 30});
    // Seven points down is past the limit of five, so the drag starts with this move.
    mouse(tile, QEvent::MouseMove, {40, 37});
    mouse(tile, QEvent::MouseButtonRelease, {40, 37});
    // The one call is the browser being closed for the drag; a click would have added a preview of
    // the file.
    EXPECT_EQ(host.calls, QStringList({"closeAll"})) << "no click after a drag";
    EXPECT_EQ(host.entered, 1);
    EXPECT_EQ(host.exited, 1);
    EXPECT_FALSE(host.dragActive);
    EXPECT_EQ(host.folders.paths(), QStringList({other}));
}

TEST_F(DockItemViewTest, MenusByKindOfTile) {
    const QString doc = file("doc.txt");
    host.groups["g"] = {"G", {doc}};
    struct Case {
        const char* what;
        QString path;
        bool pinned;
        QStringList titles;
        QString fileMenu;
    };
    const Case cases[] = {
        {"group",
         "group:g",
         true,
         {"Open Group", "Rename Group…", "Add Items…", "—", "Ungroup (items back to the dock)",
          "Add Separator After", "Remove Group"},
         ""},
        {"separator", "separator:AB", true, {"Remove Separator", "Add Separator After"}, ""},
        {"kept file",
         doc,
         true,
         {"File Menu", "—", "New Group With This", "Add Separator After", "Remove from Dock"},
         "fileMenu " + doc + " kept"},
        {"open only", doc, false, {"File Menu"}, "fileMenu " + doc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DockItemView* tile = show(entry(c.path, c.pinned));
        host.calls.clear();
        // Building the menu already closes the browser and, for a file, asks the host for its file
        // menu, so both calls are recorded before the menu is shown.
        const std::unique_ptr<QMenu> menu = tile->contextMenu();
        EXPECT_EQ(titles(*menu), c.titles);
        QStringList expected{"closeAll"};
        if (!c.fileMenu.isEmpty())
            expected << c.fileMenu;
        EXPECT_EQ(host.calls, expected);

        // Open, the menu keeps the label away; closed, the tile is no longer hovered.
        enter(tile);
        host.calls.clear();
        Q_EMIT menu->aboutToShow();
        EXPECT_TRUE(host.menuIsOpen);
        Q_EMIT menu->aboutToHide();
        EXPECT_FALSE(host.menuIsOpen);
        EXPECT_FALSE(tile->hovering());
        EXPECT_EQ(host.calls, QStringList({"menuOpen", "menuClosed"}));
    }
}

TEST_F(DockItemViewTest, GroupMenuActions) {
    const QString a = file("a"), b = file("b"), c = file("c");
    // Puts the store back to a and then the group before it builds the menu, so that the position
    // of a new separator can be checked by index.
    const auto groupMenu = [&] {
        host.groups["g"] = {"G", {b, c}};
        for (const QString& p : host.folders.paths())
            host.folders.remove(p);
        host.folders.append({a, "group:g"});
        return show(entry("group:g"))->contextMenu();
    };

    auto menu = groupMenu();
    action(*menu, "Add Items…")->trigger();
    EXPECT_EQ(host.toggledGroups, QStringList({"g"}));
    EXPECT_FALSE(host.calls.contains("addItems")) << "waits for the menu to close";
    // The item picker is put off through the clock; running what is already due is enough, without
    // advancing the time.
    clock.runDue();
    EXPECT_TRUE(host.calls.contains("addItems"));

    host.toggledGroups.clear();
    action(*menu, "Rename Group…")->trigger();
    action(*menu, "Open Group")->trigger();
    // Renaming opens the group as well, with a mark that its name is to be edited.
    EXPECT_EQ(host.toggledGroups, QStringList({"g rename", "g"}));

    action(*menu, "Ungroup (items back to the dock)")->trigger();
    EXPECT_EQ(host.edits, QStringList({"ungroup group:g"}));

    menu = groupMenu();
    action(*menu, "Add Separator After")->trigger();
    ASSERT_EQ(host.folders.paths().size(), 3);
    // Index 2 is the place right after the group, which was last.
    EXPECT_TRUE(host.folders.paths()[2].startsWith("separator:"));
    action(*menu, "Remove Group")->trigger();
    EXPECT_FALSE(host.folders.paths().contains("group:g"));
}

TEST_F(DockItemViewTest, KeptItemMenuActions) {
    const QString a = file("a"), b = file("b");
    host.folders.append({a, b});
    auto menu = show(entry(a))->contextMenu();

    action(*menu, "New Group With This")->trigger();
    EXPECT_EQ(host.edits, QStringList({"new group with " + a}));
    EXPECT_TRUE(host.toggledGroups.isEmpty());
    // As with adding items, the new group opens for renaming only from the clock, after the action
    // has returned; the group itself is made at once.
    clock.runDue();
    EXPECT_EQ(host.toggledGroups, QStringList({"g1 rename"}));

    menu = show(entry(b))->contextMenu();
    action(*menu, "Add Separator After")->trigger();
    ASSERT_EQ(host.folders.paths().size(), 3);
    // b was the last item, so a separator after it lands at index 2; one placed after a would be
    // at index 1.
    EXPECT_TRUE(host.folders.paths()[2].startsWith("separator:"));
    action(*menu, "Remove from Dock")->trigger();
    EXPECT_FALSE(host.folders.paths().contains(b));

    const QString separator = host.folders.paths().last();
    menu = show(entry(separator))->contextMenu();
    action(*menu, "Add Separator After")->trigger();
    // The store held a and one separator once b was gone, so this makes three: a separator may
    // follow another one directly.
    EXPECT_EQ(host.folders.paths().size(), 3);
    action(*menu, "Remove Separator")->trigger();
    EXPECT_FALSE(host.folders.paths().contains(separator));
}

TEST_F(DockItemViewTest, AccessibleNames) {
    const QString doc = file("doc.txt");
    DockEntry open = entry(doc);
    open.open = true;
    EXPECT_EQ(show(open)->accessibleName(), "doc.txt, file (open in Files)");
    // The second argument makes the entry one that is not kept, which adds its own remark after
    // the open state.
    DockEntry openOnly = entry(doc, false);
    openOnly.open = true;
    EXPECT_EQ(show(openOnly)->accessibleName(), "doc.txt, file (open in Files) (not kept)");
    // An unavailable item keeps its kind, "file", and gets "missing" added.
    DockEntry gone = entry("/nowhere/old.pdf");
    gone.available = false;
    EXPECT_EQ(show(gone)->accessibleName(), "old.pdf, file, missing");
    const QString folder = tmp.filePath("Projects");
    QDir().mkpath(folder);
    DockEntry projects = entry(folder);
    projects.isFolder = true;
    EXPECT_EQ(show(projects)->accessibleName(), "Projects, folder");
    EXPECT_EQ(show(entry("separator:AB"))->accessibleName(), "Separator");
}

} // namespace

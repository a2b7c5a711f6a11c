/*
 * Drives the preview panel through its public calls, mouse clicks and key presses, with small
 * files written to a temporary folder. Work off the main thread waits in two manual queues and
 * timed work waits for a manual clock, so a test decides when an answer arrives and can look at
 * the panel on both sides of that moment. A check right after show sees what the panel knows at
 * once; a check after drain sees what came out of the file. Opening, revealing, sharing and
 * thumbnails end in fakes that record the request.
 */
#include "preview/PreviewPanel.h"
#include "FakeDesktop.h"
#include "FakeFileActions.h"
#include "FakeThumbnailer.h"
#include "ManualClock.h"
#include "ManualQueue.h"
#include "RecordingWorkspace.h"
#include "TestFiles.h"
#include "TinyPdf.h"
#include "panels/FloatingPanel.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/linux/PdfModule.h"
#include "preview/FileDragView.h"
#include "preview/GridCell.h"
#include "preview/PreviewGrid.h"
#include "preview/PreviewSize.h"
#include "preview/PreviewView.h"
#include "tags/Tags.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A GIF of 4 × 4 pixels in two frames, red then blue.
QByteArray twoFrameGif() {
    return QByteArray::fromHex("47494638396104000400f00000ff000000000021f904000000000021ff0b"
                               "4e45545343415045322e3003010000002c0000000004000400000204848f"
                               "09050021f90400000000002c0000000004000400800000ff000000020484"
                               "8f0905003b");
}

// Members are built from top to bottom and destroyed in reverse. The panel is given nearly
// everything above it, so it has to stay last: built once its services exist and gone before they
// are. The same holds for defaults, which takes notes, and for tags, which takes both.
class PreviewPanelTest : public testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) const {
        return writeTestFile(tmp.filePath(name), bytes);
    }
    // Runs the work that show or a page turn has queued. One pass is not enough, because a
    // finished job may queue the next one, possibly on the other queue; three rounds of both let
    // such a chain reach its end. A test that wants the state before an answer simply checks
    // before calling this.
    void drain() {
        // Opening comes back before the page is drawn, which is queued then.
        for (int i = 0; i < 3; ++i) {
            pdfQueue.drain();
            decodeQueue.drain();
        }
    }
    // Asks isHidden rather than isVisible: the first tells whether the field itself was hidden,
    // while the second is also false whenever the panel around it is not on the screen.
    bool pageControlsShown() const { return !panel.pageField().isHidden(); }

    QTemporaryDir tmp;
    NotificationCenter notes;
    Defaults defaults{&notes};
    Tags tags{defaults, notes, [] {}};
    RecordingWorkspace workspace;
    FakeThumbnailer thumbnails;
    ManualQueue pdfQueue;
    PdfModule pdfModule{{QStringLiteral(TENVO_PDF_MODULE)}};
    ManualQueue decodeQueue;
    FakeFileActions fileActions;
    FakeDesktop desktop;
    ManualClock clock;
    PreviewPanel panel{{clock, defaults, desktop, workspace, tags, thumbnails, pdfQueue, pdfModule,
                        decodeQueue, fileActions}};
};

TEST_F(PreviewPanelTest, ItsContentsAreMadeWhenItFirstShows) {
    // The panel builds its child widgets on the first show, so until then there is nothing to
    // refresh, page or hide. The calls below must cope with that, and the size has to come from
    // the defaults, not from a laid-out window.
    EXPECT_TRUE(panel.panel().findChildren<QWidget*>().isEmpty());
    // What the browser may ask of a panel never shown.
    panel.refreshInfo();
    panel.nextPage();
    panel.restoreSavedSize();
    panel.hide();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.currentSize(), PreviewSize::saved(defaults));

    panel.show(write("notes.txt", "x"), {100, 100});
    EXPECT_TRUE(panel.isVisible());
    // The name and the view are there without a drain, since neither needs the file's contents.
    EXPECT_EQ(panel.nameField().text(), "notes.txt");
    EXPECT_TRUE(panel.view().isVisible());
}

// Follows one document from unopened to its last page and back. The view counts pages from 0 and
// the label from 1, so currentPage 2 goes with "Page 3 of 3".
TEST_F(PreviewPanelTest, AThreePagePdfShowsPageOneOfThreeAndTurnsPages) {
    const QString pdf = write("three.pdf", tinyPdf({{300, 400}, {300, 400}, {300, 400}}));
    panel.show(pdf, {100, 100});
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.nameField().text(), "three.pdf");
    EXPECT_FALSE(pageControlsShown()) << "nothing is known before the document is open";
    EXPECT_FALSE(panel.view().isReady());
    drain();
    EXPECT_TRUE(panel.view().isReady());
    EXPECT_TRUE(pageControlsShown());
    EXPECT_EQ(panel.pageField().text(), "Page 1 of 3");
    // The buttons mark the ends: on page 1 only the next one works, on page 2 both do, on page 3
    // only the previous one.
    EXPECT_FALSE(panel.prevButton().isEnabled());
    EXPECT_TRUE(panel.nextButton().isEnabled());
    EXPECT_TRUE(panel.infoField().text().contains("3 pages"))
        << panel.infoField().text().toStdString();

    // The label turns at once, without a drain; only the drawing of the page is queued.
    QTest::mouseClick(&panel.nextButton(), Qt::LeftButton);
    EXPECT_EQ(panel.pageField().text(), "Page 2 of 3");
    EXPECT_TRUE(panel.prevButton().isEnabled());
    QTest::keyClick(&panel.panel(), Qt::Key_Right);
    EXPECT_EQ(panel.pageField().text(), "Page 3 of 3");
    EXPECT_FALSE(panel.nextButton().isEnabled());
    QTest::keyClick(&panel.panel(), Qt::Key_Right);
    EXPECT_EQ(panel.view().currentPage(), 2) << "Right on the last page does nothing";
    QTest::keyClick(&panel.panel(), Qt::Key_PageUp);
    EXPECT_EQ(panel.pageField().text(), "Page 2 of 3");
    // Draws for several pages are still waiting here. Running them late must not move the view off
    // page 2, index 1.
    drain();
    EXPECT_EQ(panel.view().currentPage(), 1);
}

// Page controls need at least two pages. The second file begins like a PDF but has no document
// behind its first line, so opening it fails, and the failure may neither show controls nor change
// what the panel already said about the file.
TEST_F(PreviewPanelTest, AOnePagePdfAndAnUnreadableOneShowNoPageControls) {
    panel.show(write("one.pdf", tinyPdf({{300, 400}})), {100, 100});
    drain();
    EXPECT_FALSE(pageControlsShown());
    EXPECT_TRUE(panel.infoField().text().contains("1 page"));
    const QString broken = write("broken.pdf", "%PDF-1.4 nothing more");
    panel.show(broken, {100, 100});
    // Taken before the drain, while the open is still queued, to compare with the text after it
    // has failed.
    const QString info = panel.infoField().text();
    drain();
    EXPECT_FALSE(pageControlsShown());
    EXPECT_EQ(panel.infoField().text(), info) << "the info line stays as it was";
    EXPECT_EQ(panel.path(), broken);
}

// The first file's answer is still queued when the second one is shown, so the drain delivers
// both. The PDF has two pages on purpose: if its late answer were taken up, the page controls
// would appear over the text file.
TEST_F(PreviewPanelTest, AnAnswerForAFileTheUserLeftIsDropped) {
    const QString first = write("first.pdf", tinyPdf({{300, 400}, {300, 400}}));
    panel.show(first, {100, 100});
    const QString text = write("notes.txt", "plain words");
    panel.show(text, {100, 100});
    drain();
    EXPECT_EQ(panel.view().kind(), PreviewView::Kind::text);
    EXPECT_FALSE(pageControlsShown());
}

// Frames of a moving picture use the same page controls and the same info text as pages of a
// document, though the kind stays image.
TEST_F(PreviewPanelTest, ATwoFrameGifPagesThroughItsFrames) {
    panel.show(write("blink.gif", twoFrameGif()), {100, 100});
    drain();
    EXPECT_EQ(panel.view().kind(), PreviewView::Kind::image);
    EXPECT_EQ(panel.view().pageCount(), 2);
    EXPECT_EQ(panel.pageField().text(), "Page 1 of 2");
    EXPECT_TRUE(panel.infoField().text().contains("2 pages"))
        << panel.infoField().text().toStdString();
    EXPECT_TRUE(panel.view().isReady());
    panel.nextPage();
    drain();
    EXPECT_EQ(panel.pageField().text(), "Page 2 of 2");
}

// The kind is none until the queue has read the file, which shows that show itself does not wait
// for the disk.
TEST_F(PreviewPanelTest, TextAndOtherFilesAreReadOffTheMainThread) {
    panel.show(write("notes.txt", "héllo\n"), {100, 100});
    EXPECT_EQ(panel.view().kind(), PreviewView::Kind::none);
    drain();
    EXPECT_EQ(panel.view().kind(), PreviewView::Kind::text);
    // The length 5 is spelled out because the bytes start with a zero, where the constructor
    // without a length would stop and give an empty array.
    panel.show(write("data.bin", QByteArray("\x00\x01\x02\xff\xfe", 5)), {100, 100});
    drain();
    EXPECT_EQ(panel.view().kind(), PreviewView::Kind::other);
    EXPECT_TRUE(panel.view().isReady());
}

// The three cases spell the same two letters in different encodings. A lone E9 byte is not valid
// UTF-8, which is what sends the second case to Latin-1. The third has 6 bytes: the two-byte mark
// FF FE, then two bytes per letter with the low byte first.
TEST(PreviewViewTest, TextIsDecodedByItsMarkOrAsUtf8OrLatin1) {
    QTemporaryDir tmp;
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"UTF-8", "h\xc3\xa9", QStringLiteral("hé")},
        {"Latin-1", "h\xe9", QStringLiteral("hé")},
        {"UTF-16 with its mark", QByteArray("\xff\xfeh\0\xe9\0", 6), QStringLiteral("hé")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PreviewView::readText(writeTestFile(tmp.filePath("t.txt"), c.bytes)), c.text);
    }
    // The letter a takes one byte and gives one character, so the cut can be counted exactly: 1000
    // characters over the limit go in, and the limit comes out.
    const QByteArray big(PreviewView::textLimit + 1000, 'a');
    EXPECT_EQ(PreviewView::readText(writeTestFile(tmp.filePath("big.txt"), big)).size(),
              PreviewView::textLimit);
}

// Goes from the grid to one file and back. The files hold no real pictures, which does not matter
// here because the thumbnailer is a fake.
TEST_F(PreviewPanelTest, PickingOneOfSevenShowsItWithTheWayBackToAll) {
    QStringList paths;
    for (int i = 0; i < 7; ++i)
        paths << write(QStringLiteral("f%1.png").arg(i), "x");
    panel.showMany(paths, {100, 100});
    EXPECT_TRUE(panel.showingGrid());
    EXPECT_EQ(panel.nameField().text(), "7 items selected");
    ASSERT_EQ(panel.grid().cells().size(), 7u);
    ASSERT_EQ(thumbnails.requests.size(), 7u);
    // Kept in a variable because the cells are gone by the time it is asked whether the request
    // was cancelled.
    const WorkRef firstRequest = thumbnails.requests.front().handle;

    GridCell* third = panel.grid().cells()[2];
    QTest::mouseClick(third, Qt::LeftButton, Qt::NoModifier, third->rect().center());
    EXPECT_TRUE(panel.showingGrid()) << "a second click may still come";
    // A single click takes effect only once no second click can follow. Qt gives the interval in
    // milliseconds and the clock counts seconds, so 400 becomes 0.4.
    clock.advance(QApplication::doubleClickInterval() / 1000.0);
    EXPECT_FALSE(panel.showingGrid());
    EXPECT_EQ(panel.path(), paths[2]);
    EXPECT_TRUE(firstRequest->isCancelled()) << "cells that left the grid stop their requests";
    EXPECT_FALSE(panel.allButton().isHidden());
    EXPECT_EQ(panel.allButton().text(), QStringLiteral("‹ All 7"));

    QTest::mouseClick(&panel.allButton(), Qt::LeftButton);
    EXPECT_TRUE(panel.showingGrid());
    // The way back restores the same paths in the same order; the button then hides, as the grid
    // is what it leads to.
    EXPECT_EQ(panel.many(), paths);
    EXPECT_EQ(panel.grid().cells().size(), 7u);
    EXPECT_TRUE(panel.allButton().isHidden());
}

// The first click starts the wait that would show the file large. The double click has to call
// that off, so letting the interval pass afterwards leaves the grid up and exactly one open
// request recorded.
TEST_F(PreviewPanelTest, ADoubleClickInTheGridOpensTheFileAndShowsNoneLarge) {
    const QStringList paths{write("a.png", "a"), write("b.png", "b")};
    panel.showMany(paths, {100, 100});
    GridCell* second = panel.grid().cells()[1];
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, second->rect().center());
    QTest::mouseDClick(second, Qt::LeftButton, Qt::NoModifier, second->rect().center());
    clock.advance(QApplication::doubleClickInterval() / 1000.0);
    EXPECT_EQ(fileActions.calls, QStringList{"open " + paths[1]});
    EXPECT_TRUE(panel.showingGrid());
}

TEST_F(PreviewPanelTest, AThumbnailReplacesTheIconAndFoldersAskForNone) {
    const QString folder = tmp.filePath("Folder");
    QDir().mkpath(folder);
    const QString file = write("pic.png", "x");
    panel.showMany({folder, file}, {100, 100});
    // Two items were shown but one request was made: the folder keeps its icon. Cells follow the
    // order of the paths, so the picture below belongs to cell 1.
    ASSERT_EQ(thumbnails.requests.size(), 1u);
    EXPECT_EQ(thumbnails.requests[0].path, file);
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    thumbnails.answer(file, red);
    EXPECT_EQ(panel.grid().cells()[1]->image().size(), QSize(40, 30));
}

// An empty list leaves a hidden panel hidden. A list of one is treated like show: no grid, and no
// button back to one.
TEST_F(PreviewPanelTest, OneOfManyIsShownLargeAndNoneDoesNothing) {
    panel.showMany({}, {100, 100});
    EXPECT_FALSE(panel.isVisible());
    const QString only = write("only.txt", "x");
    panel.showMany({only}, {100, 100});
    EXPECT_EQ(panel.path(), only);
    EXPECT_TRUE(panel.allButton().isHidden());
}

// onClose reports the change from shown to hidden, not each call of hide: the count stays 0 for a
// panel never shown, becomes 1 on Escape and stays 1 on the next hide. Hiding also empties the
// grid.
TEST_F(PreviewPanelTest, EscapeHidesAndTellsHidingAgainDoesNot) {
    int closed = 0;
    panel.onClose = [&] { ++closed; };
    panel.hide();
    EXPECT_EQ(closed, 0);
    panel.showMany({write("a.txt", "x"), write("b.txt", "y")}, {100, 100});
    QTest::keyClick(&panel.panel(), Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(panel.grid().cells().empty());
    panel.hide();
    EXPECT_EQ(closed, 1);
}

TEST_F(PreviewPanelTest, TheSavedSizeCountsOnlyWhenLargeEnough) {
    // A saved size is taken or refused as a whole. With 600 × 300 the height is too small, so the
    // width of 600 is dropped with it and the size is 540 × 470; with 600 × 400 both count.
    defaults.set("previewWidth", 600);
    defaults.set("previewHeight", 300);
    panel.restoreSavedSize();
    EXPECT_EQ(panel.currentSize(), (Size{540, 470}));
    defaults.set("previewHeight", 400);
    panel.restoreSavedSize();
    EXPECT_EQ(panel.currentSize(), (Size{600, 400}));
    // The panel stays 12 smaller than the area in each direction: 500 − 12 = 488 and 380 − 12 =
    // 368.
    panel.fitTo(Rect(0, 0, 500, 380));
    EXPECT_EQ(panel.currentSize(), (Size{488, 368}));
}

TEST_F(PreviewPanelTest, OpenAndRevealGoThroughTheFileActions) {
    // The file actions decide whether a desktop entry may start, close the panels and tell a
    // failure; the preview never opens anything itself.
    const QString file = write("a.txt", "x");
    // An entry that names a command is the telling case: the panel passes it on exactly as it does
    // a plain text file, by key and by button.
    const QString entry = write("invoice.desktop", "[Desktop Entry]\nExec=touch PWNED\n");
    panel.show(file, {100, 100});
    QTest::keyClick(&panel.panel(), Qt::Key_Return);
    panel.showInFinder();
    panel.show(entry, {100, 100});
    QTest::keyClick(&panel.panel(), Qt::Key_Return);
    QTest::mouseClick(&panel.openButton(), Qt::LeftButton);
    panel.showMany({file, entry}, {100, 100});
    QTest::mouseClick(&panel.finderButton(), Qt::LeftButton);
    EXPECT_EQ(fileActions.calls, QStringList({"open " + file, "reveal " + file, "open " + entry,
                                              "open " + entry, "reveal " + file + "," + entry}));
    // The workspace is the other way a file could be opened, so an empty record proves that
    // nothing went round the file actions.
    EXPECT_TRUE(workspace.calls.isEmpty());
}

// The button acts on what the panel shows at the moment of the click: one path for a file, and all
// paths in a single call for the grid.
TEST_F(PreviewPanelTest, ShareOffersTheShareMenuForTheFileOrTheGrid) {
    const QString a = write("a.txt", "a");
    const QString b = write("b.txt", "b");
    panel.show(a, {100, 100});
    panel.shareButton().click();
    panel.showMany({a, b}, {100, 100});
    panel.shareButton().click();
    EXPECT_EQ(fileActions.calls, QStringList({"shareMenu " + a, "shareMenu " + a + "," + b}));
}

// The bottom bar and the header at the smallest and a wide size, with the longest page label
// and a long info line: no two controls overlap, each text fits its field, and the header
// clears the view. Run again with QT_SCALE_FACTOR=2 (see tests/CMakeLists.txt).
TEST_F(PreviewPanelTest, LayoutFitsTheLongestTextsWithoutOverlapAtAnySize) {
    // Pages of 30 × 40 keep a document of 1234 pages small. Its page count is known only after the
    // first drain, so the jump to the last page, index 1233, has to come after that.
    const QString pdf = write("Annual_Report_with_a_rather_long_name_2026.pdf",
                              tinyPdf(std::vector<QSizeF>(1234, QSizeF(30, 40))));
    panel.show(pdf, {100, 100});
    drain();
    panel.view().setCurrentPage(1233);
    drain();
    ASSERT_EQ(panel.pageField().text(), "Page 1234 of 1234");
    for (const QSize size : {QSize(440, 340), QSize(540, 470), QSize(1000, 700)}) {
        SCOPED_TRACE(QStringLiteral("%1×%2").arg(size.width()).arg(size.height()).toStdString());
        panel.panel().resize(size);
        const std::vector<std::pair<const char*, QWidget*>> parts = {
            {"icon", &panel.dragIcon()},       {"name", &panel.nameField()},
            {"info", &panel.infoField()},      {"view", &panel.view()},
            {"prev", &panel.prevButton()},     {"page", &panel.pageField()},
            {"next", &panel.nextButton()},     {"share", &panel.shareButton()},
            {"finder", &panel.finderButton()}, {"open", &panel.openButton()}};
        const QRect inside = panel.panel().rect();
        for (size_t i = 0; i < parts.size(); ++i) {
            // geometry is relative to a widget's parent, so these rectangles can be compared with
            // each other and with the panel's own only while the parts are direct children of the
            // panel.
            const QRect a = parts[i].second->geometry();
            EXPECT_TRUE(inside.contains(a)) << parts[i].first;
            // Starting at i + 1 compares each pair once and no part with itself: 45 pairs for 10
            // parts.
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(a.intersects(parts[j].second->geometry()))
                    << parts[i].first << " overlaps " << parts[j].first;
        }
        for (QLabel* label : {&panel.nameField(), &panel.pageField()}) {
            const QFontMetrics fm = label->fontMetrics();
            EXPECT_LE(fm.horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
            EXPECT_GE(label->height(), fm.height()) << label->text().toStdString();
        }
        // The info text may run over several lines, so its need is the height at the width it has
        // now, not a single line's.
        EXPECT_GE(panel.infoField().height(),
                  panel.infoField().heightForWidth(panel.infoField().width()));
        for (QPushButton* b : {&panel.shareButton(), &panel.finderButton(), &panel.openButton()})
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    }
}

} // namespace

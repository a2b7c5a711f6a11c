/*
 * A frameless dark window that shows one of QuickLook's items at a time, with a caption above the
 * preview. open() places the window and calls go() with QuickLook's index; the arrow keys call
 * go() with the index next to the current one, and go() updates caption and preview together.
 * Paging moves only this window's index_, not QuickLook's.
 */
#include "preview/QuickLookWindow.h"

#include "model/Paths.h"
#include "platform/Trace.h"
#include "preview/QuickLook.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

QuickLookWindow::QuickLookWindow(QuickLook& items, PreviewView::Services services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), items_(items) {
    setWindowTitle(QStringLiteral("Tenvo Quick Look"));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(235, 235, 240));
    p.setColor(QPalette::Text, QColor(235, 235, 240));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    setPalette(p);
    caption_ = new QLabel(this);
    caption_->setAlignment(Qt::AlignCenter);
    QFont f = caption_->font();
    f.setPointSizeF(13);
    f.setWeight(QFont::DemiBold);
    caption_->setFont(f);
    view_ = new PreviewView(services, this);
}

QuickLookWindow::~QuickLookWindow() = default;

void QuickLookWindow::open() {
    // The screen under the pointer, as the user looks there.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    if (isVisible())
        showNormal();
    setScreen(screen);
    // The geometry comes before showFullScreen(), so that the window fills the chosen screen.
    setGeometry(screen->geometry());
    go(items_.index());
    showFullScreen();
    raise();
    activateWindow();
}

void QuickLookWindow::go(int index) {
    // Paging past an end stays there: with five items, 5 becomes 4 and -1 becomes 0. With no items
    // the index is 0 and itemAt() gives an empty path, which empties the preview.
    index_ = std::clamp(index, 0, std::max(0, items_.count() - 1));
    const QString path = items_.itemAt(index_);
    caption_->setText(items_.count() > 1 ? QStringLiteral("%1  ·  %2 of %3")
                                               .arg(displayable(path.section(u'/', -1)))
                                               .arg(index_ + 1)
                                               .arg(items_.count())
                                         : displayable(path.section(u'/', -1)));
    view_->showFile(path);
    if (Trace::enabled())
        Trace::line(qPrintable(QStringLiteral("viewer: %1 (%2 of %3)")
                                   .arg(displayable(path.section(u'/', -1)))
                                   .arg(index_ + 1)
                                   .arg(items_.count())));
}

void QuickLookWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        go(index_ - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        go(index_ + 1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Escape:
        // The empty path drops the file while the window is hidden; the next open() sets one again
        // through go().
        view_->showFile({});
        hide();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void QuickLookWindow::resizeEvent(QResizeEvent*) {
    caption_->setGeometry(0, 16, width(), 28);
    // Leaves 40 pixels at the sides and the bottom: in a 1920 by 1080 window the view is 1840 by
    // 980.
    view_->setGeometry(40, 60, width() - 80, height() - 100);
}

void QuickLookWindow::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor(18, 18, 20, 245));
}

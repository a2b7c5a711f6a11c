#include "tags/Toast.h"

#include "platform/DarkSurface.h"
#include "platform/Fonts.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <algorithm>

Toast::Toast(Clock& clock)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint),
      clock_(clock), label_(new QLabel(this)),
      fade_(new QPropertyAnimation(this, "windowOpacity", this)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("Tenvo Dock Message"));
    label_->setFont(Fonts::system(14, QFont::DemiBold));
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    QPalette p = label_->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label_->setPalette(p);
    fade_->setDuration(400);
    fade_->setEndValue(0.0);
    connect(fade_, &QPropertyAnimation::finished, this, &QWidget::hide);
}

Toast::~Toast() {
    cancelWork(hideWork_);
}

QString Toast::text() const {
    return label_->text();
}

QRect Toast::placement(const QRect& available, QSize size) {
    return QRect(available.center().x() + 1 - size.width() / 2, available.top() + int(topGap),
                 size.width(), size.height());
}

void Toast::show(const QString& text, double seconds) {
    label_->setText(text);
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // One line as wide as it needs; a long message wraps within the screen.
    const QFontMetrics fm(label_->font());
    const int widest = (screen ? screen->availableGeometry().width() - 80 : 800) - int(2 * padX);
    const int textWidth = std::min(fm.horizontalAdvance(text) + 1, widest);
    auto heightOf = [&](const QString& s) {
        return fm.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, s).height();
    };
    const int textHeight = heightOf(text);
    // One line fits the toast's height; each further line adds to it.
    const QSize size(textWidth + int(2 * padX), int(toastHeight) + textHeight - heightOf("X"));
    label_->setGeometry(int(padX), (size.height() - textHeight) / 2, textWidth, textHeight);
    if (screen)
        setGeometry(placement(screen->availableGeometry(), size));
    else
        resize(size);
    if (!DarkSurface::compositing())
        setMask(QRegion(rect(), QRegion::Rectangle));
    fade_->stop();
    setWindowOpacity(1);
    QWidget::show();
    raise();
    update();
    cancelWork(hideWork_);
    hideWork_ = clock_.after(seconds, [this] {
        hideWork_.reset();
        fade_->setStartValue(windowOpacity());
        fade_->start();
    });
}

void Toast::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DarkSurface::paint(p, QRectF(rect()), 12, 0.92);
}

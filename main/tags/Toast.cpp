/*
 * Shows one message at a time in a window of its own and takes it away after a delay. show()
 * replaces text and action, fits the window to them, places it and starts the timer; the timer or
 * a click on the button leads to dismiss(), which fades the window and hides it when the fade
 * ends. run_ and hideWork_ belong to the current message, so show() replaces them and dismiss()
 * clears them.
 */
#include "tags/Toast.h"

#include "platform/DarkSurface.h"
#include "platform/Fonts.h"
#include "platform/PanelWindow.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>

Toast::Toast(Clock& clock)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint),
      clock_(clock), label_(new QLabel(this)), button_(new QPushButton(this)),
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
    button_->setFont(label_->font());
    button_->setFlat(true);
    button_->setCursor(Qt::PointingHandCursor);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setStyleSheet(QStringLiteral(
        "QPushButton { color: #8cc8ff; border: none; background: transparent; padding: 0; }"
        "QPushButton:hover { text-decoration: underline; }"));
    button_->hide();
    connect(button_, &QPushButton::clicked, this, [this] {
        // The action may show a message of its own, which must not be faded with this one.
        const std::function<void()> run = run_;
        // dismiss() empties run_, which is why the copy is made first.
        dismiss();
        if (run)
            run();
    });
    fade_->setDuration(400);
    fade_->setEndValue(0.0);
    // stop() does not emit finished, so a fade cut short by show() leaves the window visible.
    connect(fade_, &QPropertyAnimation::finished, this, &QWidget::hide);
}

Toast::~Toast() {
    cancelWork(hideWork_);
}

QString Toast::text() const {
    // isHidden() tells whether the button itself was hidden; isVisible() would also be false
    // whenever the toast is not showing.
    return button_->isHidden() ? label_->text() : label_->text() + ' ' + button_->text();
}

void Toast::dismiss() {
    cancelWork(hideWork_);
    run_ = nullptr;
    if (!isVisible() || fade_->state() == QAbstractAnimation::Running)
        return;
    if (!PanelWindow::takesOpacity()) {
        hide();
        return;
    }
    fade_->setStartValue(windowOpacity());
    fade_->start();
}

void Toast::setTakesPointer(bool on) {
    // setWindowFlags() would hide a showing window, so the flags are overridden and passed to the
    // native window by hand. Before there is one, the widget's flags serve when it is created.
    overrideWindowFlags(windowFlags().setFlag(Qt::WindowTransparentForInput, !on));
    if (QWindow* w = windowHandle())
        w->setFlags(windowFlags());
}

QRect Toast::placement(const QRect& available, QSize size) {
    // center() of an even width falls just left of the middle: for 0 to 1919 it is 959, so 1 is
    // added, and a toast 300 wide starts at 960 - 150 = 810.
    return QRect(available.center().x() + 1 - size.width() / 2, available.top() + int(topGap),
                 size.width(), size.height());
}

void Toast::show(const QString& text, double seconds, std::optional<Action> action) {
    label_->setText(text);
    run_ = action ? action->run : nullptr;
    button_->setText(action ? action->title : QString());
    button_->setVisible(action.has_value());
    setTakesPointer(action.has_value());
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // One line as wide as it needs; a long message wraps within the screen, beside its action.
    const QFontMetrics fm(label_->font());
    const int actionWidth = action ? fm.horizontalAdvance(action->title) + 2 : 0;
    const int actionGap = action ? fm.horizontalAdvance(' ') : 0;
    // A screen 1920 wide leaves 1920 - 80 - 44 = 1796 for text and action; without a screen the
    // sum starts from 800.
    const int widest = (screen ? screen->availableGeometry().width() - 80 : 800) - int(2 * padX) -
                       actionWidth - actionGap;
    const int textWidth = std::min(fm.horizontalAdvance(text) + 1, widest);
    auto heightOf = [&](const QString& s) {
        return fm.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, s).height();
    };
    // heightOf("X") below is the height of one line: if that is 20, a message of two lines makes
    // the toast 44 + 40 - 20 = 64 high.
    const int textHeight = heightOf(text);
    // One line fits the toast's height; each further line adds to it.
    const QSize size(textWidth + actionGap + actionWidth + int(2 * padX),
                     int(toastHeight) + textHeight - heightOf("X"));
    label_->setGeometry(int(padX), (size.height() - textHeight) / 2, textWidth, textHeight);
    button_->setGeometry(int(padX) + textWidth + actionGap, (size.height() - fm.height()) / 2,
                         actionWidth, fm.height());
    if (screen)
        setGeometry(placement(screen->availableGeometry(), size));
    else
        resize(size);
    if (!DarkSurface::compositing())
        setMask(QRegion(rect(), QRegion::Rectangle));
    // A fade left running would go on lowering the opacity and hide the new message at its end.
    fade_->stop();
    if (PanelWindow::takesOpacity())
        setWindowOpacity(1);
    QWidget::show();
    raise();
    update();
    // The previous message's timer would otherwise cut this one short.
    cancelWork(hideWork_);
    hideWork_ = clock_.after(seconds, [this] {
        hideWork_.reset();
        dismiss();
    });
}

void Toast::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DarkSurface::paint(p, QRectF(rect()), 12, 0.92);
}

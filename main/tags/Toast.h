#pragma once

#include "platform/Clock.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPropertyAnimation;
class QPushButton;

// A short message near the top of the screen under the pointer that fades away by itself.
// It never takes the keyboard, and the pointer only for its action; a new message replaces
// the one showing, with its action.
class Toast : public QWidget {
    Q_OBJECT
public:
    static constexpr double toastHeight = 44;
    static constexpr double padX = 22;
    // Below the top of the screen's usable area.
    static constexpr double topGap = 60;

    // A button after the message; a click runs it and the message goes.
    struct Action {
        QString title;
        std::function<void()> run;
    };

    explicit Toast(Clock& clock);
    ~Toast() override;

    void show(const QString& text, double seconds = 5, std::optional<Action> action = {});
    // The message as read, with its action's title after it.
    QString text() const;
    // Fades the message out now.
    void dismiss();

    // The toast's frame, in Qt's coordinates, centred on `available`, 60 below its top.
    static QRect placement(const QRect& available, QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Clicks pass through to whatever lies beneath unless there is something to click.
    void setTakesPointer(bool on);

    Clock& clock_;
    QLabel* label_;
    QPushButton* button_;
    QPropertyAnimation* fade_;
    std::function<void()> run_;
    WorkRef hideWork_;
};

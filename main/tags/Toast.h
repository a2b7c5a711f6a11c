#pragma once

#include "platform/Clock.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPropertyAnimation;

// A short message near the top of the screen under the pointer that fades away by itself.
// It never takes the pointer or the keyboard; a new message replaces the one showing.
class Toast : public QWidget {
    Q_OBJECT
public:
    static constexpr double toastHeight = 44;
    static constexpr double padX = 22;
    // Below the top of the screen's usable area.
    static constexpr double topGap = 60;

    explicit Toast(Clock& clock);
    ~Toast() override;

    void show(const QString& text, double seconds = 5);
    QString text() const;

    // The toast's frame, in Qt's coordinates, centred on `available`, 60 below its top.
    static QRect placement(const QRect& available, QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Clock& clock_;
    QLabel* label_;
    QPropertyAnimation* fade_;
    WorkRef hideWork_;
};

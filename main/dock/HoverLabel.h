#pragma once

#include "model/DockEdge.h"
#include "platform/Geometry.h"

#include <QString>
#include <QWidget>
#include <optional>

class Desktop;

// The floating two-line label (name and detail) beside a hovered tile or the grip, on the
// side away from the screen edge. It never takes the pointer or the keyboard.
class HoverLabel : public QWidget {
    Q_OBJECT
public:
    static constexpr double maxWidth = 460;
    static constexpr double padX = 12;
    static constexpr double padY = 7;

    explicit HoverLabel(const Desktop& desktop);

    // `iconRect` is in `owner`'s coordinates; `dockFrame` in global coordinates. The label
    // stays inside the visible frame of the dock's screen.
    void show(const QString& name, const QString& detail, const QWidget* owner,
              const QRectF& iconRect, const Rect& dockFrame, DockEdge edge);
    // Hides the label when it belongs to `owner`; with no owner, always.
    void hide(const QWidget* owner);

    const QWidget* owner() const { return owner_; }
    QString name() const { return name_; }
    QString detail() const { return detail_; }

    // The label's frame: 10 points outside the dock on the tile's level, kept 4 points inside
    // the visible frame when there is one.
    static Rect placement(DockEdge edge, const Rect& iconRect, const Rect& dockFrame, Size size,
                          const std::optional<Rect>& visibleFrame);
    // The label's size for its two lines.
    static Size sizeFor(const QString& name, const QString& detail);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Desktop& desktop_;
    const QWidget* owner_ = nullptr;
    QString name_;
    QString detail_;
};

#pragma once

#include <QWidget>

class DockView;
class DockViewHost;

// The handle at the far end of the dock: a short bar that explains itself in the hover
// label, moves the dock to another edge or screen when dragged, and offers the dock's
// options on right-click.
class GripView : public QWidget {
    Q_OBJECT
public:
    static inline const QString labelName = QStringLiteral("Move the dock");
    static inline const QString labelDetail =
        QStringLiteral("Drag to any edge of either screen · right-click for options");

    explicit GripView(DockView& dockView);

    bool hovering() const { return hovering_; }
    // The bar's rectangle and fill alpha as drawn now.
    QRectF bar() const;
    double barAlpha() const;
    // The dock's options menu at the grip: its right-click, and assistive technology's
    // action.
    Q_INVOKABLE void showMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DockViewHost& host() const;

    DockView& dockView_;
    bool hovering_ = false;
};

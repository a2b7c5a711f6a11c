#pragma once

#include "preview/PreviewView.h"

#include <QWidget>

class QLabel;
class QuickLook;

// The full-screen viewer over QuickLook's items, on the screen under the pointer: the file
// large as in the preview panel, its name and place in the list along the top. Left and
// Right (or Up and Down) go through the items; Space or Escape closes it.
class QuickLookWindow : public QWidget {
    Q_OBJECT
public:
    QuickLookWindow(QuickLook& items, PreviewView::Services services);
    ~QuickLookWindow() override;

    // Shows the items from QuickLook's index, full screen.
    void open();
    int index() const { return index_; }
    PreviewView& view() const { return *view_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void go(int index);

    QuickLook& items_;
    PreviewView* view_ = nullptr;
    QLabel* caption_ = nullptr;
    int index_ = 0;
};

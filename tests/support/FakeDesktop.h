#pragma once

#include "platform/Desktop.h"

// A scripted desktop: tests set the screens, pointer, button and drag state, then fire the
// events the real desktop would deliver.
class FakeDesktop : public Desktop {
public:
    std::vector<ScreenInfo> screens() const override { return screens_; }
    // Qt's space begins at the top of the highest screen, as the window system's root does.
    double primaryBottom() const override;
    Point pointerLocation() const override;
    bool leftButtonHeld() const override;
    bool pointerOverBareDesktop() const override { return overDesktop_; }
    long dragChangeCount() const override { return dragCount_; }
    bool dragHasFiles() const override { return dragHasFiles_; }
    qint64 frontmostPid() const override { return frontmostPid_; }
    void watchEdges(const std::vector<Rect>& bands) override { watchedEdges_ = bands; }

    // Screens with the given frames, each fully visible, named "S0", "S1", ...
    void setScreenFrames(const std::vector<Rect>& frames);
    void setScreens(std::vector<ScreenInfo> screens) { screens_ = std::move(screens); }
    void setFrontmostPid(qint64 pid) { frontmostPid_ = pid; }

    // Moves the pointer without an event, as a drag under another client's grab may.
    void placePointer(Point p) { pointer_ = p; }
    // Moves the pointer and delivers a moved event that carries the point and the button.
    void moveTo(Point p);
    // Presses the left button at the pointer and delivers a left-down event.
    void pressLeft();
    void releaseLeft() { buttonHeld_ = false; }
    // Puts a window under the pointer (or takes it away): the bare desktop is there no more.
    void setPointerOverBareDesktop(bool over) { overDesktop_ = over; }
    // Delivers a right-down event at the pointer.
    void pressRight() { fire(PointerEvent::Kind::rightDown); }
    // Starts a new drag: the pasteboard's change count grows.
    void beginDrag(bool withFiles);
    // A press that starts a drag, delivered after the desktop heard of the drag: the event
    // carries the count from before the drag.
    void pressLeftAfterItsDrag(bool withFiles);

    // Delivers the change events.
    void changeScreens(std::vector<ScreenInfo> screens);
    void activateApp();
    void changeVolumes();

    // How often the pointer's location or button was asked for: each is a round trip to the
    // window system on the real desktop.
    int pointerQueries() const { return pointerQueries_; }
    // The bands the dock last asked to be watched.
    const std::vector<Rect>& watchedEdges() const { return watchedEdges_; }

private:
    void fire(PointerEvent::Kind kind);

    std::vector<ScreenInfo> screens_;
    Point pointer_;
    bool buttonHeld_ = false;
    bool overDesktop_ = true;
    long dragCount_ = 1;
    bool dragHasFiles_ = false;
    qint64 frontmostPid_ = 0;
    mutable int pointerQueries_ = 0;
    std::vector<Rect> watchedEdges_;
};

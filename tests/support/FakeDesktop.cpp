/*
 * Changes the scripted state first and then calls the matching callback, if one is set, so a
 * handler that asks the desktop back sees the new state. Pointer events go through fire(), which
 * fills them from the current state.
 */
#include "FakeDesktop.h"

#include <algorithm>

void FakeDesktop::setScreenFrames(const std::vector<Rect>& frames) {
    screens_.clear();
    for (const Rect& f : frames)
        screens_.push_back({QStringLiteral("S%1").arg(screens_.size()), f, f});
}

double FakeDesktop::primaryBottom() const {
    // Starting at 0 means that no screens give 0.
    double top = 0;
    for (const ScreenInfo& s : screens_)
        top = std::max(top, s.frame.maxY());
    return top;
}

Point FakeDesktop::pointerLocation() const {
    // Counted even in a const query, hence the mutable counter.
    ++pointerQueries_;
    return pointer_;
}

bool FakeDesktop::leftButtonHeld() const {
    ++pointerQueries_;
    return buttonHeld_;
}

void FakeDesktop::moveTo(Point p) {
    pointer_ = p;
    fire(PointerEvent::Kind::moved);
}

void FakeDesktop::pressLeft() {
    buttonHeld_ = true;
    fire(PointerEvent::Kind::leftDown);
}

void FakeDesktop::beginDrag(bool withFiles) {
    ++dragCount_;
    dragHasFiles_ = withFiles;
}

void FakeDesktop::pressLeftAfterItsDrag(bool withFiles) {
    beginDrag(withFiles);
    buttonHeld_ = true;
    // Bypasses fire() to send the older count: from a start of 1 the drag makes it 2, and the
    // event still carries 1.
    if (onPointer)
        onPointer({PointerEvent::Kind::leftDown, pointer_, true, dragCount_ - 1});
}

void FakeDesktop::changeScreens(std::vector<ScreenInfo> screens) {
    screens_ = std::move(screens);
    if (onScreensChanged)
        onScreensChanged();
}

void FakeDesktop::activateApp() {
    if (onAppActivated)
        onAppActivated();
}

void FakeDesktop::changeVolumes() {
    if (onVolumesChanged)
        onVolumesChanged();
}

void FakeDesktop::fire(PointerEvent::Kind kind) {
    if (onPointer)
        onPointer({kind, pointer_, buttonHeld_, dragCount_});
}

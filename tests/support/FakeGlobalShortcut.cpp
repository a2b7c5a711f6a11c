/*
 * Plays the window system's side of a global shortcut: `set` requests keys, `announce` stores the
 * state and reports changes, and `press` fires only while held.
 */
#include "FakeGlobalShortcut.h"

void FakeGlobalShortcut::set(const QKeySequence& keys) {
    ++requests;
    keys_ = keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]);
    announce(keys_.isEmpty() ? State::none : answer);
}

void FakeGlobalShortcut::press() {
    if (state_ == State::held && onPressed)
        onPressed();
}

void FakeGlobalShortcut::announce(State state) {
    if (state_ == state)
        return;
    state_ = state;
    if (onStateChanged)
        onStateChanged();
}

#pragma once

#include "platform/GlobalShortcut.h"

// A shortcut whose answer from the window system the test chooses; it records what it was
// asked for.
class FakeGlobalShortcut : public GlobalShortcut {
public:
    // What asking for a combination gives.
    State answer = State::held;
    int requests = 0;

    void set(const QKeySequence& keys) override;
    QKeySequence keys() const override { return keys_; }
    State state() const override { return state_; }

    // The user presses the combination.
    void press();
    // The window system changes its answer (another program took the keys, say).
    void announce(State state);

private:
    QKeySequence keys_;
    State state_ = State::none;
};

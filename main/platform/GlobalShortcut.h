#pragma once

#include <QKeySequence>
#include <functional>

// A key combination that reaches the dock whichever program has the keyboard. One
// combination at a time; asking for another gives up the one before.
class GlobalShortcut {
public:
    enum class State {
        // No combination asked for.
        none,
        // Asked for; the window system has not refused it (yet).
        held,
        // Another program holds the combination.
        taken,
        // The window system cannot hand out such keys (no X11: the desktop's own shortcut
        // settings must run the dock's command).
        unsupported,
        // The combination has a key the keyboard cannot type.
        unknownKey,
    };

    virtual ~GlobalShortcut() = default;

    // Asks for `keys` (its first combination; empty for none).
    virtual void set(const QKeySequence& keys) = 0;
    virtual QKeySequence keys() const = 0;
    virtual State state() const = 0;

    // Set by the single owner; called on the main thread.
    std::function<void()> onPressed;
    std::function<void()> onStateChanged;
};

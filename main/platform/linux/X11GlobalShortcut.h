#pragma once

#include "platform/GlobalShortcut.h"
#include "platform/Work.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>
#include <vector>

class SerialQueue;

// The shortcut as a passive grab of the key on the X server's root window, once for every
// state of the lock keys (Caps, Num and Scroll Lock), through Qt's own connection: the press
// then carries a time that lets the dock take the keyboard. The keyboard's layout is read on
// `queue`; a grab the server refuses (another program holds the combination) comes back as an
// error through Qt's event loop, so the main thread never waits for the server. A new layout
// is read again and the grab moved to where it types the key. Without an
// X11 connection (Wayland) the state is `unsupported`.
class X11GlobalShortcut : public QObject,
                          public GlobalShortcut,
                          private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11GlobalShortcut(SerialQueue& queue);
    ~X11GlobalShortcut() override;

    void set(const QKeySequence& keys) override;
    QKeySequence keys() const override { return keys_; }
    State state() const override { return state_; }

    // The X keysym of a Qt key (Qt::Key, modifiers left out); 0 for a key without one.
    static uint32_t keysym(int qtKey);

    // What the keyboard's layout gives for a combination: the keycodes that type its key,
    // the modifier mask it is held with and the masks of the lock keys.
    struct Resolved {
        std::vector<uint8_t> keycodes;
        uint16_t modifiers = 0;
        std::vector<uint16_t> lockStates;
        // The first event number of XKB, whose notices say the layout changed; 0 without it.
        uint8_t xkbEvent = 0;
    };

private:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
    void setState(State state);
    void grab(const Resolved& resolved);
    void ungrab();
    void relayout();

    SerialQueue& queue_;
    QKeySequence keys_;
    State state_ = State::none;
    WorkRef resolving_;
    Resolved grabbed_;
    // The sequence numbers of the grab requests, whose refusal comes back as an error.
    std::vector<uint32_t> requests_;
    bool down_ = false;
    uint8_t xkbEvent_ = 0;
};

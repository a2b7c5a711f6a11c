/*
 * Grabs one key combination on the X root window through Qt's own xcb connection and calls back
 * when it is pressed, whichever window has the keyboard. set() turns the Qt key into a keysym, a
 * job on the queue finds the keycodes and modifier bits that type it, and grab() asks the server
 * for them. Refusals come back later as error events, so the native event filter matches them to
 * the grabs by sequence number and corrects the state. The filter also reports presses and
 * restarts the lookup when the keyboard changes.
 */
#include "platform/linux/X11GlobalShortcut.h"

#include "platform/SerialQueue.h"
#include "platform/Trace.h"

#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <memory>

#include <xcb/xcb.h>

namespace {

constexpr uint32_t xkAltL = 0xffe9, xkAltR = 0xffea, xkSuperL = 0xffeb, xkSuperR = 0xffec,
                   xkNumLock = 0xff7f, xkScrollLock = 0xff14;
// The core protocol's error for a combination that another client has already grabbed.
constexpr uint8_t badAccess = 10;

// Null when Qt does not run on X11; set() then reports the shortcut as unsupported.
xcb_connection_t* qtConnection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// xcb allocates replies with malloc and leaves them to the caller to free.
template <typename T> using Reply = std::unique_ptr<T, decltype(&free)>;

// Blocks on the server's replies: runs on the shortcut's queue, never on the main thread.
X11GlobalShortcut::Resolved resolve(xcb_connection_t* c, uint32_t keysym,
                                    Qt::KeyboardModifiers modifiers) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const uint8_t first = setup->min_keycode;
    // Both mappings are requested before either reply is awaited, so the two share one wait. With
    // keycodes 8 to 255 the count is 248, which still fits the byte.
    const auto keyboardCookie =
        xcb_get_keyboard_mapping(c, first, uint8_t(setup->max_keycode - first + 1));
    const auto modifierCookie = xcb_get_modifier_mapping(c);
    const Reply<xcb_get_keyboard_mapping_reply_t> keyboard(
        xcb_get_keyboard_mapping_reply(c, keyboardCookie, nullptr), &free);
    const Reply<xcb_get_modifier_mapping_reply_t> modifierMap(
        xcb_get_modifier_mapping_reply(c, modifierCookie, nullptr), &free);
    X11GlobalShortcut::Resolved r;
    const Reply<xcb_query_extension_reply_t> xkb(
        xcb_query_extension_reply(c, xcb_query_extension(c, 9, "XKEYBOARD"), nullptr), &free);
    // Filled in before the early return below, so that a key not found now can be looked up again
    // when the keyboard changes.
    if (xkb && xkb->present)
        r.xkbEvent = xkb->first_event;
    // Empty keycodes tell grab() that the key is unknown. The zero test also protects the division
    // below.
    if (!keyboard || !modifierMap || keyboard->keysyms_per_keycode == 0)
        return r;
    const int perKey = keyboard->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(keyboard.get());
    const int codes = xcb_get_keyboard_mapping_keysyms_length(keyboard.get()) / perKey;
    // The unshifted and shifted symbols of a key: a letter's keysym is its small letter.
    const auto types = [&](int code, std::initializer_list<uint32_t> wanted) {
        // The table has one row of perKey symbols for each keycode, starting at the first one.
        // With first 8 and perKey 7, code 38 is row 30, and its two symbols are at 210 and 211.
        const int at = code - first;
        if (at < 0 || at >= codes)
            return false;
        for (int column = 0; column < std::min(perKey, 2); ++column)
            if (std::find(wanted.begin(), wanted.end(), syms[at * perKey + column]) != wanted.end())
                return true;
        return false;
    };
    // Several keys may type the same symbol, and each is kept. The counter is an int because a
    // byte would wrap after 255 and never end the loop.
    for (int code = first; code < first + codes; ++code)
        if (types(code, {keysym}))
            r.keycodes.push_back(uint8_t(code));

    const xcb_keycode_t* held = xcb_get_modifier_mapping_keycodes(modifierMap.get());
    const int perModifier = modifierMap->keycodes_per_modifier;
    // The modifier map is eight rows of keycodes, zero marking an empty slot, and the row number
    // is the modifier's bit. Num Lock found in row 4 gives 1 << 4 = 16, the mask of Mod2; a key in
    // no row gives 0.
    const auto maskOf = [&](std::initializer_list<uint32_t> wanted) -> uint16_t {
        for (int modifier = 0; modifier < 8; ++modifier)
            for (int k = 0; k < perModifier; ++k)
                if (const xcb_keycode_t code = held[modifier * perModifier + k];
                    code && types(code, wanted))
                    return uint16_t(1 << modifier);
        return 0;
    };
    const uint16_t alt = maskOf({xkAltL, xkAltR});
    const uint16_t super = maskOf({xkSuperL, xkSuperR});
    if (modifiers & Qt::ShiftModifier)
        r.modifiers |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        r.modifiers |= XCB_MOD_MASK_CONTROL;
    // When no modifier row holds an Alt key, the customary Mod1 stands in; Super falls back to
    // Mod4 likewise.
    if (modifiers & Qt::AltModifier)
        r.modifiers |= alt ? alt : uint16_t(XCB_MOD_MASK_1);
    if (modifiers & Qt::MetaModifier)
        r.modifiers |= super ? super : uint16_t(XCB_MOD_MASK_4);

    // Every combination of the lock keys that are on the keyboard.
    std::vector<uint16_t> locks;
    // A grab matches the modifier state exactly, so Caps Lock or Num Lock left on would hide the
    // shortcut. A lock that shares a bit with the wanted modifiers, or with another lock, adds no
    // new state and is left out.
    for (const uint16_t lock :
         {uint16_t(XCB_MOD_MASK_LOCK), maskOf({xkNumLock}), maskOf({xkScrollLock})})
        if (lock && !(lock & r.modifiers) &&
            std::find(locks.begin(), locks.end(), lock) == locks.end())
            locks.push_back(lock);
    // Each bit of the counter picks one lock: locks 2 and 16 give the states 0, 2, 16 and 18.
    // Subset 0 is the plain combination, so the list is never empty.
    for (unsigned subset = 0; subset < (1u << locks.size()); ++subset) {
        uint16_t state = 0;
        for (size_t i = 0; i < locks.size(); ++i)
            if (subset & (1u << i))
                state |= locks[i];
        r.lockStates.push_back(state);
    }
    return r;
}

} // namespace

X11GlobalShortcut::X11GlobalShortcut(SerialQueue& queue) : queue_(queue) {
    if (qtConnection())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalShortcut::~X11GlobalShortcut() {
    // The pending lookup goes first, since its continuation would call grab() on this object.
    cancelWork(resolving_);
    ungrab();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Returns 0 for a key with no keysym here, which set() turns into unknownKey. The capital ranges
// must be tested before the general Latin-1 one, which would return them unchanged.
uint32_t X11GlobalShortcut::keysym(int qtKey) {
    // Qt names a letter key by its capital, X by its small letter.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return uint32_t(qtKey - Qt::Key_A + 'a');
    // Latin-1 capitals lie 0x20 below their small letters: 0xc4 becomes 0xe4. The multiplication
    // sign sits among them at 0xd7 but is no letter, and adding 0x20 would make it the division
    // sign.
    if (qtKey >= Qt::Key_Agrave && qtKey <= Qt::Key_THORN && qtKey != Qt::Key_multiply)
        return uint32_t(qtKey + 0x20);
    // Printable Latin-1 keys are their own symbols.
    if ((qtKey >= 0x20 && qtKey <= 0x7e) || (qtKey >= 0xa0 && qtKey <= 0xff))
        return uint32_t(qtKey);
    // Function keys are consecutive in both numberings, so F12 is 0xffbe + 11 = 0xffc9.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return uint32_t(0xffbe + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Escape:
        return 0xff1b;
    case Qt::Key_Tab:
        return 0xff09;
    case Qt::Key_Backspace:
        return 0xff08;
    case Qt::Key_Return:
        return 0xff0d;
    // Qt's Enter is the one on the keypad, with a keysym apart from Return's.
    case Qt::Key_Enter:
        return 0xff8d;
    case Qt::Key_Insert:
        return 0xff63;
    case Qt::Key_Delete:
        return 0xffff;
    case Qt::Key_Pause:
        return 0xff13;
    case Qt::Key_Print:
        return 0xff61;
    case Qt::Key_Home:
        return 0xff50;
    case Qt::Key_End:
        return 0xff57;
    case Qt::Key_Left:
        return 0xff51;
    case Qt::Key_Up:
        return 0xff52;
    case Qt::Key_Right:
        return 0xff53;
    case Qt::Key_Down:
        return 0xff54;
    case Qt::Key_PageUp:
        return 0xff55;
    case Qt::Key_PageDown:
        return 0xff56;
    case Qt::Key_Menu:
        return 0xff67;
    default:
        return 0;
    }
}

void X11GlobalShortcut::setState(State state) {
    if (state_ == state)
        return;
    state_ = state;
    if (Trace::enabled()) {
        // Indexed by the value of State, so the order must follow that enum.
        static constexpr const char* names[] = {"none", "held", "taken", "unsupported",
                                                "unknown key"};
        Trace::line(qPrintable(QStringLiteral("shortcut: %1 %2")
                                   .arg(keys_.toString(QKeySequence::PortableText),
                                        QLatin1String(names[int(state)]))));
    }
    if (onStateChanged)
        onStateChanged();
}

// Only the first chord of a sequence is used. Setting the same keys again does nothing unless the
// state is none, so a taken combination is not retried this way.
void X11GlobalShortcut::set(const QKeySequence& keys) {
    const QKeySequence first = keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]);
    if (first == keys_ && state_ != State::none)
        return;
    cancelWork(resolving_);
    ungrab();
    keys_ = first;
    if (first.isEmpty()) {
        setState(State::none);
        return;
    }
    xcb_connection_t* c = qtConnection();
    if (!c) {
        setState(State::unsupported);
        return;
    }
    const uint32_t sym = keysym(first[0].key());
    if (!sym) {
        setState(State::unknownKey);
        return;
    }
    const Qt::KeyboardModifiers modifiers = first[0].keyboardModifiers();
    // The job works on copies and touches no member; only the continuation does. Until that runs,
    // the state stays as it was.
    resolving_ = queue_.run([this, c, sym, modifiers]() -> SerialQueue::Continuation {
        const Resolved resolved = resolve(c, sym, modifiers);
        return [this, resolved] {
            // Cleared before grab(), whose state callback may call set() and store a new job here.
            resolving_.reset();
            grab(resolved);
        };
    });
}

void X11GlobalShortcut::relayout() {
    // Another layout may type the key elsewhere: the grab follows it.
    if (state_ != State::held && state_ != State::unknownKey)
        return;
    // Emptying keys_ gets the same keys past set()'s test for no change.
    const QKeySequence keys = std::exchange(keys_, {});
    set(keys);
}

void X11GlobalShortcut::grab(const Resolved& resolved) {
    xkbEvent_ = resolved.xkbEvent;
    if (resolved.keycodes.empty()) {
        setState(State::unknownKey);
        return;
    }
    xcb_connection_t* c = qtConnection();
    const xcb_window_t root = rootWindow(c);
    // Kept as it was requested, because ungrab() must name the same keycodes and modifiers even
    // after the layout has changed.
    grabbed_ = resolved;
    for (const uint8_t code : resolved.keycodes)
        for (const uint16_t lock : resolved.lockStates)
            // Not owner events: while the dock has the keyboard, the press and its release
            // still come to the root, not to the dock's window.
            requests_.push_back(xcb_grab_key(c, 0, root, uint16_t(resolved.modifiers | lock), code,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)
                                    .sequence);
    xcb_flush(c);
    if (Trace::enabled()) {
        QStringList codes;
        for (const uint8_t code : resolved.keycodes)
            codes << QString::number(code);
        Trace::line(
            qPrintable(QStringLiteral("shortcut: %1 on keycodes %2")
                           .arg(keys_.toString(QKeySequence::PortableText), codes.join(u','))));
    }
    // Assumed until the server objects: the requests are not waited for, and a refusal arrives
    // later in nativeEventFilter().
    setState(State::held);
}

void X11GlobalShortcut::ungrab() {
    // Forgetting the sequence numbers keeps a late refusal of the old grab from being taken for
    // one of the new. The release of a key still down may no longer reach us, so down_ is cleared
    // too.
    requests_.clear();
    down_ = false;
    xcb_connection_t* c = qtConnection();
    if (!c || grabbed_.keycodes.empty())
        return;
    const xcb_window_t root = rootWindow(c);
    for (const uint8_t code : grabbed_.keycodes)
        for (const uint16_t lock : grabbed_.lockStates)
            xcb_ungrab_key(c, code, root, uint16_t(grabbed_.modifiers | lock));
    xcb_flush(c);
    grabbed_ = {};
}

bool X11GlobalShortcut::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client; type 0 is an error.
    const uint8_t kind = event->response_type & ~0x80;
    if (kind == 0) {
        const auto* error = static_cast<const xcb_generic_error_t*>(message);
        if (error->major_code != XCB_GRAB_KEY ||
            std::find(requests_.begin(), requests_.end(), error->full_sequence) == requests_.end())
            return false;
        // One refusal is enough: the combination is not ours, whatever the lock keys.
        if (error->error_code == badAccess) {
            // Releases whichever lock states were granted and clears requests_, so further
            // refusals from the same batch do not match.
            ungrab();
            setState(State::taken);
        }
        return true;
    }
    // Qt follows the keyboard through XKB, so the server sends it no core MappingNotify.
    if (xkbEvent_ && kind == xkbEvent_) {
        constexpr uint8_t newKeyboard = 0, mapChanged = 1;
        // All XKB events share one event code; their second byte tells them apart.
        const uint8_t xkbKind = reinterpret_cast<const uint8_t*>(event)[1];
        if (xkbKind == newKeyboard || xkbKind == mapChanged)
            relayout();
        return false;
    }
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
        return false;
    // Press and release have the same layout, so one cast serves both.
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (std::find(grabbed_.keycodes.begin(), grabbed_.keycodes.end(), key->detail) ==
        grabbed_.keycodes.end())
        return false;
    if (kind == XCB_KEY_RELEASE) {
        down_ = false;
        return false;
    }
    // The grab reports on the root; the same keycode typed into one of the program's own windows
    // is ordinary input.
    if (key->event != rootWindow(qtConnection()))
        return false;
    // A key held down repeats its press without a release in between: one press counts.
    if (std::exchange(down_, true))
        return false;
    // After Qt has taken the press's time, which the dock's window asks the keyboard with.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Looked up when the queued call runs, so a handler removed in the meantime is not
            // called.
            if (onPressed)
                onPressed();
        },
        Qt::QueuedConnection);
    return false;
}

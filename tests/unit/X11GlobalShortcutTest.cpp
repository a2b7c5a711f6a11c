/*
 * Checks the table that turns Qt key codes into X keysyms, and the states an X11 shortcut goes
 * through when no X server is there to grab keys.
 */
#include "platform/linux/X11GlobalShortcut.h"
#include "ManualQueue.h"

#include <gtest/gtest.h>

namespace {

TEST(X11GlobalShortcutTest, QtKeysHaveTheirXSymbols) {
    const struct {
        int key;
        // Letters give the lowercase symbol: Qt::Key_A is 0x41, its keysym 0x61. A bare modifier
        // and an unknown key give 0.
        uint32_t sym;
    } cases[] = {
        {Qt::Key_Space, 0x20},   {Qt::Key_A, 'a'},        {Qt::Key_Z, 'z'},
        {Qt::Key_5, '5'},        {Qt::Key_Slash, '/'},    {Qt::Key_Eacute, 0xe9},
        {Qt::Key_F1, 0xffbe},    {Qt::Key_F12, 0xffc9},   {Qt::Key_Return, 0xff0d},
        {Qt::Key_Escape, 0xff1b}, {Qt::Key_Home, 0xff50}, {Qt::Key_Down, 0xff54},
        {Qt::Key_Control, 0},    {Qt::Key_unknown, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X11GlobalShortcut::keysym(c.key), c.sym) << std::hex << c.key;
}

TEST(X11GlobalShortcutTest, WithoutAnXServerTheSessionCannotGrab) {
    ManualQueue queue;
    X11GlobalShortcut shortcut(queue);
    int changes = 0;
    shortcut.onStateChanged = [&] { ++changes; };
    shortcut.set(QKeySequence(QStringLiteral("Ctrl+Alt+Space")));
    EXPECT_EQ(shortcut.state(), GlobalShortcut::State::unsupported);
    EXPECT_EQ(shortcut.keys(), QKeySequence(QStringLiteral("Ctrl+Alt+Space")));
    shortcut.set(QKeySequence());
    EXPECT_EQ(shortcut.state(), GlobalShortcut::State::none);
    // One change for each set(): first to unsupported, then to none.
    EXPECT_EQ(changes, 2);
}

} // namespace

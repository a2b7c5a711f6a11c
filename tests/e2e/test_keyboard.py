"""The dock without the mouse: the global shortcut, the keys in the dock and the shortcut's
row in the settings window. The pointer is never moved in these tests."""

import os
import re
import subprocess

from harness import TEST_BIN_DIR, SessionTestCase, wait_until


class KeyboardTest(SessionTestCase):
    def start(self, kept, auto_hide=True, env=None, listed=None):
        """Starts the dock keeping `kept` (hidden until called, with auto-hide); waits for the
        shortcut's grab and, when given, the search list's size."""
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": auto_hide,
                               "keptFolders": [{"path": p} for p in kept]})
        proc = self.s.launch(env=env)
        self.s.wait_ready(proc)
        if listed:
            self.s.wait_log(proc, f"index: {listed} items", 15)
        return proc

    def press(self, *keys):
        for k in keys:
            self.s.xdotool("key", k)

    def shortcut(self, proc, times=1, keys="ctrl+alt+space"):
        before = self.s.log(proc).count("tenvo-dock: shortcut\n")
        self.press(keys)
        wait_until(lambda: self.s.log(proc).count("tenvo-dock: shortcut\n") >= before + times, 10,
                   what="the shortcut's press")

    def dock_shown(self):
        return self.s.windows("^Tenvo Dock$")

    def menus(self):
        return set(self.s.run(["xdotool", "search", "--onlyvisible", "--classname", "tenvo-dock"],
                              check=False).stdout.split())

    def test_the_shortcut_brings_the_dock_in_ready_to_type_and_lets_it_go(self):
        (work,) = self.s.mkdirs("Work")
        os.makedirs(os.path.join(work, "Reports"))
        for name in ("Quarterly report.pdf", "report 2024.txt", "notes.txt"):
            open(os.path.join(work, name), "w").close()
        proc = self.start([work], listed=5)
        self.assertIn("shortcut: Ctrl+Alt+Space held", self.s.log(proc))
        self.assertEqual(self.dock_shown(), [])

        # Pressed again the shortcut lets the dock go; auto-hide takes it out.
        self.shortcut(proc)
        dock = self.s.settled(self.s.dock_window())
        self.shortcut(proc)
        wait_until(lambda: not self.dock_shown(), 10, what="the dock to leave")

        # In, typed, Down into the results and Return: the folder found opens in a column.
        self.shortcut(proc)
        self.s.settled(self.s.dock_window())
        self.s.xdotool("type", "--delay", 30, "report")
        wait_until(lambda: f"report: 3 matches, first {os.path.join(work, 'Reports')}"
                   in self.s.log(proc), 10, what="the search answer")
        wait_until(lambda: self.s.windows("^Tenvo Search$"), 10, what="the search column")
        self.s.screenshot("keyboard-search")
        self.press("Down", "Return")
        wait_until(lambda: self.s.windows("^Tenvo Column: Reports$"), 10,
                   what="the Reports column")
        # Still in: the keyboard is the dock's, although the pointer is far away.
        self.assertEqual(self.s.geometry(self.s.dock_window()), dock)
        # The shortcut again, the column having the keyboard: all of it goes.
        self.shortcut(proc)
        wait_until(lambda: not self.dock_shown() and not self.s.windows("^Tenvo Column"), 10,
                   what="the dock and its column to leave")

    def test_tab_and_the_arrows_reach_a_folder_and_return_opens_it(self):
        alpha, beta, gamma = self.s.mkdirs("Alpha", "Beta", "Gamma")
        open(os.path.join(beta, "inside.txt"), "w").close()
        proc = self.start([alpha, beta, gamma])
        self.shortcut(proc)
        x, y, w, h = self.s.settled(self.s.dock_window())
        # Tab from the search field to the first tile, then Down along the dock, End to the
        # last one and Up back to the middle one.
        self.press("Tab", "Down", "End", "Up")
        self.s.screenshot("keyboard-focus-ring", (x, y, w, h))
        self.press("Return")
        wait_until(lambda: self.s.windows("^Tenvo Column: Beta$"), 10, what="Beta's column")
        # The column's own keys take over: Down to the file, Space previews it.
        self.press("Down", "space")
        wait_until(lambda: self.s.windows("^Tenvo Preview$"), 10, what="the file's preview")
        self.s.screenshot("keyboard-column")

    def test_shift_f10_opens_the_tile_menu(self):
        (alpha,) = self.s.mkdirs("Alpha")
        # The desktop prefers dark: the ring shows there too.
        proc = self.start([alpha], env={"GTK_THEME": "Adwaita:dark"})
        self.shortcut(proc)
        x, y, w, h = self.s.settled(self.s.dock_window())
        self.press("Tab")
        self.s.screenshot("keyboard-focus-ring-dark", (x, y, w, h))
        before = self.menus()
        self.press("shift+F10")
        menu = wait_until(lambda: sorted(self.menus() - before), 10, what="the tile's menu")[0]
        self.s.screenshot("keyboard-tile-menu", self.s.geometry(menu))
        # The menu's own keys: Escape closes it, the keyboard is back on the tile.
        self.press("Escape")
        wait_until(lambda: not (self.menus() - before), 10, what="the menu to close")
        self.press("Return")
        wait_until(lambda: self.s.windows("^Tenvo Column: Alpha$"), 10, what="Alpha's column")

    def test_the_shortcut_follows_a_new_keyboard_layout(self):
        # Y and Z trade places between the American and the German layout.
        (alpha,) = self.s.mkdirs("Alpha")
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": True,
                               "keptFolders": [{"path": alpha}], "globalShortcut": "Ctrl+Alt+Y"})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        self.s.wait_log(proc, "shortcut: Ctrl+Alt+Y held")
        grabs = lambda: re.findall(r"shortcut: Ctrl\+Alt\+Y on keycodes (\S+)", self.s.log(proc))
        self.s.run(["setxkbmap", "-display", self.s.env["DISPLAY"], "de"])
        wait_until(lambda: len(grabs()) >= 2, 10, what="the grab after the new layout")
        # The grab moved to the key that types Y now.
        self.assertNotEqual(grabs()[0], grabs()[-1])
        self.shortcut(proc, keys="ctrl+alt+y")
        wait_until(lambda: self.dock_shown(), 10, what="the dock brought in by the shortcut")

    def test_a_shortcut_held_by_another_program_is_said_in_the_settings(self):
        holder = subprocess.Popen([os.path.join(TEST_BIN_DIR, "key_holder")], env=self.s.env,
                                  stdout=subprocess.PIPE, text=True)
        self.s.procs.append(holder)
        self.addCleanup(holder.stdout.close)
        self.assertEqual(holder.stdout.readline().strip(), "held")
        (alpha,) = self.s.mkdirs("Alpha")
        proc = self.start([alpha])
        self.s.wait_log(proc, "shortcut: Ctrl+Alt+Space taken")
        # The key goes to the other program; the dock carries on.
        self.press("ctrl+alt+space")
        self.assertEqual(self.s.command("settings").returncode, 0)
        window = wait_until(lambda: self.s.windows("^Tenvo Dock Settings$"), 10,
                            what="the settings window")[0]
        self.s.screenshot("keyboard-shortcut-taken", self.s.settled(window))
        self.assertNotIn("tenvo-dock: shortcut\n", self.s.log(proc))
        self.assertIsNone(proc.poll())

        # What the settings row offers instead: the command, bound by the desktop.
        self.assertEqual(self.s.command("toggle").returncode, 0)
        self.s.wait_log(proc, "toggle")
        wait_until(lambda: self.dock_shown(), 10, what="the dock brought in by the command")

    def test_without_x11_the_toggle_command_does_what_the_shortcut_would(self):
        (alpha,) = self.s.mkdirs("Alpha")
        proc = self.start([alpha], env={"QT_QPA_PLATFORM": "offscreen"})
        self.s.wait_log(proc, "shortcut: Ctrl+Alt+Space unsupported")
        self.assertEqual(self.s.command("toggle").returncode, 0)
        self.s.wait_log(proc, "toggle")

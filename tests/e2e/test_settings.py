"""The settings window: the `settings` signal opens it; its size slider resizes the dock; it
is light or dark as the desktop prefers."""

import re

from harness import SessionTestCase, wait_until


class SettingsTest(SessionTestCase):
    def open_settings(self, proc):
        self.s.send_signal("settings")
        window = wait_until(lambda: self.s.windows("^Tenvo Dock Settings$"), 10,
                            what="the settings window")[0]
        m = wait_until(lambda: re.search(r"settings window: size slider (\d+),(\d+) (\d+)x(\d+)",
                                         self.s.log(proc)), 10, what="the slider's place")
        return window, self.s.settled(window), tuple(int(v) for v in m.groups())

    def test_the_signal_opens_the_window_and_the_size_slider_resizes_the_dock(self):
        (docs,) = self.s.mkdirs("Documents")
        proc, (_, _, width, _) = self.s.launch_kept([docs])
        self.assertEqual(width, 92)
        window, (wx, wy, ww, wh), (sx, sy, sw, sh) = self.open_settings(proc)
        self.assertGreater(ww, 400)
        self.s.screenshot("settings-window")

        # The handle sits in the middle at 100%; drag it a fifth of the way to the right end.
        y = wy + sy + sh // 2
        x = wx + sx + sw // 2
        self.s.xdotool("mousemove", "--sync", x, y)
        self.s.xdotool("mousedown", 1)
        for step in range(1, 6):
            self.s.xdotool("mousemove", "--sync", x + step * sw // 25, y)
        self.s.xdotool("mouseup", 1)

        size = wait_until(lambda: self.s.defaults().get("size"), 10, what="the stored size")
        self.assertGreater(size, 1.0)
        self.assertLessEqual(size, 1.3)
        self.assertAlmostEqual(size * 20, round(size * 20), places=9,
                               msg="stored in steps of 0.05")
        dock = self.s.dock_window()
        wait_until(lambda: self.s.geometry(dock)[2] == round(92 * size), 10,
                   what="the dock at its new thickness")
        self.s.settled(dock)
        self.s.screenshot("settings-size-moved")

    def test_the_window_is_light_or_dark_as_the_desktop_prefers_and_follows_a_switch(self):
        (docs,) = self.s.mkdirs("Documents")
        self.s.start_portal(2)
        proc, _ = self.s.launch_kept([docs])
        _, frame, _ = self.open_settings(proc)
        ground = lambda: self.s.pixel(frame[0] + 6, frame[1] + frame[3] - 6)
        self.assertGreater(min(ground()), 200)
        self.s.screenshot("settings-window-light", frame)
        self.s.set_color_scheme(1)
        wait_until(lambda: max(ground()) < 80, 10, what="the window turned dark")
        self.s.screenshot("settings-window-dark", frame)

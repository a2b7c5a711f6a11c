"""The dock through XWayland on Wayland compositors (sway, and mutter for GNOME), with native
windows (foot) covering the screens: there an X client sees no pointer motion of its own,
so with auto-hide on the dock watches its reveal bands with strips of its own."""

import re
import time
import unittest

from harness import TILE_LEN, TILE_START, wait_until
from wayland import WaylandTestCase

# The dock's default edge is the right one; at the default size it is 92 points thick and
# sits 4 points inside the screen's right side.
THICKNESS, INSET = 92, 4
FIELD_MIDDLE_Y = 23  # the search field's middle below the dock's top
GRIP_FROM_END = 17  # the grip's middle above the dock's bottom


class XWaylandDockCases:
    """The cases, run on each compositor."""

    def launch(self, **defaults):
        self.s.write_defaults({"didFirstLaunch": True, "startAtLogin": False, **defaults})
        self.s.start_native_windows()
        proc = self.s.launch()
        self.s.wait_ready(proc)
        return proc

    def dock(self):
        """The dock's frame (X coordinates) while it is shown, else None."""
        windows = self.s.windows("^Tenvo Dock$")
        return self.s.geometry(windows[0]) if windows else None

    def settled_at(self, x, what):
        return wait_until(lambda: (self.dock() or (None,))[0] == x and self.s.settled(
            self.s.windows("^Tenvo Dock$")[0]), 10, what=what)

    def hidden(self, what):
        wait_until(lambda: self.dock() is None, 10, what=what)

    def screens_left_to_right(self):
        return sorted(self.s.screens())

    def test_resting_at_an_edge_over_a_native_window_shows_the_dock_and_leaving_hides_it(self):
        self.launch()
        (lx, ly, lw, lh), (rx, ry, rw, rh) = self.screens_left_to_right()
        self.s.over_native_window(rx + rw // 2, ry + rh // 2)
        self.assertIsNone(self.dock())
        self.s.move_to(rx + rw - 1, ry + rh // 2)
        frame = self.settled_at(rx + rw - THICKNESS - INSET, "the dock at the outer edge")
        self.s.screenshot(f"{self.s.compositor}-xwayland-outer-edge")
        # Resting at the edge beside the dock keeps it: longer than the hide delay there.
        time.sleep(1.5)
        self.assertEqual(self.dock(), frame)
        # Into the dock, then out over foot: the pointer is last seen inside the dock.
        self.s.move_to(frame[0] + frame[2] // 2, frame[1] + frame[3] // 2)
        self.s.over_native_window(rx + rw // 2, ry + rh // 2)
        self.hidden("the dock to hide over foot")

        self.s.over_native_window(lx + lw // 2, ly + lh // 2)
        self.s.move_to(lx + lw - 1, ly + lh // 2)
        self.settled_at(lx + lw - THICKNESS - INSET, "the dock at the seam")
        self.s.over_native_window(lx + lw // 2 + 10, ly + lh // 2)
        self.hidden("the dock to hide over foot after the seam")

    def test_a_click_on_a_strip_brings_the_dock_in_and_is_not_passed_on(self):
        self.launch()
        rx, ry, rw, rh = self.screens_left_to_right()[1]
        self.s.over_native_window(rx + rw // 2, ry + rh // 2)
        # foot reports a click it gets.
        presses = self.native_presses()
        self.s.click()
        presses = wait_until(lambda: self.native_presses() != presses and self.native_presses(),
                             5, what="foot to report the click")
        self.s.move_to(rx + rw - 1, ry + rh // 2)
        self.s.click()
        self.settled_at(rx + rw - THICKNESS - INSET, "the dock at the outer edge")
        # The press went to the strip, not to foot beneath it.
        self.assertEqual(self.native_presses(), presses)

    def test_a_file_dragged_from_a_native_program_to_an_edge_brings_the_dock_in_to_drop_on(self):
        if self.s.compositor == "sway":
            # Measured: sway 1.7 shows XWayland nothing of a native drag over an X window (no
            # drag selection owner, no Xdnd message), so the dock cannot come in for it.
            self.skipTest("XWayland sees no native drag on sway")
        (docs,) = self.s.mkdirs("Docs")
        report = f"{docs}/report.txt"
        open(report, "w").close()
        proc = self.launch(keptFolders=[{"path": docs}])
        (lx, ly, lw, lh), (rx, ry, rw, rh) = self.screens_left_to_right()
        source = self.s.start_native_drag_source((lx, ly, lw, lh), report)

        # To the seam beside the dock's middle (over the source itself): in after the seam's
        # delay; released there, on the strip, the drop is refused and the dock goes after.
        self.native_drag(source, (lx + lw - 1, ly + lh // 2), lx + lw - THICKNESS - INSET)
        self.s.pointer.send("release 1")
        self.s.wait_log(source, "finished 0")
        self.s.over_native_window(rx + rw // 2, ry + rh // 2)
        self.hidden("the dock to hide after the drag")

        # Over foot to the outer edge: in, and it takes the drop.
        x, y, w, h = self.native_drag(source, (rx + rw - 1, ry + rh // 2),
                                      rx + rw - THICKNESS - INSET)
        try:
            self.s.move_to(x + w // 2, y + h - 30)
            # The gap opens: the dock grows by one tile.
            wait_until(lambda: (self.dock() or (0, 0, 0, 0))[3] > h, 5, what="the drop gap")
            self.s.move_to(x + w // 2, y + h - 29)
        finally:
            self.s.pointer.send("release 1")
        self.s.wait_log(proc, f"entries: {docs} []; {report}")

    def native_drag(self, source, to, dock_x):
        """Drags from the middle of the native drag source to `to`, where a strip learns of
        the drag, and waits for the dock at `dock_x`; the button stays pressed. The dock's
        frame, checked to stay while the drag rests there, longer than the hide delay."""
        x, y, w, h = self.screens_left_to_right()[0]
        sx, sy = x + w // 2, y + h // 2
        wait_until(lambda: not self.native_window_moved_over(sx, sy), 10,
                   what="the drag source over foot")
        started = self.s.log(source).count("started")
        self.s.pointer.send("press 1")
        try:
            for i in range(1, 4):
                self.s.move_to(sx + 8 * i, sy)
            wait_until(lambda: self.s.log(source).count("started") > started, 10,
                       what="the native drag")
            tx, ty = to
            steps = 10
            for i in range(1, steps + 1):
                self.s.move_to(int(sx + (tx - sx) * i / steps), int(sy + (ty - sy) * i / steps))
            frame = self.settled_at(dock_x, "the dock for the drag")
            self.s.screenshot(f"{self.s.compositor}-xwayland-native-drag-{dock_x}")
            time.sleep(1.5)
            self.assertEqual(self.dock(), frame)
            return frame
        except BaseException:
            self.s.pointer.send("release 1")
            raise

    def native_window_moved_over(self, x, y):
        """Whether foot reports a move of the pointer to (x, y), by cells."""
        before = [open(r).read() for r in self.s.native_reports]
        self.s.move_to(x - 20, y)
        self.s.move_to(x, y)
        time.sleep(0.2)  # foot's report, if any, is on its way
        return [open(r).read() for r in self.s.native_reports] != before

    def native_presses(self):
        """The presses the native windows reported (SGR reports of button 0 pressed)."""
        return [line for r in self.s.native_reports for line in open(r).read().splitlines()
                if line.startswith("0 ") and line.endswith(" M")]

    def launch_kept(self):
        """Starts with a kept folder and the dock always shown; the process and its frame."""
        (docs,) = self.s.mkdirs("Docs")
        open(f"{docs}/quarterly report.txt", "w").close()
        proc = self.launch(autoHide=False, keptFolders=[{"path": docs}])
        first = self.s.screens()[0]
        return proc, self.settled_at(first[0] + first[2] - THICKNESS - INSET, "the dock")

    def test_a_click_on_a_tile_opens_its_column(self):
        _, (x, y, w, h) = self.launch_kept()
        self.s.move_to(x + w // 2, y + TILE_START + TILE_LEN // 2)
        self.s.click()
        column = wait_until(lambda: self.s.windows("^Tenvo Column: Docs$"), 10,
                            what="the column of Docs")[0]
        cx, cy, cw, ch = self.s.settled(column)
        self.assertEqual(cx + cw, x - 8)
        self.s.screenshot(f"{self.s.compositor}-xwayland-column")
        self.s.click()
        wait_until(lambda: not self.s.windows("^Tenvo Column: "), 10, what="the column to close")

    def test_the_grip_moves_the_dock_to_the_other_screen_across_native_windows(self):
        _, (x, y, w, h) = self.launch_kept()
        sx, sy, sw, sh = self.s.screens()[1]
        gx, gy = x + w // 2, y + h - GRIP_FROM_END
        # To the bottom side of the other screen, over foot all the way: on sway the drag
        # ends where the pointer reaches the side, since XWayland lets go of the button there.
        tx, ty = sx + sw // 3, sy + sh - 1
        self.s.move_to(gx, gy)
        self.s.pointer.send("press 1")
        # The drag puts strips on every side of both screens; a user's hand is slower.
        wait_until(lambda: len(self.s.windows("^Tenvo Dock edge$")) == 8, 10,
                   what="the strips on the screens' sides")
        try:
            steps = 12
            for i in range(1, steps + 1):
                self.s.move_to(int(gx + (tx - gx) * i / steps), int(gy + (ty - gy) * i / steps))
        finally:
            self.s.pointer.send("release 1")
        frame = wait_until(lambda: (f := self.dock()) and f[1] == sy + sh - THICKNESS - INSET
                           and self.s.settled(self.s.windows("^Tenvo Dock$")[0]), 10,
                           what="the dock at the bottom of the other screen")
        self.assertTrue(sx <= frame[0] and frame[0] + frame[2] <= sx + sw, frame)
        self.s.screenshot(f"{self.s.compositor}-xwayland-grip-moved")
        wait_until(lambda: self.s.defaults().get("edge") == "bottom", 10,
                   what="the bottom edge stored")

    def test_the_search_field_takes_typing(self):
        proc, (x, y, w, h) = self.launch_kept()
        self.s.wait_log(proc, "index: 2 items", 15)
        self.s.move_to(x + w // 2, y + FIELD_MIDDLE_Y)
        self.s.click()
        # Typed on the compositor's own keyboard: the keys reach XWayland only if the
        # compositor gave one of its windows the keyboard.
        self.s.type_text("report")
        wait_until(lambda: any(l.startswith("report:") for l in re.findall(
            r"tenvo-dock: search: (.*)", self.s.log(proc))), 10, what="the search answer")


class SwayXWaylandTest(XWaylandDockCases, WaylandTestCase):
    compositor = "sway"


class MutterXWaylandTest(XWaylandDockCases, WaylandTestCase):
    compositor = "mutter"


if __name__ == "__main__":
    unittest.main()

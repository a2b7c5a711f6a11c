"""Dragging the dock's grip moves the dock to the nearest edge of the screen under the
pointer, and the new edge and position are stored in the defaults."""

import os
import subprocess
from harness import ARTIFACTS, PRIMARY_BOTTOM, SessionTestCase, to_x, wait_until

THICKNESS = 92
EDGE_GAP = 4
# The grip's middle lies this far before the dock's far end (18-point grip, 8-point pad).
GRIP_FROM_END = 17


class MoveDockTest(SessionTestCase):
    def setUp(self):
        super().setUp()
        docs, = self.s.mkdirs("Documents")
        self.s.write_defaults({"didFirstLaunch": True, "startAtLogin": False,
                               "keptFolders": [{"path": docs}]})
        self.proc = self.s.launch()
        self.s.wait_ready(self.proc)

    def dock(self):
        return self.s.settled(self.s.dock_window())

    def grip(self, frame, vertical):
        """The grip's middle in X coordinates: the lower end of a vertical dock, the right
        end of a horizontal one."""
        x, y, w, h = frame
        return (x + w // 2, y + h - GRIP_FROM_END) if vertical else (x + w - GRIP_FROM_END,
                                                                      y + h // 2)

    def drag_grip(self, frame, vertical, to):
        """Presses the grip, moves in steps to `to` (program coordinates) and releases."""
        gx, gy = self.grip(frame, vertical)
        tx, ty = to_x(*to)
        self.s.xdotool("mousemove", "--sync", gx, gy)
        self.s.xdotool("mousedown", 1)
        try:
            steps = 12
            for i in range(1, steps + 1):
                self.s.xdotool("mousemove", int(gx + (tx - gx) * i / steps),
                               int(gy + (ty - gy) * i / steps))
        finally:
            self.s.xdotool("mouseup", 1)
        return wait_until(lambda: self.moved_from(frame), 10, what="the dock to move")

    def moved_from(self, frame):
        now = self.dock()
        return now if now != frame else None

    def snapshot(self, name, frame):
        """A screenshot of the whole desktop and one cropped around the dock."""
        full = self.s.screenshot(name)
        x, y, w, h = frame
        margin = 40
        left, top = max(0, x - margin), max(0, y - margin)
        crop = os.path.join(ARTIFACTS, f"{name}-dock.png")
        subprocess.run(["convert", full, "-crop",
                        f"{w + 2 * margin}x{h + 2 * margin}+{left}+{top}", "+repage", crop],
                       check=True)

    def test_dragging_the_grip_moves_the_dock_to_each_edge_and_stores_it(self):
        # In on B's right edge.
        self.s.move_pointer(2000, 500)
        self.s.move_pointer(3359, 500)
        right = self.dock()
        self.assertEqual(right[0], 3360 - THICKNESS - EDGE_GAP)
        self.snapshot("move-dock-right", right)

        # To the bottom of A: the grip stays under the pointer at (700, 5).
        bottom = self.drag_grip(right, True, (700, 5))
        x, y, w, h = bottom
        self.assertEqual((y, h), (PRIMARY_BOTTOM - EDGE_GAP - THICKNESS, THICKNESS))
        self.assertLessEqual(abs(x + w - GRIP_FROM_END - 700), 10)
        stored = wait_until(lambda: self.s.defaults().get("edge") == "bottom" and self.s.defaults(),
                            10, what="the bottom edge stored")
        self.assertAlmostEqual(stored["along"], (x + w / 2) / 1440, delta=1 / 1440)
        self.snapshot("move-dock-bottom", bottom)

        # Up A's left side: a left dock; then onto B's top edge.
        left = self.drag_grip(bottom, False, (5, 450))
        self.assertEqual((left[0], left[2]), (EDGE_GAP, THICKNESS))
        self.snapshot("move-dock-left", left)
        top = self.drag_grip(left, True, (2400, 1078))
        self.assertEqual((top[1], top[3]), (EDGE_GAP, THICKNESS))
        self.assertGreater(top[0], 1440)
        wait_until(lambda: self.s.defaults().get("edge") == "top", 10, what="the top edge stored")
        self.snapshot("move-dock-top", top)

    def test_a_click_on_the_grip_stores_nothing(self):
        self.s.move_pointer(2000, 500)
        self.s.move_pointer(3359, 500)
        frame = self.dock()
        gx, gy = self.grip(frame, True)
        self.s.xdotool("mousemove", "--sync", gx, gy)
        self.s.xdotool("click", 1)
        self.s.xdotool("mousemove", "--sync", gx + 2, gy)
        self.assertEqual(self.dock(), frame)
        self.assertNotIn("edge", self.s.defaults())


if __name__ == "__main__":
    import unittest

    unittest.main()

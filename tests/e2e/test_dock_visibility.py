"""The dock comes in when the pointer rests at its edge (an outer edge or the seam between
the two screens) and goes away once the pointer has stayed away; with auto-hide off it stays
on the first screen."""

import os
from harness import SessionTestCase, wait_until

# The dock's default edge is the right one; at the default size it is 92 points thick and
# sits 4 points inside the screen's right side.
DOCK_ON_A_X = 1440 - 92 - 4
DOCK_ON_B_X = 3360 - 92 - 4


class DockVisibilityTest(SessionTestCase):
    def launch(self, **defaults):
        self.s.write_defaults({"didFirstLaunch": True, "startAtLogin": False, **defaults})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        return proc

    def shown_dock(self, what):
        windows = wait_until(lambda: self.s.windows("^Tenvo Dock$"), 10, what=what)
        return self.s.geometry(windows[0])

    def settled_x(self, x, what):
        """The dock's left side once its slide has finished at x."""
        return wait_until(lambda: self.shown_dock(what)[0] == x and x, 10, what=what)

    def test_resting_at_the_outer_edge_shows_the_dock_there_and_leaving_hides_it(self):
        self.launch()
        self.s.move_pointer(2000, 500)
        self.assertEqual(self.s.windows("^Tenvo Dock$"), [])
        self.s.move_pointer(3359, 500)
        self.settled_x(DOCK_ON_B_X, "the dock on B's right edge")
        self.s.screenshot("dock-outer-edge")
        self.s.move_pointer(2000, 500)
        wait_until(lambda: self.s.windows("^Tenvo Dock$") == [], 10, what="the dock to hide")

    def test_resting_at_the_seam_shows_the_dock_on_the_inner_screen(self):
        self.launch()
        self.s.move_pointer(700, 450)
        self.s.move_pointer(1440, 450)
        self.settled_x(DOCK_ON_A_X, "the dock on A's right edge at the seam")
        self.s.screenshot("dock-seam")

    def test_a_left_dock_comes_in_at_the_seam_on_the_right_screen(self):
        self.launch(edge="left")
        self.s.move_pointer(2000, 500)
        # Two points into B from the seam, then one point back over it into A.
        self.s.move_pointer(1442, 500)
        self.s.move_pointer(1439, 500)
        self.settled_x(1440 + 4, "the dock on B's left edge at the seam")
        self.s.screenshot("dock-seam-left")

    def test_dragging_files_to_the_outer_edge_shows_the_dock(self):
        self.launch()
        path = os.path.join(self.s.home, "report.pdf")
        open(path, "w").close()
        self.s.start_drag_source((2000, 400, 120, 120), path)  # X coordinates, on B
        self.s.xdotool("mousemove", 2050, 450)
        self.s.xdotool("mousedown", 1)
        try:
            self.s.xdotool("mousemove", 2070, 470)
            self.s.xdotool("mousemove", 3359, 500)
            self.settled_x(DOCK_ON_B_X, "the dock on B's right edge during the drag")
            self.s.screenshot("dock-file-drag")
        finally:
            self.s.xdotool("mouseup", 1)

    def test_with_auto_hide_off_the_dock_stays_on_the_first_screen(self):
        self.launch(autoHide=False)
        self.settled_x(DOCK_ON_A_X, "the dock on A")
        self.s.move_pointer(2000, 500)
        self.s.move_pointer(3359, 500)
        self.settled_x(DOCK_ON_A_X, "the dock still on A")


if __name__ == "__main__":
    import unittest

    unittest.main()

"""The dock on its native Wayland backend (the default on sway) on headless sway, a
layer-shell compositor, with native windows (foot) covering the screens: the dock and its
windows are layer surfaces, and with auto-hide on, clear edge sensors see the pointer at the
dock's edge. Where a window lies comes from the program's trace and is checked on grim's
pictures."""

import json
import os
import re
import shutil
import subprocess
import time
import unittest

from harness import TEST_BIN_DIR, TILE_LEN, TILE_START, wait_until
from wayland import WaylandTestCase

# The dock's default edge is the right one; at the default size it is 92 points thick and
# sits 4 points inside the screen's right side.
THICKNESS, INSET = 92, 4
FIELD_MIDDLE_Y = 23  # the search field's middle below the dock's top
GRIP_FROM_END = 17
ROW_MIDDLE_Y = 53  # the first row's middle below a column's top  # the grip's middle before the dock's far end
FOOT = (17, 17, 17)  # foot's background


class SwayNativeTest(WaylandTestCase):
    compositor = "sway"
    # The layout (wayland.py): A, the primary, at the left; B at its right.
    A, B = (0, 180, 1440, 900), (1440, 0, 1920, 1080)
    second_output = "HEADLESS-2"  # B's name
    backend = {}  # what asks for the native backend
    keys_follow_pointer = True  # the keys go back to another window the pointer moves onto

    def launch(self, **defaults):
        self.s.write_defaults({"didFirstLaunch": True, "startAtLogin": False, **defaults})
        self.s.start_native_windows()
        # Native is the default here: nothing asks for it, nor for Qt's platform (the rig's
        # helpers run on X11).
        self.proc = self.s.launch(env={"QT_QPA_PLATFORM": "", **self.backend})
        self.s.wait_ready(self.proc)
        self.assertNotIn("running on X11", self.s.log(self.proc))

    def dock(self):
        return self.s.layer_surface(self.proc, "Tenvo Dock")

    def settled_at(self, x, what):
        frame = wait_until(lambda: (self.dock() or (None,))[0] == x and self.dock(), 10, what=what)
        self.assertEqual(self.s.settled_surface(self.proc, "Tenvo Dock"), frame)
        return frame

    def hidden(self, what):
        wait_until(lambda: self.dock() is None, 10, what=what)

    def assert_drawn(self, frame, what):
        """The compositor shows something of ours, not foot, in the middle of `frame`."""
        x, y, w, h = frame
        if self.compositor == "sway":
            self.assertNotEqual(self.s.pixel(x + w // 2, y + h // 2), FOOT, what)

    def keys(self, *names):
        """Presses and releases keys named as X does, once the keymap has reached Qt."""
        if self.compositor != "sway":
            for name in names:
                self.s.pointer.send(f"key {name}")
            return
        self.s.run(["wtype", "-s", "300", *[a for n in names for a in ("-k", n)]])

    def test_resting_at_an_edge_over_a_native_window_shows_the_dock_and_leaving_hides_it(self):
        self.launch()
        bx, by, bw, bh = self.B
        self.s.move_to(bx + bw // 2, by + bh // 2)
        self.assertIsNone(self.dock())
        self.s.move_to(bx + bw - 1, by + bh // 2)
        frame = self.settled_at(bx + bw - THICKNESS - INSET, "the dock at the outer edge")
        self.assert_drawn(frame, "the dock where it says it is")
        self.s.screenshot("sway-native-outer-edge")
        # Resting at the edge beside the dock keeps it: longer than the hide delay there.
        time.sleep(1.5)
        self.assertEqual(self.dock(), frame)
        # Into the dock, then out over foot.
        self.s.move_to(frame[0] + frame[2] // 2, frame[1] + frame[3] // 2)
        self.s.move_to(bx + bw // 2, by + bh // 2)
        self.hidden("the dock to hide over foot")
        if self.compositor == "sway":
            self.assertEqual(self.s.pixel(frame[0] + frame[2] // 2, frame[1] + frame[3] // 2),
                             FOOT)

        ax, ay, aw, ah = self.A
        self.s.move_to(ax + aw // 2, ay + ah // 2)
        self.s.move_to(ax + aw - 1, ay + ah // 2)
        frame = self.settled_at(ax + aw - THICKNESS - INSET, "the dock at the seam")
        self.assert_drawn(frame, "the dock at the seam where it says it is")
        self.s.move_to(ax + aw // 2, ay + ah // 2)
        self.hidden("the dock to hide over foot after the seam")

    def native_drag_source(self, path):
        """The drag-source helper as a native window on B (sway tiles it beside foot); its
        rectangle."""
        self.s.swaymsg("focus output HEADLESS-2")
        self.source_log = os.path.join(self.s.root, "drag-source.log")
        with open(self.source_log, "w") as log:
            source = subprocess.Popen([os.path.join(TEST_BIN_DIR, "drag_source"), path],
                                      env={**self.s.env, "QT_QPA_PLATFORM": "wayland"},
                                      stdout=log, stderr=subprocess.DEVNULL)
        self.s.procs.append(source)

        def rect():
            def find(node):
                if node.get("app_id") == "drag_source" and node.get("visible"):
                    return node["rect"]
                for child in node.get("nodes", []) + node.get("floating_nodes", []):
                    if found := find(child):
                        return found
                return None
            return find(json.loads(self.s.swaymsg("-t", "get_tree")))

        r = wait_until(rect, 10, what="the native drag source")
        return r["x"], r["y"], r["width"], r["height"]

    def test_files_dragged_from_a_native_program_to_the_outer_edge_bring_the_dock_in_to_drop(self):
        self.launch()
        (docs,) = self.s.mkdirs("Docs")
        x, y, w, h = self.native_drag_source(docs)
        bx, by, bw, bh = self.B
        # Onto the source, once it has drawn itself (the pointer's enter waits for that).
        wait_until(lambda: self.s.pixel(x + w // 2, y + h // 2) != FOOT, 10,
                   what="the drag source drawn")
        self.s.move_to(x + w // 2 - 1, y + h // 2)
        self.s.move_to(x + w // 2, y + h // 2)
        self.s.pointer.send("press 1")
        try:
            # The compositor tells of a drag at the pointer's next move after it began.
            wait_until(lambda: "started" in open(self.source_log).read(), 10,
                       what="the drag to begin")
            for i in range(1, 9):
                self.s.move_to(x + w // 2 + (bx + bw - 1 - x - w // 2) * i // 8, y + h // 2)
            # No dwell for files at an outer edge.
            dx, dy, dw, dh = self.settled_at(bx + bw - THICKNESS - INSET,
                                             "the dock at the edge during the drag")
            self.s.screenshot("sway-native-file-drag")
            # Into the dock: the drop gap opens, the dock grows by a tile.
            self.s.move_to(dx + dw // 2, dy + dh // 2)
            wait_until(lambda: self.dock()[3] > dh, 10, what="the drop gap")
            self.s.move_to(dx + dw // 2, dy + dh // 2 + 1)
        finally:
            self.s.pointer.send("release 1")
        wait_until(lambda: docs in re.findall(r"tenvo-dock: entries: (.*)",
                                              self.s.log(self.proc))[-1],
                   10, what="the dropped folder kept")
        # Away over the source's window, it goes.
        self.s.move_to(x + w // 2, y + h // 2)
        self.hidden("the dock to hide after the drop")

    def test_after_a_monitor_moves_the_dock_comes_in_at_its_new_edge(self):
        self.launch()
        ax, ay, aw, ah = self.A
        # A up to the layout's top: its right edge (a seam) now reaches above where it began.
        self.s.swaymsg("output HEADLESS-1 position 0 0")
        self.s.move_to(ax + aw // 2, ay // 2)
        self.s.move_to(ax + aw - 1, ay // 2)
        frame = self.settled_at(ax + aw - THICKNESS - INSET, "the dock at A's moved seam")
        self.assertLess(frame[1] + frame[3], ay + ah)
        self.assert_drawn(frame, "the dock where it says it is")

    def launch_kept(self, *files):
        """Starts with a kept folder holding `files` and the dock always shown; its frame."""
        (docs,) = self.s.mkdirs("Docs")
        for name in files or ("quarterly report.txt",):
            open(f"{docs}/{name}", "w").close()
        self.launch(autoHide=False, keptFolders=[{"path": docs}])
        return self.settled_at(self.A[0] + self.A[2] - THICKNESS - INSET, "the dock")

    def test_a_click_on_a_tile_opens_its_column_a_file_its_preview_a_right_click_its_menu(self):
        x, y, w, h = self.launch_kept()
        self.s.move_to(x + w // 2, y + TILE_START + TILE_LEN // 2)
        self.s.click()
        column = self.s.settled_surface(self.proc, "Tenvo Column: Docs")
        cx, cy, cw, ch = column
        self.assertEqual(cx + cw, x - 8)
        self.assert_drawn(column, "the column where it says it is")
        # Its file's preview beside it.
        self.s.move_to(cx + 80, cy + ROW_MIDDLE_Y)
        self.s.click()
        preview = self.s.settled_surface(self.proc, "Tenvo Preview")
        self.assertLess(preview[0], cx)
        self.assert_drawn(preview, "the preview where it says it is")
        self.s.screenshot("sway-native-column")
        self.s.move_to(x + w // 2, y + TILE_START + TILE_LEN // 2)
        self.s.click()
        wait_until(lambda: self.s.layer_surface(self.proc, "Tenvo Column: Docs") is None, 10,
                   what="the column to close")

        # The tile's menu opens at the pointer.
        self.s.click(3)
        menu = self.s.settled_surface(self.proc, "menu")
        # At the pointer's height, moved left to fit on the screen.
        self.assertEqual(menu[1], y + TILE_START + TILE_LEN // 2)
        self.assertLessEqual(menu[0] + menu[2], self.A[0] + self.A[2])
        self.assert_drawn(menu, "the menu where it says it is")
        self.s.screenshot("sway-native-menu")
        # A click on another program's window closes it, as on X11.
        self.s.move_to(self.A[0] + 200, self.A[1] + 200)
        self.s.click()
        wait_until(lambda: self.s.layer_surface(self.proc, "menu") is None, 10,
                   what="the menu to close")

        # The menu has the keyboard while it is open. Its first item, with no file manager,
        # tells so in a message, which goes again by itself.
        if self.compositor == "sway" and not shutil.which("wtype"):
            return
        self.s.move_to(x + w // 2, y + TILE_START + TILE_LEN // 2)
        self.s.click(3)
        self.s.settled_surface(self.proc, "menu")
        self.keys("Down", "Return")
        message = self.s.settled_surface(self.proc, "Tenvo Dock Message")
        self.assert_drawn(message, "the message where it says it is")
        wait_until(lambda: self.s.layer_surface(self.proc, "Tenvo Dock Message") is None, 10,
                   what="the message to go")
        # Its last item removes the tile.
        self.s.click(3)
        self.s.settled_surface(self.proc, "menu")
        self.keys("Up", "Return")
        wait_until(lambda: re.findall(r"tenvo-dock: entries: (.*)", self.s.log(self.proc))[-1]
                   .strip() == "", 10, what="the tile removed")

    def test_the_grip_moves_the_dock_to_another_output(self):
        x, y, w, h = self.launch_kept()
        gx, gy = x + w // 2, y + h - GRIP_FROM_END
        bx, by, bw, bh = self.B
        tx, ty = bx + bw // 2, by + bh - 5
        bottom = by + bh - INSET - THICKNESS
        self.s.move_to(gx, gy)
        self.s.pointer.send("press 1")
        try:
            steps = 12
            for i in range(1, steps + 1):
                self.s.move_to(gx + (tx - gx) * i // steps, gy + (ty - gy) * i // steps)
            # The dock follows the held grip to B's bottom edge.
            wait_until(lambda: (self.dock() or (0, 0))[1] == bottom, 10,
                       what="the dock to follow the grip")
        finally:
            self.s.pointer.send("release 1")
        # There, on B's output.
        frame = wait_until(lambda: f"on {self.second_output}"
                           in self.s.log(self.proc).splitlines()[-1]
                           and self.s.settled_surface(self.proc, "Tenvo Dock"), 10,
                           what="the dock on B's output")
        self.assertEqual(frame[1], bottom)
        self.assertIn(f"layer surface: Tenvo Dock {frame[0]},{frame[1]} {frame[2]}x{frame[3]} "
                      f"on {self.second_output}", self.s.log(self.proc))
        self.assertLessEqual(abs(frame[0] + frame[2] - GRIP_FROM_END - tx), 10)
        self.assert_drawn(frame, "the dock on B where it says it is")
        self.s.screenshot("sway-native-grip")

    def previews(self):
        return [os.path.basename(p) for p in
                re.findall(r"tenvo-dock: preview: (.*)", self.s.log(self.proc))]

    def test_a_column_opened_by_a_click_takes_the_keys_until_the_pointer_leaves(self):
        if self.compositor == "sway" and not shutil.which("wtype"):
            self.skipTest("not installed: wtype")
        x, y, w, h = self.launch_kept("a.txt", "b.txt")
        self.s.move_to(x + w // 2, y + TILE_START + TILE_LEN // 2)
        self.s.click()
        self.s.settled_surface(self.proc, "Tenvo Column: Docs")
        self.keys("Down")
        wait_until(lambda: self.previews() == ["a.txt"], 10, what="the first file's preview")
        # Over foot, away from the dock and its panels: the keys are foot's again (on KWin once
        # clicked there, as on X11: KWin leaves the keys with a surface that gives them up).
        self.s.move_to(self.A[0] + 200, self.A[1] + 100)
        if not self.keys_follow_pointer:
            self.s.click()
        self.keys("Down")
        # Back in the column, a click there gives it the keys again.
        cx, cy, cw, ch = self.s.layer_surface(self.proc, "Tenvo Column: Docs")
        self.s.move_to(cx + 80, cy + ROW_MIDDLE_Y)
        self.s.click()
        self.keys("Down")
        wait_until(lambda: "b.txt" in self.previews(), 10, what="the second file's preview")
        self.assertEqual(self.previews(), ["a.txt", "a.txt", "b.txt"])

    def searches(self):
        return re.findall(r"tenvo-dock: search: (.*?):", self.s.log(self.proc))

    def type_into_field(self, frame, text):
        """Clicks the dock's search field and types `text`, once the keymap has reached Qt
        (its first key would be lost otherwise)."""
        x, y, w, h = frame
        self.s.move_to(x + w // 2, y + FIELD_MIDDLE_Y)
        self.s.click()
        self.s.type_text(text)

    def test_the_search_field_takes_typing_after_a_click_and_lets_go_when_left(self):
        if self.compositor == "sway" and not shutil.which("wtype"):
            self.skipTest("not installed: wtype")
        frame = self.launch_kept()
        self.s.wait_log(self.proc, "index: 2 items", 15)
        # Shown but not clicked: the keys stay with foot.
        self.s.type_text("xyz")
        # Typed on a virtual keyboard: the keys reach the dock only if sway gave it the
        # keyboard.
        self.type_into_field(frame, "report")
        wait_until(lambda: "report" in self.searches(), 10, what="the search answer")
        self.s.screenshot("sway-native-search")
        # Clicked over foot: its keys are its own again.
        self.s.move_to(self.A[0] + self.A[2] // 2, self.A[1] + self.A[3] // 2)
        self.s.click()
        self.s.type_text("more")
        self.type_into_field(frame, "s")
        wait_until(lambda: "reports" in self.searches(), 10, what="the second search")
        self.assertFalse([q for q in self.searches() if "xyz" in q or "more" in q])


class KWinNativeTest(SwayNativeTest):
    """The same on KDE's compositor, KWin, with two outputs side by side and a native Qt
    window on each (no pictures: KWin gives none without a screen cast)."""

    compositor = "kwin"
    A, B = (0, 0, 1440, 900), (1440, 0, 1440, 900)
    second_output = "Virtual-1"
    # Native is the default in a Plasma session, which says so.
    backend = {"XDG_CURRENT_DESKTOP": "KDE"}
    keys_follow_pointer = False

    def test_files_dragged_from_a_native_program_to_the_outer_edge_bring_the_dock_in_to_drop(self):
        self.skipTest("the drag source is placed with sway's commands")

    def test_after_a_monitor_moves_the_dock_comes_in_at_its_new_edge(self):
        self.skipTest("outputs are moved with sway's commands")


class MutterFallbackTest(WaylandTestCase):
    """GNOME's compositor offers no layer surfaces: asked for Qt's Wayland platform, the dock
    says so and runs on XWayland."""

    compositor = "mutter"

    def test_without_layer_surfaces_the_dock_runs_on_x11(self):
        self.s.write_defaults({"didFirstLaunch": True, "startAtLogin": False, "autoHide": False})
        proc = self.s.launch(env={"QT_QPA_PLATFORM": "wayland"})
        self.s.wait_ready(proc)
        self.assertIn("tenvo-dock: the compositor offers no layer surfaces (zwlr_layer_shell_v1); "
                      "running on X11.", self.s.log(proc))
        wait_until(lambda: self.s.windows("^Tenvo Dock$"), 10, what="the dock as an X window")


if __name__ == "__main__":
    unittest.main()

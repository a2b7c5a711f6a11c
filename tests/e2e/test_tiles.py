"""Tiles of the dock: dragged out to be removed, dropped on each other to make a group, the
hover label beside them, and a click on a tile whose file was deleted meanwhile."""

import json
import os
import re

from harness import SessionTestCase, wait_until

TILE_START = 42  # below the search field
TILE_LEN = 74


class TilesTest(SessionTestCase):
    def launch_with(self, kept):
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False,
                               "keptFolders": [{"path": p} for p in kept]})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        self.frame = self.s.settled(self.s.dock_window())
        return proc

    def tile_point(self, index, fraction=0.5):
        x, y, w, _ = self.frame
        return x + w // 2, y + TILE_START + int(TILE_LEN * (index + fraction))

    def kept(self):
        return [f["path"] for f in self.s.defaults().get("keptFolders", [])]

    def drag(self, start, end, during=None):
        """Drags from start to end; `during` runs before the button is let go."""
        self.s.xdotool("mousemove", "--sync", *start)
        self.s.xdotool("mousedown", 1)
        try:
            sx, sy = start
            self.s.xdotool("mousemove", "--sync", sx, sy + 8)  # past the 5-point click slop
            ex, ey = end
            for i in range(1, 6):
                self.s.xdotool("mousemove", "--sync", sx + (ex - sx) * i // 5,
                               sy + 8 + (ey - sy - 8) * i // 5)
            if during:
                during()
        finally:
            self.s.xdotool("mouseup", 1)

    def test_a_kept_tile_dragged_out_of_the_dock_is_removed(self):
        docs, projects = self.s.mkdirs("Documents", "Projects")
        self.launch_with([docs, projects])
        self.drag(self.tile_point(0), (700, 500))
        wait_until(lambda: self.kept() == [projects], 10, what="Documents removed")
        self.s.settled(self.s.dock_window())
        self.s.screenshot("tiles-dragged-out")

    def test_a_tile_cancelled_with_escape_or_refused_by_another_program_stays(self):
        docs, projects = self.s.mkdirs("Documents", "Projects")
        proc = self.launch_with([docs, projects])
        # Let go on the desktop: removed, so the drags below are seen to end untaken.
        self.drag(self.tile_point(1), (700, 700))
        wait_until(lambda: self.kept() == [docs], 10, what="Projects removed")
        self.drag(self.tile_point(0), (700, 500), during=lambda: self.s.xdotool("key", "Escape"))
        self.s.wait_log(proc, "tile drag: Documents ended, action 0, outside 1, held 1, bare 0")
        # Another program's window that takes no drops of this kind.
        self.s.start_drag_source((600, 300, 160, 160), docs)
        self.drag(self.tile_point(0), (680, 380))
        self.s.wait_log(proc, "tile drag: Documents ended, action 0, outside 1, held 0, bare 0")
        self.assertEqual(self.kept(), [docs])

    def test_a_tile_let_go_on_the_desktop_goes_and_undo_puts_it_back(self):
        docs, projects, music = self.s.mkdirs("Documents", "Projects", "Music")
        self.launch_with([docs, projects, music])
        wait_until(lambda: all("bookmark" in f for f in self.s.defaults()["keptFolders"]), 10,
                   what="bookmarks stored")
        stored = self.s.defaults()["keptFolders"]
        self.drag(self.tile_point(1), (700, 500))
        wait_until(lambda: self.kept() == [docs, music], 10, what="Projects removed")
        toast = wait_until(lambda: self.s.windows("^Tenvo Dock Message$"), 5, what="the toast")[0]
        x, y, w, h = self.s.geometry(toast)
        self.s.screenshot("tiles-removed-toast", (x - 20, y - 20, w + 40, h + 40))
        # "Undo" ends the message (within its 5 seconds).
        self.s.xdotool("mousemove", "--sync", x + w - 40, y + h // 2)
        self.s.xdotool("click", 1)
        wait_until(lambda: self.kept() == [docs, projects, music], 10, what="Projects back")
        self.assertEqual(self.s.defaults()["keptFolders"], stored)
        self.s.settled(self.s.dock_window())
        self.s.screenshot("tiles-put-back")

    def drag_picture(self):
        """The frame of the window that shows the dragged tile's picture: the program's own
        small square window."""
        tree = self.s.run(["xwininfo", "-root", "-tree"]).stdout
        for line in tree.splitlines():
            m = re.search(r'\("tenvo-dock" "Tenvo Dock"\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)', line)
            if m and m.group(1) == m.group(2) and int(m.group(1)) < 90:
                w, h, x, y = map(int, m.groups())
                return x, y, w, h
        return None

    def test_a_dragged_tile_shows_its_icon_without_a_square_around_it(self):
        (docs,) = self.s.mkdirs("Documents")
        self.launch_with([docs])
        seen = {}

        def look():
            x, y, w, h = wait_until(self.drag_picture, 10, what="the drag picture")
            self.s.screenshot("tiles-dragging")
            # Without a compositor: the desktop (black) shows around the icon, not a square.
            seen["corner"] = self.s.pixel(x, y)
            seen["middle"] = self.s.pixel(x + w // 2, y + h // 2)

        self.drag(self.tile_point(0), (700, 500), during=look)
        self.assertEqual(seen["corner"], (0, 0, 0))
        self.assertNotEqual(seen["middle"], (0, 0, 0))

    def test_a_tile_dropped_on_the_middle_of_another_makes_a_group(self):
        docs, projects, music = self.s.mkdirs("Documents", "Projects", "Music")
        self.launch_with([docs, projects, music])
        self.drag(self.tile_point(2), self.tile_point(0))

        def grouped():
            kept = self.kept()
            return len(kept) == 2 and kept[0].startswith("group:") and kept[1] == projects

        wait_until(grouped, 10, what="a group in place of Documents")
        gid = self.kept()[0][len("group:"):]
        groups = json.loads(self.s.defaults()["groups"])
        group = groups[gid] if isinstance(groups, dict) and gid in groups else None
        self.assertIsNotNone(group, groups)
        self.assertEqual(group["name"], "New Group")
        self.assertEqual(group["items"], [docs, music])
        self.s.settled(self.s.dock_window())
        self.s.screenshot("tiles-new-group")

    def test_the_hover_label_shows_beside_a_hovered_tile(self):
        docs, projects = self.s.mkdirs("Documents", "Projects")
        self.launch_with([docs, projects])
        self.s.xdotool("mousemove", "--sync", *self.tile_point(1))
        label = wait_until(lambda: self.s.windows("^Tenvo Dock Label$"), 10,
                           what="the hover label")[0]
        lx, ly, lw, lh = self.s.geometry(label)
        x, y, w, h = self.frame
        # On a right-edge dock the label sits 10 points left of it, centred on the tile's icon.
        self.assertEqual(lx + lw, x - 10)
        icon_mid = y + TILE_START + TILE_LEN + 5 + 24
        self.assertLessEqual(abs((ly + lh / 2) - icon_mid), 1)
        self.s.screenshot("tiles-hover-label")
        self.s.xdotool("mousemove", "--sync", 700, 500)
        wait_until(lambda: not self.s.windows("^Tenvo Dock Label$"), 10, what="the label to go")

    def test_a_click_on_a_tile_whose_file_was_deleted_greys_it_and_opens_nothing(self):
        (docs,) = self.s.mkdirs("Documents")
        report = os.path.join(docs, "report.txt")
        with open(report, "w") as f:
            f.write("draft\n")
        proc = self.launch_with([report])
        self.s.wait_log(proc, f"entries: {report} []")
        os.remove(report)
        self.s.xdotool("mousemove", "--sync", *self.tile_point(0))
        self.s.xdotool("click", "1")
        self.s.wait_log(proc, f"entries: {report} [unavailable]")
        self.s.screenshot("tiles-deleted-file-greyed", self.frame)
        self.assertNotIn(f"preview: {report}", self.s.log(proc))

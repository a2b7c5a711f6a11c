"""More kept folders than the screen's edge holds: the tiles shrink to their smallest and then
scroll between the search field and the grip, so every folder can still be opened and the
grip still moves the dock."""

import os

from harness import TILE_START, SessionTestCase, wait_until

SCREEN_B = (1440, 0, 1920, 1080)
SMALLEST_TILE = 33  # 74 × 0.45, rounded
GRIP_LEN, PAD = 18, 8


class ManyTilesTest(SessionTestCase):
    def launch_on_screen_b(self, count):
        names = [f"Folder {i:02}" for i in range(count)]
        paths = self.s.mkdirs(*names)
        for p in paths:
            open(os.path.join(p, "inside.txt"), "w").close()
        _, self.frame = self.s.launch_kept(paths)
        # The grip, at the end of the shortened dock, takes it to the right edge of B.
        self.drag(self.tile_point(self.frame[3] - PAD - GRIP_LEN // 2), (3350, 540))
        before = self.frame
        self.frame = wait_until(lambda: self.moved_from(before), 10, what="the dock on B")
        return names

    def moved_from(self, frame):
        now = self.s.settled(self.s.dock_window())
        return now if now != frame else None

    def drag(self, start, end):
        self.s.xdotool("mousemove", "--sync", *start)
        self.s.xdotool("mousedown", 1)
        try:
            (sx, sy), (ex, ey) = start, end
            for i in range(1, 13):
                self.s.xdotool("mousemove", sx + (ex - sx) * i // 12, sy + (ey - sy) * i // 12)
        finally:
            self.s.xdotool("mouseup", 1)

    def tile_point(self, offset_along):
        x, y, w, _ = self.frame
        return x + w // 2, y + offset_along

    def click(self, point):
        self.s.xdotool("mousemove", "--sync", *point)
        self.s.xdotool("click", "1")

    def column(self, name):
        window = wait_until(lambda: self.s.windows(f"^Tenvo Column: {name}$"), 10,
                            what=f"the column of {name}")[0]
        return self.s.settled(window)

    def no_columns(self):
        wait_until(lambda: not self.s.windows("^Tenvo Column: "), 10, what="the columns to close")

    def test_sixty_kept_folders_are_all_reachable_and_the_grip_stays_on_screen(self):
        names = self.launch_on_screen_b(60)
        x, y, w, h = self.frame
        bx, by, bw, bh = SCREEN_B
        # The whole dock, grip included, lies on the 1080-point screen: 8 short at each end.
        self.assertGreaterEqual(x, bx + bw - w - 8)
        self.assertEqual(h, bh - 16)
        self.assertEqual(y, by + 8)
        self.s.screenshot("many-tiles-start", (x - 60, 0, w + 60, bh))

        grip_mid = h - PAD - GRIP_LEN // 2
        self.s.xdotool("mousemove", "--sync", *self.tile_point(grip_mid))
        wait_until(lambda: self.s.windows("^Tenvo Dock Label$"), 10, what="the grip's label")

        # The first tile opens its folder as before.
        self.click(self.tile_point(TILE_START + SMALLEST_TILE // 2))
        self.column(names[0])
        self.s.xdotool("key", "Escape")
        self.no_columns()

        # The wheel over the tiles scrolls them to the end; the last one opens its folder.
        self.s.xdotool("mousemove", "--sync", *self.tile_point(h // 2))
        self.s.xdotool("click", "--repeat", "70", "--delay", "5", "5")
        last_mid = h - PAD - GRIP_LEN - SMALLEST_TILE // 2
        self.click(self.tile_point(last_mid))
        cx, cy, cw, ch = self.column(names[-1])
        self.assertEqual(cx + cw, x - 8)
        self.s.screenshot("many-tiles-scrolled", (cx, 0, x + w - cx, bh))
        self.s.xdotool("key", "Escape")
        self.no_columns()

        # Scrolled back one notch, the tile under the pointer is the one before.
        self.s.xdotool("mousemove", "--sync", *self.tile_point(h // 2))
        self.s.xdotool("click", "4")
        self.click(self.tile_point(last_mid))
        self.column(names[-2])

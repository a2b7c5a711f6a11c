"""The folder browser: a kept folder's tile opens a column beside the dock; keys open and
close child columns; Escape, a click elsewhere or the same tile again closes it."""

import os
import subprocess

from harness import TILE_LEN, TILE_START, SessionTestCase, wait_until


class BrowserTest(SessionTestCase):
    def launch_with(self, kept):
        _, self.frame = self.s.launch_kept(kept)

    def click_tile(self, index):
        x, y, w, _ = self.frame
        self.s.xdotool("mousemove", "--sync", x + w // 2, y + TILE_START + TILE_LEN * index + 37)
        self.s.xdotool("click", "1")

    def column(self, name):
        window = wait_until(lambda: self.s.windows(f"^Tenvo Column: {name}$"), 10,
                            what=f"the column of {name}")[0]
        return window, self.s.settled(window)

    def no_columns(self):
        wait_until(lambda: not self.s.windows("^Tenvo Column: "), 10, what="the columns to close")

    def key(self, name):
        self.s.xdotool("key", name)

    def test_keys_open_and_close_columns_beside_the_dock(self):
        docs, _, _ = self.s.mkdirs("Docs", "Docs/Sub", "Docs/Sub/Deeper")
        for name in ("notes.txt", "report.pdf", "photo.png"):
            open(os.path.join(docs, name), "w").close()
        self.launch_with([docs])
        self.click_tile(0)
        _, (x, y, w, h) = self.column("Docs")
        dx, dy, dw, dh = self.frame
        self.assertEqual(w, 300)
        # The dock is on the right edge: the column's right side 8 points left of it.
        self.assertEqual(x + w, dx - 8)
        self.assertEqual(h, 4 * 26 + 72)
        self.s.screenshot("browser-first-column")

        self.key("Down")  # selects Sub; a folder opens after a short pause
        self.key("Right")
        _, (cx, cy, cw, ch) = self.column("Sub")
        self.assertEqual(cw, 300)
        self.assertEqual(cx + cw, x - 2)  # on the parent's left, away from the dock
        self.s.screenshot("browser-child-column")

        self.key("Left")
        wait_until(lambda: not self.s.windows("^Tenvo Column: Sub$"), 10, what="Sub to close")
        self.assertTrue(self.s.windows("^Tenvo Column: Docs$"))
        self.key("Escape")
        self.no_columns()

    def test_the_same_tile_again_or_a_click_elsewhere_closes(self):
        (docs,) = self.s.mkdirs("Docs")
        self.launch_with([docs])
        self.click_tile(0)
        self.column("Docs")
        self.click_tile(0)
        self.no_columns()

        other = subprocess.Popen(["xmessage", "-geometry", "+200+400", "another program"],
                                 env=self.s.env)
        self.s.procs.append(other)
        window = wait_until(lambda: self.s.windows("^xmessage$"), 10,
                            what="the other program's window")[0]
        self.s.settled(window)
        self.click_tile(0)
        self.column("Docs")
        self.s.xdotool("mousemove", "--sync", 210, 410)
        self.s.xdotool("click", "1")
        self.no_columns()

        # A right press there closes it too.
        self.click_tile(0)
        self.column("Docs")
        self.s.xdotool("mousemove", "--sync", 210, 410)
        self.s.xdotool("click", "3")
        self.no_columns()

    def test_a_big_folder_gets_a_column_as_tall_as_allowed(self):
        (big,) = self.s.mkdirs("Big")
        for i in range(1000):
            open(os.path.join(big, f"file{i}.txt"), "w").close()
        self.launch_with([big])
        self.click_tile(0)
        window, (x, y, w, h) = self.column("Big")
        self.assertEqual((w, h), (300, 560))
        # On the same screen as the dock.
        self.assertEqual(x >= 1440, self.frame[0] >= 1440)
        self.s.screenshot("browser-big-folder")

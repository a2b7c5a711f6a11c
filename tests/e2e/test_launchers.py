"""Launchers: a desktop entry that nobody trusted (a download, mode 644) never runs when it is
opened — from its tile, its row, a group, the search results or the preview — the dock asks
instead, as the desktop's file manager does, and runs it after "Trust and Launch"; an entry
in the applications folder starts at once."""

import json
import os
import stat

from harness import TILE_LEN, TILE_START, SessionTestCase, wait_until

GROUP_ID = "6C1A0E55-3B7D-4E2F-9A1B-2C3D4E5F6A7B"
DIALOG = "^Untrusted Desktop File$"
ROW_TOP, ROW_H = 40, 26  # a column's first row, from the panel's top
FIELD_MIDDLE_Y = 23  # the search field, from the dock's top


def write_entry(path, exec_line, name="Invoice PDF"):
    with open(path, "w") as f:
        f.write(f"[Desktop Entry]\nType=Application\nName={name}\nIcon=x-office-document\n"
                f"Exec={exec_line}\n")
    os.chmod(path, 0o644)
    return path


class LaunchersTest(SessionTestCase):
    def click(self, x, y):
        self.s.xdotool("mousemove", "--sync", x, y)
        self.s.xdotool("click", "1")

    def click_tile(self, index):
        x, y, w, _ = self.dock
        self.click(x + w // 2, y + TILE_START + TILE_LEN * index + 37)

    def window(self, name):
        found = wait_until(lambda: self.s.windows(name), 10, what=f"window {name}")[0]
        return found, self.s.settled(found)

    def asked_and_cancel(self, way):
        """The dock asks instead of running the entry; Return (Cancel is the default) closes
        the question and runs nothing."""
        dialog, _ = self.window(DIALOG)
        self.assertFalse(os.path.exists(self.pwned), f"run by {way}")
        self.s.xdotool("windowfocus", "--sync", dialog)
        self.s.xdotool("key", "Return")
        wait_until(lambda: not self.s.windows(DIALOG), 10, what=f"the question closed ({way})")
        self.assertFalse(os.path.exists(self.pwned), f"run by {way} after Cancel")

    def test_an_untrusted_entry_asks_everywhere_and_runs_only_after_trust_and_launch(self):
        (downloads,) = self.s.mkdirs("Downloads")
        self.pwned = os.path.join(self.s.home, "PWNED")
        entry = write_entry(os.path.join(downloads, "invoice.desktop"), f"touch {self.pwned}")
        self.s.write_defaults({
            "didFirstLaunch": True, "autoHide": False,
            "keptFolders": [{"path": downloads}, {"path": entry}, {"path": "group:" + GROUP_ID}],
            "groups": json.dumps({GROUP_ID: {"name": "Bills", "items": [entry]}}).encode()})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        self.dock = self.s.settled(self.s.dock_window())

        # Its tile.
        self.click_tile(1)
        self.s.wait_log(proc, "untrusted: " + entry)
        _, (qx, qy, qw, qh) = self.window(DIALOG)
        self.s.screenshot("launcher-question", (qx, qy, qw, qh))
        self.asked_and_cancel("a tile click")

        # Its row in the folder's column: a click shows the preview, Return opens.
        self.click_tile(0)
        _, (cx, cy, cw, _) = self.window("^Tenvo Column: Downloads$")
        self.click(cx + cw // 2, cy + ROW_TOP + ROW_H // 2)
        _, (px, py, pw, ph) = self.window("^Tenvo Preview$")
        self.s.wait_log(proc, "preview: " + entry)
        self.s.screenshot("launcher-preview", (px, py, pw, ph))
        self.s.xdotool("key", "Return")
        self.asked_and_cancel("Return on its row")

        # The preview's Open button.
        _, (px, py, pw, ph) = self.window("^Tenvo Preview$")
        self.click(px + pw - 50, py + ph - 26)
        self.asked_and_cancel("the preview's Open")

        # Its cell in a group.
        self.click_tile(2)
        _, (gx, gy, gw, gh) = self.window("^Tenvo Group: Bills$")
        self.s.screenshot("launcher-group", (gx, gy, gw, gh))
        self.click(gx + 14 + 43, gy + 46 + 47)
        self.asked_and_cancel("a group cell")

        # A search result.
        self.s.wait_log(proc, "index: ", 15)
        x, y, w, _ = self.s.settled(self.s.dock_window())
        self.click(x + w // 2, y + FIELD_MIDDLE_Y)
        self.s.xdotool("type", "--delay", 30, "invoice")
        self.window("^Tenvo Search$")
        self.s.wait_log(proc, "search column: “invoice”: 1 match")
        self.s.xdotool("key", "Down")
        self.s.xdotool("key", "Return")
        self.asked_and_cancel("a search result")

        # Trust and Launch: executable from now on, and run.
        self.click_tile(1)
        dialog, _ = self.window(DIALOG)
        self.s.xdotool("windowfocus", "--sync", dialog)
        self.s.xdotool("key", "alt+t")
        wait_until(lambda: os.path.exists(self.pwned), 10, what="the trusted entry run")
        self.assertTrue(os.stat(entry).st_mode & stat.S_IXUSR)
        self.assertFalse(self.s.windows(DIALOG))

    def test_an_entry_in_the_applications_folder_starts_at_once(self):
        apps = os.path.join(self.s.home, ".local/share/applications")
        os.makedirs(apps)
        started = os.path.join(self.s.home, "STARTED")
        entry = write_entry(os.path.join(apps, "notes.desktop"), f"touch {started}", "Notes")
        _, self.dock = self.s.launch_kept([entry])
        self.click_tile(0)
        wait_until(lambda: os.path.exists(started), 10, what="the installed entry started")
        self.assertFalse(self.s.windows(DIALOG))

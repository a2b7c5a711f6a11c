"""Odd files never hold up the dock: FIFOs where it reads a folder's icon, the recently used
list or its caches; a full disk under its settings or its cache refuses changes visibly and
loses nothing; a temporary file left by a killed run is removed at the next start."""

import errno
import os
import subprocess
import time
import unittest

from harness import TILE_LEN, TILE_START, SessionTestCase, wait_until

SIZE = "64k"


class OddFilesTest(SessionTestCase):
    def mount_small(self, path):
        """A 64 KB file system at `path`, filled up; skipped where mounting is not allowed."""
        os.makedirs(path, exist_ok=True)
        r = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={SIZE}", "tmpfs", path],
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise unittest.SkipTest(f"cannot mount a small file system here: {r.stderr.strip()}")
        self.addCleanup(subprocess.run, ["umount", "-l", path])

    @staticmethod
    def fill(folder):
        filler = os.path.join(folder, "filler")
        with open(filler, "ab", buffering=0) as f:
            try:
                while True:
                    f.write(b"\0" * 1024)
            except OSError as e:
                if e.errno != errno.ENOSPC:
                    raise
        return filler

    def toast_shown(self):
        return wait_until(lambda: self.s.windows("^Tenvo Dock Message$"), 10,
                          what="the message on screen")

    def add_separator(self):
        self.s.open_dock_menu()
        self.s.xdotool("key", "Down", "Down", "Down", "Down", "Return")  # Add Separator

    def last_entries(self, proc):
        lines = [l for l in self.s.log(proc).splitlines() if "entries:" in l]
        return lines[-1] if lines else ""

    def separators(self):
        return [k for k in self.s.defaults().get("keptFolders", [])
                if k.get("path", "").startswith("separator:")]

    def test_a_full_disk_refuses_changes_visibly_and_they_are_written_once_there_is_room(self):
        folder = os.path.dirname(self.s.defaults_path)
        self.mount_small(folder)
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False, "startAtLogin": False})
        with open(self.s.defaults_path, "rb") as f:
            before = f.read()
        filler = self.fill(folder)
        proc = self.s.launch()
        self.s.wait_ready(proc)
        for _ in range(2):
            self.add_separator()
            self.s.wait_log(proc, "cannot save its settings")
        wait_until(lambda: self.last_entries(proc).count("separator:") == 2,
                   what="both separators in the dock")
        time.sleep(0.5)  # the second save's answer
        log = self.s.log(proc)
        self.assertEqual(log.count("cannot save its settings"), 1, log)
        self.assertIn("No space left on device", log)
        self.toast_shown()
        self.s.screenshot("odd-full-disk-notice")
        with open(self.s.defaults_path, "rb") as f:
            self.assertEqual(f.read(), before, "the old file stays whole")
        self.assertEqual(sorted(os.listdir(folder)), ["defaults.plist", "filler"],
                         "no temporary file left behind")

        # Room again: the next change writes the pending ones with it.
        os.remove(filler)
        self.add_separator()
        wait_until(lambda: len(self.separators()) == 3, what="the three separators stored")
        self.assertEqual(self.s.log(proc).count("cannot save its settings"), 1)
        self.assertEqual(sorted(os.listdir(folder)), ["defaults.plist"])

    def test_a_full_cache_folder_keeps_the_old_cache_and_search_works_from_memory(self):
        (work,) = self.s.mkdirs("Work")
        for name in ("report 2024.txt", "Quarterly report.pdf", "notes.txt"):
            open(os.path.join(work, name), "w").close()
        cache_folder = os.path.join(self.s.home, ".cache", "com.mervane.edgeshelf")
        self.mount_small(cache_folder)
        cache = os.path.join(cache_folder, "search-list.txt")
        old = f"D {work}\nF {work}/old report.txt\n".encode()
        with open(cache, "wb") as f:
            f.write(old)
        self.fill(cache_folder)
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False, "startAtLogin": False,
                               "keptFolders": [{"path": work}]})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        self.s.wait_log(proc, "index: 4 items", 15)
        x, y, w = self.s.settled(self.s.dock_window())[:3]
        self.s.xdotool("mousemove", "--sync", x + w // 2, y + 23)  # the search field
        self.s.xdotool("click", "1")
        self.s.xdotool("type", "--delay", "30", "report")
        wait_until(lambda: f"search: report: 2 matches" in self.s.log(proc), 10,
                   what="the answer from the crawled list")
        # The write comes after the list is in use, and fails on the full disk.
        self.s.wait_log(proc, "index: cache not written", 60)
        with open(cache, "rb") as f:
            self.assertEqual(f.read(), old, "the old cache stays whole")
        self.assertEqual(sorted(os.listdir(cache_folder)), ["filler", "search-list.txt"])

    def test_a_temporary_settings_file_left_by_a_killed_run_is_removed_at_start(self):
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False, "startAtLogin": False})
        folder = os.path.dirname(self.s.defaults_path)
        for name in ("defaults.plist.k1LLed", "defaults.plist.backup"):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(b"<?xml")
        proc = self.s.launch()
        self.s.wait_ready(proc)
        self.assertEqual(sorted(n for n in os.listdir(folder) if n.startswith("defaults")),
                         ["defaults.plist", "defaults.plist.backup"])

    def test_fifos_where_the_dock_reads_hold_nothing_up_and_quit_is_quick(self):
        docs, sub, art = self.s.mkdirs("Docs", "Docs/Sub", "Docs/Art")
        os.mkfifo(os.path.join(sub, ".directory"))
        with open(os.path.join(art, ".directory"), "w") as f:
            f.write("[Desktop Entry]\nIcon=./cover.png\n")
        os.mkfifo(os.path.join(art, "cover.png"))
        open(os.path.join(docs, "notes.txt"), "w").close()
        os.mkfifo(os.path.join(self.s.home, ".local/share/recently-used.xbel"))
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False, "startAtLogin": False,
                               "sortBy": "lastOpened", "keptFolders": [{"path": docs}]})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        x, y, w, _ = self.s.settled(self.s.dock_window())
        self.s.xdotool("mousemove", "--sync", x + w // 2, y + TILE_START + 37)
        self.s.xdotool("click", "1")
        wait_until(lambda: self.s.windows("^Tenvo Column: Docs$"), 10, what="the column of Docs")
        # The rows' icons are looked up now: give their thread the moment it needs.
        time.sleep(1)
        self.s.screenshot("odd-fifo-column")
        self.s.xdotool("key", "Escape")
        self.s.open_dock_menu()
        self.s.xdotool("key", "Up", "Return")  # the last row is Quit
        started = time.monotonic()
        self.assertEqual(proc.wait(10), 0)
        self.assertLess(time.monotonic() - started, 2, "Quit waited for a stuck thread")

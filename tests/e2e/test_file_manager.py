"""The fake file manager on a session bus, and the program's file-manager watcher against it
(through the finder_probe helper): window order, X11 stacking, refusal, change signals."""

import json
import os
import select
import subprocess
import time
import unittest
from urllib.parse import quote

from harness import TEST_BIN_DIR, Session

FAKE = os.path.join(TEST_BIN_DIR, "fake_file_manager")
PROBE = os.path.join(TEST_BIN_DIR, "finder_probe")
DEST = ["--dest", "org.freedesktop.FileManager1", "--object-path", "/org/freedesktop/FileManager1"]


def uri(path):
    return "file://" + quote(path)


class FileManagerTest(unittest.TestCase):
    def setUp(self):
        for helper in (FAKE, PROBE):
            if not os.path.exists(helper):
                self.fail(f"{helper} is not built (TENVO_TEST_BIN_DIR)")
        self.s = Session(self.id())
        self.addCleanup(self.s.close)
        self.docs, self.pics = self.s.mkdirs("My Docs", "Pics")
        self.state = os.path.join(self.s.root, "state.json")

    def write_state(self, windows, mode="normal", x11=False):
        with open(self.state, "w") as f:
            json.dump({"mode": mode, "x11": x11,
                       "windows": [{"window": w, "uris": u} for w, u in windows]}, f)

    def start_fake(self, windows, mode="normal", x11=False):
        self.write_state(windows, mode, x11)
        fake = subprocess.Popen([FAKE, self.state], env=self.s.env, stdout=subprocess.PIPE,
                                text=True)
        self.s.procs.append(fake)
        self.assertEqual(self.read_line(fake), "ready")
        return fake

    def read_line(self, proc, timeout=10):
        ready, _, _ = select.select([proc.stdout], [], [], timeout)
        self.assertTrue(ready, "no output in time")
        return proc.stdout.readline().strip()

    def gdbus_get(self):
        return self.s.run(["gdbus", "call", "--session", *DEST, "--method",
                           "org.freedesktop.DBus.Properties.Get", "org.freedesktop.FileManager1",
                           "OpenWindowsWithLocations"], check=False)

    def probe(self):
        return self.s.run([PROBE], timeout=20).stdout.strip()

    def expected(self, front, open_paths, denied=0):
        return f"front={front} denied={denied} open={'|'.join(open_paths)}"

    def test_service_serves_the_windows_in_the_files_order_and_refuses_on_request(self):
        self.start_fake([("/w/9", [uri(self.pics)]), ("/w/1", [uri(self.docs), "trash:///"])])
        out = self.gdbus_get()
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertLess(out.stdout.index("/w/9"), out.stdout.index("/w/1"))
        self.assertIn(quote(self.docs), out.stdout)

    def test_refusal_and_no_file_manager(self):
        self.assertEqual(self.probe(), self.expected("", []), "no file manager on the bus")
        self.start_fake([("/w/1", [uri(self.docs)])], mode="refuse")
        out = self.gdbus_get()
        self.assertIn("org.freedesktop.DBus.Error.AccessDenied", out.stderr)
        self.assertEqual(self.probe(), self.expected("", [], denied=1))

    def test_watcher_reads_paths_front_first_and_follows_the_x11_stacking(self):
        self.start_fake([("/w/1", [uri(self.docs)]), ("/w/2", ["x-nautilus-search:///"]),
                         ("/w/3", [uri(self.pics), uri(self.docs)])], x11=True)
        # Mapped in order: /w/3 is on top.
        self.assertEqual(self.probe(), self.expected(self.pics, [self.pics, self.docs]))
        win = self.s.xdotool("search", "--name", "^/w/2$")
        self.s.xdotool("windowraise", win)
        self.assertEqual(self.probe(), self.expected("", [self.pics, self.docs]),
                         "the raised search window shows no folder")
        win = self.s.xdotool("search", "--name", "^/w/1$")
        self.s.xdotool("windowraise", win)
        self.assertEqual(self.probe(), self.expected(self.docs, [self.docs, self.pics]))

    def test_announced_changes_reach_the_watcher_without_a_poll(self):
        self.start_fake([("/w/1", [uri(self.docs)])])
        watch = subprocess.Popen([PROBE, "--watch"], env=self.s.env, stdout=subprocess.PIPE,
                                 text=True)
        self.s.procs.append(watch)
        self.assertEqual(self.read_line(watch), self.expected(self.docs, [self.docs]))
        self.write_state([("/w/1", [uri(self.pics)]), ("/w/2", [uri(self.docs)])])
        self.s.run(["gdbus", "call", "--session", *DEST, "--method",
                    "com.mervane.edgeshelf.FakeFileManager.Reload"])
        self.assertEqual(self.read_line(watch), self.expected(self.pics, [self.pics, self.docs]))


if __name__ == "__main__":
    unittest.main()

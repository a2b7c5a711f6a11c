"""Folders open in the file manager: kept ones are marked, folders inside kept ones mark
their parent, others follow the divider; a refusal brings the permission rows, which open the
settings window with its note on file managers."""

import json
import os
import select
import subprocess
from urllib.parse import quote

from harness import TEST_BIN_DIR, SessionTestCase, wait_until

FAKE = os.path.join(TEST_BIN_DIR, "fake_file_manager")


class OpenFoldersTest(SessionTestCase):
    def start_file_manager(self, windows, mode="normal"):
        state = os.path.join(self.s.root, "fm.json")
        with open(state, "w") as f:
            json.dump({"mode": mode, "windows": [
                {"window": f"/org/fake/window/{i}", "uris": ["file://" + quote(p)]}
                for i, p in enumerate(windows)]}, f)
        fake = subprocess.Popen([FAKE, state], env=self.s.env, stdout=subprocess.PIPE, text=True)
        self.s.procs.append(fake)
        ready, _, _ = select.select([fake.stdout], [], [], 10)
        self.assertTrue(ready and fake.stdout.readline().strip() == "ready")

    def launch(self, kept):
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False,
                               "keptFolders": [{"path": p} for p in kept]})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        return proc

    def test_open_folders_are_marked_and_listed(self):
        docs, projects, sub, other = self.s.mkdirs("Docs", "Projects", "Projects/site", "Other")
        self.start_file_manager([docs, sub, other])
        proc = self.launch([docs, projects])
        # A subfolder that is open marks its kept parent and is listed after the divider too.
        expected = (f"entries: {docs} [open front]; {projects} [insideOpen]; "
                    f"{sub} [openOnly open]; {other} [openOnly open]")
        self.s.wait_log(proc, expected)
        self.s.settled(self.s.dock_window())
        self.s.screenshot("open-folders")

    def test_a_refusal_adds_the_permission_rows_to_the_menu(self):
        (docs,) = self.s.mkdirs("Docs")
        self.start_file_manager([docs])
        proc = self.launch([docs])
        self.s.wait_log(proc, f"entries: {docs} [open front]")
        normal = self.s.geometry(self.s.open_dock_menu())[3]
        self.s.xdotool("key", "Escape")
        wait_until(lambda: len(self.s.run(["xdotool", "search", "--onlyvisible", "--classname",
                                           "tenvo-dock"], check=False).stdout.split()) == 1,
                   5, what="the menu to close")

        # The file manager now refuses: the dots go and the menu offers the permission rows.
        state = os.path.join(self.s.root, "fm.json")
        with open(state) as f:
            values = json.load(f)
        values["mode"] = "refuse"
        with open(state, "w") as f:
            json.dump(values, f)
        self.s.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.FileManager1",
                    "--object-path", "/org/freedesktop/FileManager1", "--method",
                    "com.mervane.edgeshelf.FakeFileManager.Reload"])
        self.s.send_signal("show")  # the dock refreshes the file manager's state as it comes in
        self.s.wait_log(proc, f"entries: {docs} []", timeout=15)
        menu = self.s.open_dock_menu()
        self.s.screenshot("open-folders-refused-menu")
        self.assertGreater(self.s.geometry(menu)[3], normal)
        # From the bottom: Quit, About, Settings…, then the permission row.
        self.s.xdotool("key", "Up", "Up", "Up", "Up", "Return")
        window = wait_until(lambda: self.s.windows("^Tenvo Dock Settings$"), 10,
                            what="the settings window")[0]
        self.s.screenshot("open-folders-refused-settings", self.s.settled(window))

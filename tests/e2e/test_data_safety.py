"""The user's settings file is never lost: a broken one is set aside, a failed save is
reported, a hand edit while running is taken in and never reverted; missing kept folders
do not hold up the dock."""

import glob
import os
import plistlib
import subprocess
import time

from harness import SessionTestCase, wait_until

NOBODY = 65534


class DataSafetyTest(SessionTestCase):
    def entries_line(self, proc):
        lines = [l for l in self.s.log(proc).splitlines() if "entries:" in l]
        return lines[-1] if lines else ""

    def toast_shown(self):
        return wait_until(lambda: self.s.windows("^Tenvo Dock Message$"), 10,
                          what="the message on screen")

    def test_a_broken_defaults_file_is_set_aside_and_reported(self):
        os.makedirs(os.path.dirname(self.s.defaults_path), exist_ok=True)
        kept = os.path.join(self.s.home, "Projects")
        broken = plistlib.dumps({"keptFolders": [{"path": kept}], "didFirstLaunch": True})[:-40]
        with open(self.s.defaults_path, "wb") as f:
            f.write(broken)
        proc = self.s.launch()
        self.s.wait_ready(proc)
        copies = glob.glob(self.s.defaults_path + ".broken-*")
        self.assertEqual(len(copies), 1)
        with open(copies[0], "rb") as f:
            self.assertEqual(f.read(), broken, "the user's bytes are kept as they were")
        self.assertEqual(self.s.log(proc).count("moved aside"), 1)
        self.toast_shown()
        self.s.screenshot("data-broken-file-notice")
        # Not a first launch: autostart stays off and the dock does not come in by itself.
        time.sleep(1.5)
        self.assertFalse(os.path.exists(self.s.autostart_path))
        self.assertEqual(self.s.windows("^Tenvo Dock$"), [])

    def test_a_hand_edit_while_running_is_shown_and_never_reverted(self):
        a, b = self.s.mkdirs("Alpha", "Beta")
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False,
                               "keptFolders": [{"path": a}]})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        wait_until(lambda: a in self.entries_line(proc), what="Alpha in the dock")
        values = self.s.defaults()
        values["keptFolders"].append({"path": b})
        self.s.write_defaults(values)
        try:
            wait_until(lambda: b in self.entries_line(proc), what="the hand-added Beta in the dock")
        except AssertionError as e:
            # Seen rarely; what the program said and what the file holds tell which side lost.
            raise AssertionError(f"{e}\nprogram:\n{self.s.log(proc)}\nfile: {self.s.defaults()}")
        # A change made in the dock afterwards is saved on top of the edit.
        self.s.open_dock_menu()
        self.s.xdotool("key", "Down", "Down", "Down", "Down", "Return")  # Add Separator
        wait_until(lambda: len(self.s.defaults().get("keptFolders", [])) == 3,
                   what="the separator stored")
        paths = [k.get("path") for k in self.s.defaults()["keptFolders"]]
        self.assertEqual(paths[:2], [a, b])
        self.assertTrue(paths[2].startswith("separator:"))

    def test_a_failed_save_is_reported_once_and_not_shown_as_done(self):
        # The program runs as a user who may read its settings but not write them.
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False,
                               "startAtLogin": False})
        with open(self.s.defaults_path, "rb") as f:
            before = f.read()
        for d in (self.s.root, self.s.home, self.s.config, os.path.dirname(self.s.defaults_path)):
            os.chmod(d, 0o755)
        runtime = os.path.join(self.s.root, "runtime-nobody")
        os.makedirs(runtime)
        os.chown(runtime, NOBODY, NOBODY)
        as_nobody = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]
        env = {**self.s.env, "XDG_RUNTIME_DIR": runtime}
        bus = subprocess.run(as_nobody + ["dbus-daemon", "--session", "--fork",
                                          "--print-address=1", "--print-pid=1", "--nopidfile"],
                             env=env, capture_output=True, text=True, check=True).stdout.split()
        self.addCleanup(lambda: subprocess.run(["kill", bus[1]]))
        env["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
        log_path = os.path.join(self.s.root, "nobody.log")
        with open(log_path, "w") as log:
            proc = subprocess.Popen(as_nobody + [os.environ["TENVO_DOCK_BIN"]], env=env,
                                    stdout=log, stderr=subprocess.STDOUT)
        self.addCleanup(proc.wait)
        self.addCleanup(proc.kill)

        def read_log():
            with open(log_path) as f:
                return f.read()
        wait_until(lambda: "launched" in read_log(), 15, what="the program launched")
        wait_until(lambda: self.s.windows("^Tenvo Dock$"), 10, what="the dock")
        for _ in range(2):
            self.s.open_dock_menu()
            self.s.xdotool("key", "Down", "Down", "Down", "Down", "Return")  # Add Separator
            wait_until(lambda: "cannot save its settings" in read_log(), 10,
                       what="the failure on standard error")
            time.sleep(0.5)
        self.assertEqual(read_log().count("cannot save its settings"), 1, read_log())
        self.assertIn(self.s.defaults_path, read_log())
        self.toast_shown()
        self.s.screenshot("data-save-failed-notice")
        with open(self.s.defaults_path, "rb") as f:
            self.assertEqual(f.read(), before)

    def test_missing_kept_folders_do_not_hold_up_the_dock(self):
        crowd = os.path.join(self.s.home, "Crowd")
        os.makedirs(crowd)
        for i in range(20000):
            open(os.path.join(crowd, f"file{i:05}"), "w").close()
        kept = [os.path.join(crowd, f"Kept {i:03}") for i in range(300)]
        for k in kept:
            os.mkdir(k)
        self.s.write_defaults({"didFirstLaunch": True, "startAtLogin": False,
                               "keptFolders": [{"path": k} for k in kept]})
        first = self.s.launch()
        self.s.wait_ready(first)
        wait_until(lambda: all("bookmark" in k for k in self.s.defaults()["keptFolders"]), 20,
                   what="bookmarks made for the kept folders")
        first.terminate()
        first.wait(10)
        for k in kept:
            os.rmdir(k)

        started = time.monotonic()
        proc = self.s.launch()
        self.s.wait_ready(proc, timeout=10)
        self.assertLess(time.monotonic() - started, 6, "launching does not wait for searches")
        # The dock comes in at once, its tiles shown unavailable, while searches go on.
        started = time.monotonic()
        self.s.send_signal("show")
        self.s.settled(self.s.dock_window())
        self.assertLess(time.monotonic() - started, 4)
        self.s.screenshot("data-missing-kept-folders")

"""The program's life: first launch, single instance, the cross-process signals, the
login item and Quit."""

import os
import signal
import subprocess

from harness import BIN, SessionTestCase, wait_until


class AppTest(SessionTestCase):
    def test_first_launch_switches_on_start_at_login_and_shows_the_dock(self):
        proc = self.s.launch()
        self.s.wait_ready(proc)
        wait_until(lambda: self.s.defaults().get("didFirstLaunch") is True, what="didFirstLaunch")
        self.assertTrue(os.path.exists(self.s.autostart_path))
        with open(self.s.autostart_path) as f:
            entry = f.read()
        self.assertIn("Exec=", entry)
        self.assertTrue(self.s.defaults().get("startAtLogin"))
        self.s.settled(self.s.dock_window())
        self.s.screenshot("app-first-launch")

    def test_a_later_launch_does_not_switch_start_at_login_on_again(self):
        self.s.write_defaults({"didFirstLaunch": True, "startAtLogin": False})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        self.assertFalse(os.path.exists(self.s.autostart_path))
        self.assertEqual(self.s.windows("^Tenvo Dock$"), [])

    def test_a_login_item_whose_program_is_gone_is_pointed_at_this_program(self):
        self.s.write_defaults({"didFirstLaunch": True, "startAtLogin": True})
        os.makedirs(os.path.dirname(self.s.autostart_path))
        with open(self.s.autostart_path, "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Tenvo Dock\n"
                    "Exec=\"/gone/old build/tenvo-dock\"\nIcon=folder\n"
                    "X-GNOME-Autostart-enabled=false\n")
        proc = self.s.launch()
        self.s.wait_ready(proc)
        with open(self.s.autostart_path) as f:
            entry = f.read()
        self.assertIn(f"\nExec={os.path.realpath(BIN)}\n", entry)
        self.assertIn("\nIcon=com.mervane.edgeshelf\n", entry)
        # Switched off in the desktop's startup settings: it stays so.
        self.assertIn("\nX-GNOME-Autostart-enabled=false\n", entry)

    def test_an_entry_switched_off_elsewhere_stays_off_and_the_settings_follow_it(self):
        # No settings file: a first launch, with an entry the desktop's startup settings
        # switched off.
        os.makedirs(os.path.dirname(self.s.autostart_path))
        entry = ("[Desktop Entry]\nType=Application\nName=Tenvo Dock\n"
                 f"Exec={os.path.realpath(BIN)}\nHidden=true\n")
        with open(self.s.autostart_path, "w") as f:
            f.write(entry)
        proc = self.s.launch()
        self.s.wait_ready(proc)
        self.s.send_signal("settings")
        self.s.wait_log(proc, "settings window: start at login off")
        with open(self.s.autostart_path) as f:
            self.assertEqual(f.read(), entry, "never rewritten on its own")
        # The defaults file is written on its own queue.
        wait_until(lambda: self.s.defaults().get("startAtLogin") is False, 10,
                   what="startAtLogin stored as off")
        # Switched on elsewhere while the window is open, as a desktop writes it: a new file.
        tmp = self.s.autostart_path + ".new"
        with open(tmp, "w") as f:
            f.write(entry.replace("Hidden=true", "X-GNOME-Autostart-enabled=true"))
        os.replace(tmp, self.s.autostart_path)
        self.s.wait_log(proc, "settings window: start at login on")
        window = self.s.windows("^Tenvo Dock Settings$")[0]
        self.s.screenshot("settings-login-followed", self.s.settled(window))

    def test_a_second_launch_reopens_the_first_and_exits_0(self):
        first = self.s.launch()
        self.s.wait_ready(first)
        second = self.s.launch()
        self.assertEqual(second.wait(15), 0)
        self.s.wait_log(first, "tenvo-dock: reopen")
        self.assertIsNone(first.poll(), "the first instance keeps running")
        self.s.dock_window()

    def test_a_second_launch_says_so_and_fails_when_the_first_does_not_answer(self):
        first = self.s.launch()
        self.s.wait_ready(first)
        os.kill(first.pid, signal.SIGSTOP)
        try:
            second = self.s.launch()
            status = second.wait(15)
        finally:
            os.kill(first.pid, signal.SIGCONT)
        self.assertNotEqual(status, 0)
        log = self.s.log(second)
        self.assertIn(f"a running instance (process {first.pid}) did not answer", log)
        self.assertNotIn("launched", log)
        self.assertIsNone(first.poll(), "the first instance keeps running")

    def test_without_a_session_bus_a_second_launch_runs_no_second_dock(self):
        self.s.write_defaults({"didFirstLaunch": True})
        # No session bus at all. (Without the variable, the D-Bus library would start a bus on
        # the X display for both processes.)
        no_bus = {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(self.s.root, "no-bus")}
        first = self.s.launch(env=no_bus)
        self.s.wait_log(first, "launched", 15)
        second = self.s.launch(env=no_bus)
        self.assertNotEqual(second.wait(15), 0)
        log = self.s.log(second)
        self.assertIn(f"a running instance (process {first.pid}) did not answer", log)
        self.assertIn("no session bus", log)
        self.assertNotIn("launched", log)
        self.assertIsNone(first.poll(), "the first instance keeps running")
        # Once the first has gone, a new one starts.
        first.terminate()
        first.wait(15)
        third = self.s.launch(env=no_bus)
        self.s.wait_log(third, "launched", 15)

    def test_the_show_and_settings_signals_reach_the_program(self):
        self.s.write_defaults({"didFirstLaunch": True})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        self.s.send_signal("show")
        self.s.wait_log(proc, "tenvo-dock: reveal")
        self.s.dock_window()
        self.s.send_signal("settings")
        self.s.wait_log(proc, "tenvo-dock: settings")

    def test_remove_login_item_removes_the_entry_and_exits_0(self):
        proc = self.s.launch()
        self.s.wait_ready(proc)
        wait_until(lambda: os.path.exists(self.s.autostart_path), what="the autostart entry")
        r = subprocess.run([os.environ["TENVO_DOCK_BIN"], "--remove-login-item"], env=self.s.env,
                           timeout=15)
        self.assertEqual(r.returncode, 0)
        self.assertFalse(os.path.exists(self.s.autostart_path))
        # Nothing to remove: still 0.
        r = subprocess.run([os.environ["TENVO_DOCK_BIN"], "--remove-login-item"], env=self.s.env,
                           timeout=15)
        self.assertEqual(r.returncode, 0)

    def test_remove_login_item_says_so_and_fails_when_the_entry_stays(self):
        # A read-only autostart folder (which stops root too), mounted in a namespace of the
        # command's own.
        private = ["unshare", "--mount", "--propagation", "private"]
        if subprocess.run([*private, "true"], capture_output=True).returncode != 0:
            self.skipTest("no private mount namespace here (needs root)")
        folder = os.path.dirname(self.s.autostart_path)
        os.makedirs(folder)
        open(self.s.autostart_path, "w").close()
        script = 'mount --bind -o ro "$1" "$1" && exec "$2" --remove-login-item'
        r = subprocess.run([*private, "sh", "-c", script, "sh", folder,
                            os.environ["TENVO_DOCK_BIN"]], env=self.s.env, capture_output=True,
                           text=True, timeout=15)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn(f"tenvo-dock: cannot remove the login item {self.s.autostart_path}: "
                      "Read-only file system\n", r.stderr)
        self.assertTrue(os.path.exists(self.s.autostart_path))

    def test_a_size_written_by_hand_is_clamped(self):
        self.s.write_defaults({"didFirstLaunch": True, "size": 1.5, "autoHide": False})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        win = self.s.dock_window()
        wait_until(lambda: self.s.geometry(win)[2] == 120, what="a dock 120 points thick")
        # A hand edit while running is picked up too.
        values = self.s.defaults()
        values["size"] = 0.1
        self.s.write_defaults(values)
        self.s.send_signal("show")
        wait_until(lambda: self.s.geometry(win)[2] == 64, what="a dock 64 points thick")

    def test_add_folder_takes_a_full_path_typed_in_the_dialog(self):
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False})
        (projects,) = self.s.mkdirs("Work/Projects")
        proc = self.s.launch()
        self.s.wait_ready(proc)
        self.s.open_dock_menu()
        self.s.xdotool("key", "Down", "Down", "Down", "Return")  # Add Folder to Dock…
        dialog = wait_until(lambda: self.s.windows("^Choose folders or files"), 10,
                            what="the add dialog")[0]
        self.s.xdotool("windowfocus", "--sync", dialog)
        self.s.screenshot("app-add-folder-dialog")
        self.s.xdotool("type", "--delay", "20", projects)
        self.s.xdotool("key", "Return")
        self.s.wait_log(proc, "entries: " + projects)
        wait_until(lambda: [f["path"] for f in self.s.defaults().get("keptFolders", [])] ==
                   [projects], what="the folder kept in the defaults file")
        self.assertIsNone(proc.poll(), "the program keeps running")
        self.assertEqual(self.s.windows("^Choose folders or files"), [])

    def test_quit_from_the_dock_menu_ends_with_status_0(self):
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        self.s.open_dock_menu()
        self.s.screenshot("app-options-menu")
        self.s.xdotool("key", "Up", "Return")  # the last row is Quit
        self.assertEqual(proc.wait(15), 0)

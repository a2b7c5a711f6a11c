"""Scripting a running dock: the D-Bus interface com.mervane.edgeshelf.Dock and the
sub-commands of the program that use it, and the options that print and exit."""

import ast
import json
import os
import re
import subprocess
import xml.etree.ElementTree as ET

from harness import BIN, FileWrites, SessionTestCase, wait_until

INTERFACE_XML = os.path.join(os.path.dirname(__file__), "..", "..", "data",
                             "com.mervane.edgeshelf.Dock.xml")


def gvariant(text):
    """The value gdbus printed, as Python values (type annotations dropped)."""
    text = re.sub(r"@[a-z()]+ ", "", text.strip())
    return ast.literal_eval(re.sub(r"\b(true|false)\b", lambda m: m[1].capitalize(), text))


class ScriptingTest(SessionTestCase):
    def kept(self):
        return [f["path"] for f in self.s.defaults().get("keptFolders", [])]

    def defaults_bytes(self):
        with open(self.s.defaults_path, "rb") as f:
            return f.read()

    def start(self, kept):
        """The dock keeping `kept`, settled (bookmarks written), and a counter of the defaults
        file's writes from then on."""
        proc, _ = self.s.launch_kept(kept)
        wait_until(lambda: all("bookmark" in k for k in self.s.defaults()["keptFolders"]), 20,
                   what="the bookmarks saved")
        self.s.wait_tags_discovered(proc)
        writes = FileWrites(self.s.defaults_path)
        self.addCleanup(writes.close)
        return proc, writes

    def test_dbus_methods_keep_list_and_remove_real_folders_saving_each_change_once(self):
        a, b, c = self.s.mkdirs("a", "b", "c")
        note = os.path.join(self.s.home, "note.txt")
        open(note, "w").close()
        proc, writes = self.start([a])

        r = self.s.call_dock("Keep", f"['{b}', '{c}/']", "0")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(gvariant(r.stdout), ([b, c],))
        wait_until(lambda: self.kept() == [b, c, a], what="b and c kept first")
        self.s.wait_log(proc, f"entries: {b}")

        # At the end (an index beyond it), and a kept one moved there.
        r = self.s.call_dock("Keep", f"['{note}', '{b}']", "99")
        self.assertEqual(r.returncode, 0, r.stderr)
        wait_until(lambda: self.kept() == [c, a, note, b], what="the note kept, b moved")

        r = self.s.call_dock("List")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(gvariant(r.stdout), ([("folder", c, "", []), ("folder", a, "", []),
                                               ("file", note, "", []), ("folder", b, "", [])],))

        r = self.s.call_dock("Remove", f"['{a}', '{note}']")
        self.assertEqual(r.returncode, 0, r.stderr)
        wait_until(lambda: self.kept() == [c, b], what="a and the note removed")
        self.assertEqual(writes.read(), 3, "one write of the defaults per change")

    def test_bad_input_is_an_error_naming_the_path_and_changes_nothing(self):
        a, b = self.s.mkdirs("a", "b")
        missing = os.path.join(self.s.home, "missing")
        proc, writes = self.start([a])
        before = self.defaults_bytes()
        cases = [
            ("Keep", [f"['{b}', 'relative/x']", "0"], "not an absolute path: relative/x"),
            ("Keep", [f"['{b}', '{missing}']", "int32 -1"], f"no such file or folder: {missing}"),
            ("Remove", [f"['{a}', '{b}']"], f"not in the dock: {b}"),
        ]
        for method, args, message in cases:
            r = self.s.call_dock(method, *args)
            self.assertNotEqual(r.returncode, 0, method)
            self.assertIn("org.freedesktop.DBus.Error.InvalidArgs", r.stderr)
            self.assertIn(message, r.stderr)
        for args, message in [(["keep", b, missing], f"no such file or folder: {missing}"),
                              (["remove", b], f"not in the dock: {b}")]:
            r = self.s.command(*args)
            self.assertEqual(r.returncode, 2, r.stderr)
            self.assertIn(message, r.stderr)
        # A change after them is the first write: they wrote nothing.
        self.assertEqual(self.defaults_bytes(), before)
        self.assertEqual(self.s.command("keep", b).returncode, 0)
        wait_until(lambda: self.kept() == [a, b], what="b kept")
        self.assertEqual(writes.read(), 1)

    def test_sub_commands_keep_list_and_remove_real_folders(self):
        a, b, c = self.s.mkdirs("a", "b", "c")
        proc, writes = self.start([a])
        # Relative paths are taken from the folder the command runs in.
        r = self.s.command("keep", "b", "./c/", cwd=self.s.home)
        self.assertEqual((r.returncode, r.stdout, r.stderr), (0, "", ""))
        wait_until(lambda: self.kept() == [a, b, c], what="b and c kept at the end")

        r = self.s.command("list")
        self.assertEqual((r.returncode, r.stdout), (0, f"{a}\n{b}\n{c}\n"))
        r = self.s.command("list", "--json")
        self.assertEqual(r.returncode, 0)
        self.assertEqual(json.loads(r.stdout), [{"kind": "folder", "path": p} for p in (a, b, c)])

        r = self.s.command("remove", a, c)
        self.assertEqual((r.returncode, r.stderr), (0, ""))
        wait_until(lambda: self.kept() == [b], what="a and c removed")
        self.assertEqual(self.s.command("list").stdout, f"{b}\n")
        self.assertEqual(writes.read(), 2)

    def test_list_shows_groups_and_separators_in_json(self):
        a, b = self.s.mkdirs("a", "b")
        self.s.write_defaults({
            "didFirstLaunch": True, "autoHide": False,
            "keptFolders": [{"path": a}, {"path": "separator:1"}, {"path": "group:g1"}],
            "groups": json.dumps({"g1": {"name": "Work", "items": [b]}}).encode()})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        r = self.s.command("list", "--json")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(json.loads(r.stdout), [
            {"kind": "folder", "path": a}, {"kind": "separator"},
            {"kind": "group", "name": "Work", "items": [b]}])
        self.assertEqual(self.s.command("list").stdout, f"{a}\n")

    def test_reveal_search_and_settings_reach_the_dock(self):
        a, = self.s.mkdirs("projects")
        os.makedirs(os.path.join(a, "needle-folder"))
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False,
                               "keptFolders": [{"path": a}]})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        self.assertEqual(self.s.command("reveal").returncode, 0)
        self.s.wait_log(proc, "tenvo-dock: reveal")
        self.s.dock_window()
        self.assertEqual(self.s.command("search", "needle").returncode, 0)
        self.s.wait_log(proc, "search: needle: 1 matches", 20)
        self.assertEqual(self.s.command("settings").returncode, 0)
        self.s.wait_log(proc, "tenvo-dock: settings")
        self.s.screenshot("scripting-search")

    def test_changed_signal_and_the_edge_and_auto_hide_properties(self):
        a, b = self.s.mkdirs("a", "b")
        proc, _ = self.start([a])
        monitor = subprocess.Popen(
            ["dbus-monitor", "--session",
             "type='signal',interface='com.mervane.edgeshelf.Dock',member='Changed'"],
            env=self.s.env, stdout=subprocess.PIPE, text=True)
        self.s.procs.append(monitor)
        self.addCleanup(monitor.stdout.close)
        # The monitor's own greeting tells that it listens.
        wait_until(lambda: monitor.stdout.readline(), what="dbus-monitor")
        self.assertEqual(self.s.command("keep", b).returncode, 0)
        line = wait_until(lambda: "member=Changed" in (l := monitor.stdout.readline()) and l,
                          what="the Changed signal")
        self.assertIn("path=/com/mervane/edgeshelf", line)

        def prop(name):
            r = self.s.run(["gdbus", "call", "--session", "--dest", "com.mervane.edgeshelf",
                            "--object-path", "/com/mervane/edgeshelf", "--method",
                            "org.freedesktop.DBus.Properties.Get", "com.mervane.edgeshelf.Dock",
                            name])
            return gvariant(r.stdout.replace("<", "").replace(">", ""))[0]

        self.assertEqual(prop("Edge"), "right")
        self.assertIs(prop("AutoHide"), False)

    def test_the_interface_is_the_one_its_file_describes(self):
        proc = self.s.launch()
        self.s.wait_ready(proc)
        r = self.s.run(["dbus-send", "--session", "--print-reply=literal",
                        "--dest=com.mervane.edgeshelf", "/com/mervane/edgeshelf",
                        "org.freedesktop.DBus.Introspectable.Introspect"])

        def members(root):
            iface = root.find("interface[@name='com.mervane.edgeshelf.Dock']")
            self.assertIsNotNone(iface)
            out = set()
            for m in iface:
                args = tuple(tuple(a.get("type") for a in m.findall("arg")
                                   if a.get("direction", "in") == d) for d in ("in", "out"))
                out.add((m.tag, m.get("name"), m.get("type"), m.get("access"), args))
            return out

        self.assertEqual(members(ET.fromstring(r.stdout.strip())),
                         members(ET.parse(INTERFACE_XML).getroot()))
        # The program's own interface is still there beside it.
        self.assertIn("com.mervane.edgeshelf.App", r.stdout)

    def test_commands_without_a_running_dock_say_so_and_exit_1(self):
        for args in (["list"], ["keep", self.s.home], ["reveal"]):
            r = self.s.command(*args)
            self.assertEqual(r.returncode, 1, args)
            self.assertIn("Tenvo Dock is not running", r.stderr)
        self.assertFalse(self.s.bus_has_name("com.mervane.edgeshelf"))

    def test_help_version_and_bad_options_print_and_leave_a_running_dock_alone(self):
        self.s.write_defaults({"didFirstLaunch": True})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        r = self.s.command("--help")
        self.assertEqual((r.returncode, r.stderr), (0, ""))
        self.assertIn("Usage: tenvo-dock", r.stdout)
        r = self.s.command("--version")
        self.assertEqual(r.returncode, 0)
        self.assertRegex(r.stdout, r"^tenvo-dock \d+\.\d+\.\d+\n$")
        for args in (["--bogus"], ["frobnicate"], ["keep"]):
            r = self.s.command(*args)
            self.assertEqual((r.returncode, r.stdout), (2, ""), args)
            self.assertIn("Usage: tenvo-dock", r.stderr)
        # A reopen request afterwards is the first thing the dock hears of.
        self.s.send_signal("show")
        self.s.wait_log(proc, "tenvo-dock: reveal")
        log = self.s.log(proc)
        self.assertNotIn("reopen", log)
        self.assertNotIn("settings", log)

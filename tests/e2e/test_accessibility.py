"""The dock through the desktop's assistive technology bus (AT-SPI), read as a screen reader
would: the tiles by role and name, one pressed through its accessible action, and the
column it opens with its rows."""

import json
import os
import subprocess

from harness import SessionTestCase, wait_until

PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "helpers", "atspi_probe.py")
# The probe needs GObject introspection's Atspi, which the system's python3 has.
SYSTEM_PYTHON = "/usr/bin/python3"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class AccessibilityTest(SessionTestCase):
    def setUp(self):
        super().setUp()
        check = subprocess.run([SYSTEM_PYTHON, "-c", "import gi; gi.require_version('Atspi', "
                                "'2.0')"], capture_output=True)
        if check.returncode != 0 or not os.path.exists(BUS_LAUNCHER):
            self.fail("needs at-spi2-core, python3-gi and gir1.2-atspi-2.0 (scripts/deps.sh)")
        # The accessibility bus of this session, beside its private session bus.
        self.s.procs.append(subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"],
                                             env=self.s.env, stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL))
        wait_until(lambda: self.s.bus_has_name("org.a11y.Bus"), 10, what="the AT-SPI bus")

    def probe(self, *args):
        r = subprocess.run([SYSTEM_PYTHON, PROBE, *args], env=self.s.env, capture_output=True,
                           text=True, timeout=60)
        return r.stdout.splitlines()

    def objects(self, *args):
        return [json.loads(line) for line in self.probe(*args) if line.startswith("{")]

    def test_a_screen_reader_finds_the_tiles_presses_one_and_reads_the_column(self):
        alpha, beta = self.s.mkdirs("Alpha", "Beta")
        for name in ("first.txt", "second.txt"):
            open(os.path.join(alpha, name), "w").close()
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False,
                               "keptFolders": [{"path": alpha}, {"path": beta}]})
        proc = self.s.launch(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        self.s.wait_ready(proc)
        self.s.settled(self.s.dock_window())

        tiles = wait_until(lambda: [t for t in self.objects("tiles")
                                    if t["role"] == "push button"], 15, what="the tiles")
        by_name = {t["name"]: t for t in tiles}
        # The tiles, and the search field's clear button.
        self.assertEqual(sorted(by_name), ["Alpha, folder", "Beta, folder", "Clear the search"])
        self.assertIn("Press", by_name["Alpha, folder"]["actions"])
        self.assertIn("ShowMenu", by_name["Alpha, folder"]["actions"])
        self.assertTrue(by_name["Alpha, folder"]["focusable"])
        roles = {(t["role"], t["name"]) for t in self.objects("tiles")}
        self.assertIn(("tool bar", "Tenvo Dock"), roles)
        self.assertIn(("separator", "Move the dock"), roles)

        self.assertEqual(self.probe("press", "Alpha, folder"), ["pressed"])
        wait_until(lambda: self.s.windows("^Tenvo Column: Alpha$"), 10, what="Alpha's column")
        rows = wait_until(lambda: self.objects("rows", "Tenvo Column: Alpha"), 15,
                          what="the column's rows")
        names = [r["name"] for r in rows]
        self.assertTrue(any(n.startswith("first.txt") for n in names), names)
        self.assertTrue(any(n.startswith("second.txt") for n in names), names)

"""What `cmake --install` lays out, checked with the desktop's own validators, and the
installed program started the way the desktop starts it: by D-Bus activation."""

import configparser
import glob
import os
import signal
import subprocess
import tempfile
import unittest

import test_preview
from harness import SessionTestCase, wait_until

BUILD_DIR = os.environ.get("TENVO_BUILD_DIR", "")
ID = "com.mervane.edgeshelf"
DESKTOP = f"share/applications/{ID}.desktop"
METAINFO = f"share/metainfo/{ID}.metainfo.xml"
SERVICE = f"share/dbus-1/services/{ID}.service"
FILES = [
    "bin/tenvo-dock", DESKTOP, METAINFO, SERVICE,
    f"share/icons/hicolor/scalable/apps/{ID}.svg",
    *[f"share/icons/hicolor/{n}x{n}/apps/{ID}.png" for n in (16, 22, 24, 32, 48, 64, 128, 256)],
    f"share/dbus-1/interfaces/{ID}.Dock.xml",
    "share/man/man1/tenvo-dock.1.gz",
    "share/doc/tenvo-dock/copyright",
    "share/doc/tenvo-dock/changelog.gz",
]


def read_entry(path, group):
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    parser.read(path)
    return parser[group]


class InstallTest(SessionTestCase):
    def setUp(self):
        if not BUILD_DIR:
            raise unittest.SkipTest("TENVO_BUILD_DIR does not name the build")
        super().setUp()
        self.prefix = tempfile.mkdtemp(prefix="tenvo-install-")
        self.addCleanup(subprocess.run, ["rm", "-rf", self.prefix])
        subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", self.prefix], check=True,
                       capture_output=True)

    def path(self, rel):
        return os.path.join(self.prefix, rel)

    def test_the_layout_is_complete_and_valid(self):
        missing = [f for f in FILES if not os.path.isfile(self.path(f))]
        self.assertEqual(missing, [])
        for check in (["desktop-file-validate", self.path(DESKTOP)],
                      ["appstreamcli", "validate", "--no-net", self.path(METAINFO)]):
            r = subprocess.run(check, capture_output=True, text=True)
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        r = subprocess.run(["man", "--warnings", "-l", self.path("share/man/man1/tenvo-dock.1.gz")],
                           capture_output=True, text=True, env={**os.environ, "MANPAGER": "cat"})
        self.assertEqual((r.returncode, r.stderr), (0, ""))
        self.assertIn("tenvo-dock", r.stdout)
        service = read_entry(self.path(SERVICE), "D-BUS Service")
        self.assertEqual(service["Name"], ID)
        self.assertEqual(service["Exec"], self.path("bin/tenvo-dock"))

    def end_activated(self):
        """Ends the program the bus started (it is no child of the test's)."""
        r = self.s.run(["dbus-send", "--session", "--print-reply=literal",
                        "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                        "org.freedesktop.DBus.GetConnectionUnixProcessID",
                        f"string:{ID}"], check=False)
        if r.returncode == 0:
            os.kill(int(r.stdout.split()[-1]), signal.SIGTERM)

    def test_a_call_to_the_name_starts_the_installed_program_which_uses_its_installed_names(self):
        services = os.path.join(self.s.home, ".local/share/dbus-1/services")
        os.makedirs(services)
        os.symlink(self.path(SERVICE), os.path.join(services, f"{ID}.service"))
        self.s.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                    "/org/freedesktop/DBus", "org.freedesktop.DBus.ReloadConfig"])
        r = self.s.call_dock("List")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.addCleanup(self.end_activated)
        window = self.s.dock_window()
        # The first launch's login item starts the installed program, which is not on PATH.
        wait_until(lambda: os.path.exists(self.s.autostart_path), what="the login item")
        entry = read_entry(self.s.autostart_path, "Desktop Entry")
        self.assertEqual(entry["Exec"], self.path("bin/tenvo-dock"))
        self.assertEqual(entry["Icon"], ID)
        # The menu entry's StartupWMClass names the dock's windows.
        wm_class = self.s.run(["xprop", "-id", window, "WM_CLASS"]).stdout
        desktop = read_entry(self.path(DESKTOP), "Desktop Entry")
        self.assertIn(f'"{desktop["StartupWMClass"]}"', wm_class)
        self.assertTrue(os.path.isfile(
            self.path(f"share/icons/hicolor/256x256/apps/{desktop['Icon']}.png")))

    def test_the_installed_program_draws_a_pdf_with_its_installed_module(self):
        modules = glob.glob(self.path("lib/**/tenvo-dock/tenvo-pdf.so"), recursive=True)
        self.assertEqual(len(modules), 1, modules)
        (docs,) = self.s.mkdirs("Docs")
        pdf = os.path.join(docs, "kept.pdf")
        test_preview.write_pdf(pdf, 2)
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False,
                               "keptFolders": [{"path": pdf}]})
        proc = self.s.launch(program=self.path("bin/tenvo-dock"))
        self.s.wait_ready(proc)
        x, y, w, _ = self.s.settled(self.s.dock_window())
        self.s.xdotool("mousemove", "--sync", x + w // 2, y + 42 + 37)
        self.s.xdotool("click", "1")
        self.s.wait_log(proc, "picture: kept.pdf page 1 of 2")
        self.assertNotIn("PDF module is missing", self.s.log(proc))

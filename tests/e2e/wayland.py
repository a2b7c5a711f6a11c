"""Runs the real tenvo-dock on a headless Wayland compositor, sway, mutter or KWin, with a
private session bus and a temporary home, the X clients on the compositor's XWayland.

No compositor has input devices here: the pointer is driven by a helper program
(virtual_pointer, through sway's virtual-pointer protocol; mutter_pointer, through mutter's
remote desktop interface on the session bus; kwin_pointer, through KWin's fake input), in the
compositor's coordinates, which are also XWayland's.

The layouts, in compositor coordinates (y down):
  sway:   A 1440x900 at (0, 180), B 1920x1080 at (1440, 0), as under Xvfb (harness.py)
  mutter: 1920x1080 at (0, 0) (its primary), 1440x900 at (1920, 0)
  kwin:   1440x900 at (0, 0) (its primary), 1440x900 at (1440, 0)
"""

import glob
import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from harness import ARTIFACTS, BIN, TEST_BIN_DIR, Session, end_helper, wait_until

# sway refuses to run as root; when the tests run as root it runs as this user.
COMPOSITOR_USER = "tenvo-e2e"
LAYOUT = (3360, 1080)  # the bounding box of both layouts
POINTER_HELPERS = {"sway": "virtual_pointer", "mutter": "mutter_pointer", "kwin": "kwin_pointer"}
POINTER_REPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "helpers",
                              "pointer_report.py")


def _read(path):
    with open(path) as f:
        return f.read()


def missing_programs(compositor):
    needed = {"sway": ["sway", "swaymsg", "foot", "grim", "wtype", "Xwayland", "xhost"],
              "mutter": ["mutter", "foot", "Xwayland"],
              "kwin": ["kwin_wayland", "foot", "Xwayland"]}[compositor]
    helper = POINTER_HELPERS[compositor]
    missing = [p for p in needed if not shutil.which(p)]
    if not os.path.exists(os.path.join(TEST_BIN_DIR, helper)):
        missing.append(helper)
    return missing


def _compositor_user():
    """The user sway runs as: this one, or when root a system user made for it."""
    if os.getuid() != 0:
        return None
    try:
        return pwd.getpwnam(COMPOSITOR_USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin",
                        COMPOSITOR_USER], check=True, capture_output=True)
        return pwd.getpwnam(COMPOSITOR_USER)


class Pointer:
    """The compositor's pointer, moved by a helper program that answers each command."""

    def __init__(self, args, env, log):
        self.log = log
        with open(log, "w") as errors:
            self.proc = subprocess.Popen(args, env=env, stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=errors, text=True,
                                         bufsize=1)
        if self.proc.stdout.readline().strip() != "ready":
            raise AssertionError(f"{args[0]} did not start")

    def send(self, command):
        self.proc.stdin.write(command + "\n")
        answer = self.proc.stdout.readline().strip()
        if answer != "ok":
            with open(self.log) as f:
                raise AssertionError(f"pointer command {command!r}: {answer!r} {f.read()}")

    def close(self):
        end_helper(self.proc)


class WaylandSession(Session):
    """A desktop on a headless Wayland compositor ("sway", "mutter" or "kwin")."""

    def __init__(self, compositor, name="session"):
        self.compositor = compositor
        super().__init__(name)

    # -- services ---------------------------------------------------------------------
    def _start_x(self):
        # The compositor starts after the bus (mutter needs it), and brings its own X server.
        pass

    def _start_bus(self):
        super()._start_bus()
        {"sway": self._start_sway, "mutter": self._start_mutter,
         "kwin": self._start_kwin}[self.compositor]()
        helper = os.path.join(TEST_BIN_DIR, POINTER_HELPERS[self.compositor])
        self.pointer = Pointer([helper, *map(str, LAYOUT)] if self.compositor == "sway"
                               else [helper], self.env, os.path.join(self.root, "pointer.log"))

    def _start_sway(self):
        user = _compositor_user()
        # Its runtime folder must be its own; root's clients reach its sockets all the same.
        self.sway_dir = tempfile.mkdtemp(prefix="tenvo-sway-")
        config = os.path.join(self.sway_dir, "config")
        display_file = os.path.join(self.sway_dir, "display")
        with open(config, "w") as f:
            f.write("xwayland force\n"
                    "default_border none\n"
                    "default_floating_border none\n"
                    "output HEADLESS-1 mode 1440x900 position 0 180\n"
                    # X clients of other users (root's here) are let in once XWayland runs.
                    f"exec sh -c 'xhost +si:localuser:{pwd.getpwuid(os.getuid()).pw_name} "
                    f">/dev/null; echo \"$DISPLAY\" > {display_file}'\n")
        command = ["sway", "-c", config]
        if user:
            os.chown(self.sway_dir, user.pw_uid, user.pw_gid)
            command = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                       "--init-groups", *command]
        env = {"PATH": os.environ["PATH"], "HOME": self.sway_dir, "XDG_RUNTIME_DIR": self.sway_dir,
               "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
               "WLR_RENDERER": "pixman", "LANG": "C.UTF-8"}
        self.procs.append(subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                           stderr=open(os.path.join(self.root, "sway.log"), "w")))
        wait_until(lambda: os.path.exists(display_file) and _read(display_file).strip(), 10,
                   what="sway and its XWayland")
        self.env["DISPLAY"] = _read(display_file).strip()
        self.env["WAYLAND_DISPLAY"] = [p for p in glob.glob(os.path.join(self.sway_dir, "wayland-*"))
                                       if not p.endswith(".lock")][0]
        self.env["SWAYSOCK"] = glob.glob(os.path.join(self.sway_dir, "sway-ipc.*.sock"))[0]
        self.swaymsg("create_output")
        self.swaymsg("output HEADLESS-2 mode 1920x1080 position 1440 0")
        self.display = self.env["DISPLAY"]
        # A keyboard on the seat from the start, as a real one would be: one that appears with
        # the first key typed may lose that key while XWayland takes up the new keyboard.
        self.procs.append(subprocess.Popen(["wtype", "-s", "86400000"], env=self.env))

    def _start_mutter(self):
        info = os.path.join(self.root, "mutter-env")
        env = {k: v for k, v in self.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["GSETTINGS_BACKEND"] = "memory"
        self.procs.append(subprocess.Popen(
            ["mutter", "--headless", "--wayland", "--virtual-monitor", "1440x900",
             "--virtual-monitor", "1920x1080", "--",
             "sh", "-c", f'echo "$DISPLAY $XAUTHORITY $WAYLAND_DISPLAY" > {info}.tmp; '
                         f'mv {info}.tmp {info}; exec sleep infinity'],
            env=env, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.root, "mutter.log"), "w")))
        wait_until(lambda: os.path.exists(info), 20, what="mutter and its XWayland")
        display, xauthority, wayland = _read(info).split()
        self.env.update({"DISPLAY": display, "XAUTHORITY": xauthority,
                         "WAYLAND_DISPLAY": wayland})
        self.display = display

    def _start_kwin(self):
        # Its own runtime folder, and a copy of the program: the installed one carries a file
        # capability that a container may not grant, and then does not start at all.
        self.kwin_dir = tempfile.mkdtemp(prefix="tenvo-kwin-")
        program = os.path.join(self.kwin_dir, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), program)
        info = os.path.join(self.kwin_dir, "env")
        script = os.path.join(self.kwin_dir, "started")
        with open(script, "w") as f:
            f.write(f'#!/bin/sh\necho "$DISPLAY" > {info}.tmp; mv {info}.tmp {info}\n'
                    "exec sleep infinity\n")
        os.chmod(script, 0o755)
        env = {k: v for k, v in self.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        # Its fake input (kwin_pointer) is otherwise only for KDE's own programs.
        env.update({"XDG_RUNTIME_DIR": self.kwin_dir, "KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1",
                    "HOME": self.kwin_dir, "QT_QPA_PLATFORM": ""})
        self.procs.append(subprocess.Popen(
            [program, "--virtual", "--width", "1440", "--height", "900", "--output-count", "2",
             "--xwayland", "--no-lockscreen", "--socket", "wayland-tenvo", script],
            env=env, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.root, "kwin.log"), "w")))
        wait_until(lambda: os.path.exists(info), 20, what="KWin and its XWayland")
        self.display = _read(info).strip()
        self.env.update({"DISPLAY": self.display,
                         "WAYLAND_DISPLAY": os.path.join(self.kwin_dir, "wayland-tenvo")})

    def close(self):
        try:
            if getattr(self, "pointer", None):
                self.pointer.close()
        finally:
            super().close()
            for folder in (getattr(self, "sway_dir", None), getattr(self, "kwin_dir", None)):
                if folder:
                    shutil.rmtree(folder, ignore_errors=True)

    # -- commands ---------------------------------------------------------------------
    def swaymsg(self, *args):
        return self.run(["swaymsg", *args]).stdout

    def move_to(self, x, y):
        """Moves the pointer to a point in compositor (and X) coordinates."""
        self.pointer.send(f"move {x} {y}")

    def click(self, button=1):
        self.pointer.send(f"press {button}")
        self.pointer.send(f"release {button}")

    def type_text(self, text):
        """Types printable ASCII on the compositor's own keyboard: a virtual keyboard
        (wtype) on sway, mutter's remote desktop keyboard there, KWin's fake input there
        (lower-case letters and spaces)."""
        if self.compositor == "sway":
            # Once the keymap has reached the client (its first key would be lost otherwise).
            self.run(["wtype", "-s", "300", text])
        else:
            self.pointer.send(f"type {text}")

    def screens(self):
        """The monitors as XWayland shows them, (x, y, w, h) each, the primary first."""
        out = self.run(["xrandr", "--listactivemonitors"]).stdout.splitlines()[1:]
        found = []
        for line in out:
            size, name = line.split()[2], line.split()[1]
            w, rest = size.split("/", 1)
            h = rest.split("x", 1)[1].split("/", 1)[0]
            x, y = rest.split("+")[1:3]
            found.append((name.startswith("+*"), (int(x), int(y), int(w), int(h))))
        return [rect for primary, rect in sorted(found, key=lambda f: not f[0])]

    def start_native_windows(self):
        """A native Wayland window (foot) covering each monitor; each reports the pointer
        motions it gets (helpers/pointer_report.py), which `over_native_window` reads."""
        self.native_reports = []
        if self.compositor == "kwin":
            # foot 1.13 dies of a division by zero on KWin's virtual outputs (no physical
            # size): a native Qt window instead, which reports nothing.
            for screen in self.screens():
                self.start_native_drag_source(screen)
            return
        for i, (x, y, w, h) in enumerate(self.screens()):
            before = self._native_count()
            # Each window opens on the monitor under the pointer.
            self.move_to(x + w // 2, y + h // 2)
            if self.compositor == "sway":
                self.swaymsg(f"focus output HEADLESS-{1 if x == 0 else 2}")
            report = os.path.join(self.root, f"native-{i}.log")
            self.procs.append(subprocess.Popen(
                ["foot", "--maximized", sys.executable, POINTER_REPORT, report], env=self.env,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            wait_until(lambda: self._native_count() > before and os.path.exists(report)
                       and "ready" in _read(report), 10, what="the native window")
            self.native_reports.append(report)

    def start_native_drag_source(self, screen, *items):
        """The drag-source helper as a native Wayland window the size of `screen` (x, y, w,
        h), opened on it (where the compositor puts it: press its middle); what it prints
        is read with `log()`."""
        x, y, w, h = screen
        self.move_to(x + w // 2, y + h // 2)
        env = {k: v for k, v in self.env.items() if k != "DISPLAY"}
        env["QT_QPA_PLATFORM"] = "wayland"
        log_path = os.path.join(self.root, f"drag-source-{len(self.procs)}.log")
        with open(log_path, "w") as log:
            source = subprocess.Popen([os.path.join(TEST_BIN_DIR, "drag_source"), "--rect",
                                       f"0,0,{w},{h}", *items], env=env, stdout=log,
                                      stderr=subprocess.DEVNULL)
        source.log_path = log_path
        self.procs.append(source)
        wait_until(lambda: "shown" in _read(log_path), 10, what="the native drag source")
        return source

    def over_native_window(self, x, y):
        """Moves the pointer to (x, y) and asserts that a native window got the motion."""
        # A terminal reports motion from cell to cell, not the entering: a step first.
        self.move_to(x - 20, y)
        before = [len(_read(r)) for r in self.native_reports]
        self.move_to(x, y)
        wait_until(lambda: [len(_read(r)) for r in self.native_reports] != before, 10,
                   what=f"the native window to report the pointer at {x},{y}")

    def _native_count(self):
        if self.compositor == "sway":
            return self.swaymsg("-t", "get_tree").count('"app_id": "foot"')
        return sum(1 for p in self.procs if p.args[0] == "foot" and p.poll() is None)

    def layer_surface(self, proc, name):
        """Where the native backend placed the program's window titled `name` (x, y, w, h in
        compositor coordinates), from its trace; None while the window has no surface."""
        place = None
        for m in re.finditer(r"^tenvo-dock: layer surface: (.+?) (?:gone|(\d+),(\d+) (\d+)x(\d+) on \S+)$",
                             self.log(proc), re.M):
            if m.group(1) == name:
                place = tuple(map(int, m.group(2, 3, 4, 5))) if m.group(2) else None
        return place

    def settled_surface(self, proc, name, timeout=10):
        """Waits until the window `name` has a surface that has stopped moving; its place."""
        last = [None]

        def still():
            now = self.layer_surface(proc, name)
            same = now is not None and now == last[0]
            last[0] = now
            return now if same else None

        return wait_until(still, timeout, interval=0.25, what=f"{name} to settle")

    def pixel(self, x, y):
        """The colour (r, g, b) on the screen at a point (compositor coordinates), by grim."""
        path = self.screenshot("pixel", (x, y, 1, 1))
        out = self.run(["convert", path, "-depth", "8", "txt:-"]).stdout
        return tuple(int(v) for v in re.search(r"\((\d+),(\d+),(\d+)", out).groups())

    def screenshot(self, name, area=None):
        """The desktop (or the part `area`, x, y, w, h) with grim on sway, native windows
        too; None on mutter, which offers no picture without a screen cast."""
        if self.compositor != "sway":
            return None
        os.makedirs(ARTIFACTS, exist_ok=True)
        path = os.path.join(ARTIFACTS, f"{name}.png")
        geometry = ["-g", "{0},{1} {2}x{3}".format(*area)] if area else []
        self.run(["grim", *geometry, path])
        return path


class WaylandTestCase(unittest.TestCase):
    """A test case with a fresh compositor per test; `compositor` set by the subclass."""

    compositor = None

    def setUp(self):
        if not BIN or not os.path.exists(BIN):
            self.fail("TENVO_DOCK_BIN does not name the built program")
        missing = missing_programs(self.compositor)
        if missing:
            self.skipTest("not installed: " + ", ".join(missing))
        self.s = WaylandSession(self.compositor, self.id())
        self.addCleanup(self.s.close)

"""Runs the real tenvo-dock under Xvfb with two monitors, a private session bus and a
temporary home, and drives it with xdotool.

The layout of the two monitors, in X coordinates (y down):
  A: 1440x900 at (0, 180)   -- the primary screen
  B: 1920x1080 at (1440, 0)
In the program's coordinates (origin bottom left of A, y up) A is (0, 0, 1440, 900) and B is
(1440, 0, 1920, 1080).
"""

import contextlib
import ctypes
import errno
import os
import plistlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

BIN = os.environ.get("TENVO_DOCK_BIN", "")
ARTIFACTS = os.environ.get("TENVO_E2E_ARTIFACTS", os.path.join(tempfile.gettempdir(), "tenvo-e2e"))
TEST_BIN_DIR = os.environ.get("TENVO_TEST_BIN_DIR", "")

SCREEN_A = (0, 180, 1440, 900)  # x, y, w, h in X coordinates
SCREEN_B = (1440, 0, 1920, 1080)
PRIMARY_BOTTOM = 180 + 900  # Qt y of the primary screen's bottom edge
# Along a dock on a side edge: where the first tile starts (below the search field), and
# each tile's length.
TILE_START = 42
TILE_LEN = 74


def to_x(x, y):
    """A point in the program's coordinates to X coordinates."""
    return x, PRIMARY_BOTTOM - y


_libc = ctypes.CDLL(None, use_errno=True)
_libc.ptrace.argtypes = [ctypes.c_long, ctypes.c_long, ctypes.c_void_p, ctypes.c_void_p]
_libc.ptrace.restype = ctypes.c_long
PTRACE_DETACH, PTRACE_SEIZE, PTRACE_INTERRUPT = 17, 0x4206, 0x4207
WAIT_ALL = 0x40000000  # __WALL: wait for a thread of another process too


def _ptrace(request, tid):
    return _libc.ptrace(request, tid, None, None)


class FileWrites:
    """Counts the times a file is put in place by a rename (how the defaults are written),
    through inotify on its folder."""

    IN_MOVED_TO = 0x80
    IN_NONBLOCK = 0o4000

    def __init__(self, path):
        self.name = os.fsencode(os.path.basename(path))
        self.fd = _libc.inotify_init1(self.IN_NONBLOCK)
        if self.fd < 0 or _libc.inotify_add_watch(self.fd, os.fsencode(os.path.dirname(path)),
                                                  self.IN_MOVED_TO) < 0:
            raise OSError(ctypes.get_errno(), "inotify")
        self.count = 0

    def read(self):
        """The writes so far."""
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return self.count
            at = 0
            while at < len(data):
                length = int.from_bytes(data[at + 12:at + 16], "little")
                if data[at + 16:at + 16 + length].rstrip(b"\0") == self.name:
                    self.count += 1
                at += 16 + length

    def close(self):
        os.close(self.fd)


def wait_until(predicate, timeout=10.0, interval=0.05, what="condition"):
    """Polls a condition of the real program (a window shows, a file changes)."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"timed out after {timeout}s waiting for {what}")
        time.sleep(interval)


def end_helper(proc):
    """Ends a helper program that reads commands on its standard input: closes that, and
    kills it if it has not ended 5 s later."""
    proc.stdin.close()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


class Session:
    """One desktop: Xvfb, a session bus and a home folder of its own."""

    def __init__(self, name="session"):
        self.name = name
        self.procs = []
        self.root = tempfile.mkdtemp(prefix="tenvo-e2e-")
        self.home = os.path.join(self.root, "home")
        self.config = os.path.join(self.home, ".config")
        for d in (self.home, self.config, os.path.join(self.home, ".cache"),
                  os.path.join(self.home, ".local/share"), os.path.join(self.root, "runtime")):
            os.makedirs(d, exist_ok=True)
        os.chmod(os.path.join(self.root, "runtime"), 0o700)
        self.env = dict(os.environ)
        for key in ("WAYLAND_DISPLAY", "SWAYSOCK", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY", "SESSION_MANAGER"):
            self.env.pop(key, None)
        self.env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.config,
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
            "QT_QPA_PLATFORM": "xcb",
            "TENVO_DOCK_TRACE": "1",
            "LANG": "C.UTF-8",
        })
        self._start_x()
        self._start_bus()

    # -- services ---------------------------------------------------------------------
    def _start_x(self):
        # Xvfb picks a free display itself and tells us which; -noreset keeps the monitors
        # set below when the last client disconnects.
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "3360x1080x24",
                                 "-nolisten", "tcp", "-noreset", "+extension", "RANDR"],
                                pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.procs.append(xvfb)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"
        self.env["DISPLAY"] = self.display
        self.run(["xrandr", "--setmonitor", "A", "1440/380x900/240+0+180", "screen"])
        self.run(["xrandr", "--setmonitor", "B", "1920/500x1080/300+1440+0", "none"])

    def _start_bus(self):
        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                              "--print-pid=1", "--nopidfile"],
                             env=self.env, capture_output=True, text=True, check=True).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = out[0]
        self.bus_pid = int(out[1])

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        try:
            os.kill(self.bus_pid, signal.SIGTERM)
        except OSError:
            pass
        shutil.rmtree(self.root, ignore_errors=True)

    # -- commands ---------------------------------------------------------------------
    def run(self, args, check=True, timeout=30):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, check=check,
                              timeout=timeout)

    def xdotool(self, *args):
        return self.run(["xdotool", *[str(a) for a in args]]).stdout.strip()

    def move_pointer(self, x, y):
        """Moves the pointer to a point in the program's coordinates."""
        qx, qy = to_x(x, y)
        self.xdotool("mousemove", "--sync", int(round(qx)), int(round(qy)))

    def launch(self, args=(), env=None, program=None):
        """Starts tenvo-dock (or `program`); its standard error goes to a log file read by
        `log()`."""
        log_path = os.path.join(self.root, f"dock-{len(self.procs)}.log")
        with open(log_path, "w") as log:
            proc = subprocess.Popen([program or BIN, *args], env={**self.env, **(env or {})}, stdout=log,
                                    stderr=subprocess.STDOUT)
        proc.log_path = log_path
        self.procs.append(proc)
        return proc

    @staticmethod
    def log(proc):
        with open(proc.log_path) as f:
            return f.read()

    def wait_log(self, proc, text, timeout=10):
        return wait_until(lambda: text in self.log(proc), timeout, what=f"log line {text!r}")

    def start_drag_source(self, rect, *items):
        """Shows the drag-source helper at rect (X coordinates); a press on it drags items
        (paths, URLs, and "--data", "TYPE=BYTES" pairs first). What it prints ("finished
        ACTION" once a drag has ended) is read with `log()`."""
        log_path = os.path.join(self.root, f"drag-source-{len(self.procs)}.log")
        with open(log_path, "w") as log:
            source = subprocess.Popen([os.path.join(TEST_BIN_DIR, "drag_source"), "--rect",
                                       ",".join(map(str, rect)), *items],
                                      env=self.env, stdout=log, stderr=subprocess.DEVNULL)
        source.log_path = log_path
        self.procs.append(source)
        search = ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(source.pid),
                  "--name", "^Tenvo Drag Source$"]
        window = wait_until(lambda: self.run(search, check=False).stdout.split(), 10,
                            what="the drag source window")[0]
        wait_until(lambda: self.geometry(window)[:2] == tuple(rect[:2]), 5,
                   what="the drag source in place")
        return source

    def dock_window(self):
        return wait_until(lambda: self.windows("^Tenvo Dock$"), 10, what="the dock window")[0]

    def open_dock_menu(self):
        """Right-clicks the dock's background; the menu's window."""
        x, y, w, h = self.settled(self.dock_window())
        return self.open_menu_at(x + w // 2, y + 6)

    def open_menu_at(self, x, y):
        """Right-clicks at x, y (X coordinates); the menu's window."""
        before = set(self.run(["xdotool", "search", "--onlyvisible", "--classname", "tenvo-dock"],
                              check=False).stdout.split())
        self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("click", "3")

        def menu():
            now = set(self.run(["xdotool", "search", "--onlyvisible", "--classname", "tenvo-dock"],
                               check=False).stdout.split())
            return sorted(now - before)

        return wait_until(menu, 10, what="the menu")[0]

    def bus_has_name(self, name):
        r = self.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                      "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                      f"string:{name}"], check=False)
        return "boolean true" in r.stdout

    def wait_ready(self, proc, timeout=15):
        """Waits until the program owns its bus name, i.e. has finished launching."""
        wait_until(lambda: proc.poll() is not None or self.bus_has_name("com.mervane.edgeshelf"),
                   timeout, what="tenvo-dock on the bus")
        if proc.poll() is not None:
            raise AssertionError("tenvo-dock exited early:\n" + self.log(proc))
        self.wait_log(proc, "launched", timeout)

    @contextlib.contextmanager
    def held_thread(self, proc, name):
        """Holds the program's thread called `name` (its queue's last name, such as "index")
        stopped while the block runs, so that the work on that queue waits for the test.
        The thread is stopped through ptrace, which leaves the other threads running."""
        task = f"/proc/{proc.pid}/task"
        tids = [int(t) for t in os.listdir(task)
                if open(f"{task}/{t}/comm").read().strip() == name]
        if len(tids) != 1:
            raise AssertionError(f"no single thread called {name!r} in tenvo-dock: {tids}")
        tid = tids[0]
        seized = _ptrace(PTRACE_SEIZE, tid) == 0
        if not seized or _ptrace(PTRACE_INTERRUPT, tid) != 0:
            error = ctypes.get_errno()
            if seized:
                _ptrace(PTRACE_DETACH, tid)
            if error == errno.EPERM:
                # A sandbox that forbids tracing: what the block checks cannot be held still.
                raise unittest.SkipTest(f"tracing is not allowed here ({os.strerror(error)})")
            raise AssertionError(f"cannot stop thread {tid}: {os.strerror(error)}")
        try:
            os.waitpid(tid, WAIT_ALL)
            yield tid
        finally:
            _ptrace(PTRACE_DETACH, tid)

    def launch_kept(self, kept, env=None):
        """Starts the program keeping `kept`, with the dock always shown; the process and the
        dock's settled frame."""
        self.write_defaults({"didFirstLaunch": True, "autoHide": False,
                             "keptFolders": [{"path": p} for p in kept]})
        proc = self.launch(env=env)
        self.wait_ready(proc)
        return proc, self.settled(self.dock_window())

    def wait_tags_discovered(self, proc):
        """Waits until the first tag discovery has stored its dates in the defaults (it runs
        after the first index, a few seconds after start), so that a test comparing the
        defaults file meets no write of its own."""
        self.wait_log(proc, "tag discovery:", 30)
        wait_until(lambda: b"tagDiscovery" in open(self.defaults_path, "rb").read(), 10,
                   what="the discovery's dates stored")

    def start_window_manager(self):
        """Starts openbox, with the system's own folders (its theme and settings)."""
        env = {k: v for k, v in self.env.items() if k not in ("XDG_DATA_DIRS", "XDG_CONFIG_DIRS")}
        self.procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_until(lambda: "window id" in self.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False).stdout, 10,
            what="the window manager")

    def start_portal(self, scheme):
        """Puts the stand-in for the desktop portal on the bus, its color-scheme at `scheme`
        (0 no preference, 1 dark, 2 light)."""
        portal = subprocess.Popen([os.path.join(TEST_BIN_DIR, "fake_portal"), str(scheme)],
                                  env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  text=True)
        self.procs.append(portal)
        if portal.stdout.readline().strip() != "ready":
            raise AssertionError("the fake portal did not start")

    def set_color_scheme(self, scheme):
        """The desktop switches between light (2) and dark (1): the portal announces it."""
        self.run(["dbus-send", "--session", "--print-reply",
                  "--dest=org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                  "com.mervane.edgeshelf.FakePortal.SetColorScheme", f"uint32:{scheme}"])

    def call_dock(self, method, *args):
        """Calls a method of the dock's scripting interface with gdbus (arguments in GVariant
        text); the finished process."""
        return self.run(["gdbus", "call", "--session", "--dest", "com.mervane.edgeshelf",
                         "--object-path", "/com/mervane/edgeshelf", "--method",
                         f"com.mervane.edgeshelf.Dock.{method}", *args], check=False)

    def command(self, *args, cwd=None, program=None):
        """Runs the program with `args` (a sub-command or an option) to its end."""
        return subprocess.run([program or BIN, *args], env=self.env, cwd=cwd,
                              capture_output=True, text=True, timeout=30)

    def send_signal(self, member):
        self.run(["dbus-send", "--session", "--type=signal", "/", f"com.mervane.edgeshelf.{member}"])

    # -- files --------------------------------------------------------------------------
    @property
    def defaults_path(self):
        return os.path.join(self.config, "com.mervane.edgeshelf", "defaults.plist")

    def defaults(self):
        try:
            with open(self.defaults_path, "rb") as f:
                return plistlib.load(f)
        except FileNotFoundError:
            return {}

    def write_defaults(self, values):
        os.makedirs(os.path.dirname(self.defaults_path), exist_ok=True)
        tmp = self.defaults_path + ".tmp"
        with open(tmp, "wb") as f:
            plistlib.dump(values, f)
        os.replace(tmp, self.defaults_path)

    @property
    def autostart_path(self):
        return os.path.join(self.config, "autostart", "com.mervane.edgeshelf.desktop")

    def mkdirs(self, *rel):
        paths = []
        for r in rel:
            p = os.path.join(self.home, r)
            os.makedirs(p, exist_ok=True)
            paths.append(p)
        return paths

    # -- windows ------------------------------------------------------------------------
    def windows(self, name):
        r = self.run(["xdotool", "search", "--onlyvisible", "--name", name], check=False)
        return r.stdout.split()

    def geometry(self, window):
        """The window's frame in X coordinates (x, y, w, h), from xwininfo."""
        out = self.run(["xwininfo", "-id", window]).stdout
        vals = {}
        for line in out.splitlines():
            line = line.strip()
            for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
                if line.startswith(key + ":"):
                    vals[key] = int(line.split(":")[1])
        return (vals["Absolute upper-left X"], vals["Absolute upper-left Y"], vals["Width"],
                vals["Height"])

    def settled(self, window, timeout=5):
        """Waits until the window has stopped moving (its slide has ended); its frame."""
        last = [None]

        def still():
            now = self.geometry(window)
            same = now == last[0]
            last[0] = now
            return now if same else None

        return wait_until(still, timeout, interval=0.25, what="the window to settle")

    def screenshot(self, name, area=None):
        """The desktop, or the part `area` (x, y, w, h) of it, as `name`.png."""
        os.makedirs(ARTIFACTS, exist_ok=True)
        path = os.path.join(ARTIFACTS, f"{name}.png")
        crop = ["-crop", "{2}x{3}+{0}+{1}".format(*area), "+repage"] if area else []
        self.run(["import", "-window", "root", *crop, path])
        return path

    def pixel(self, x, y):
        """The colour (r, g, b) of the desktop at a point."""
        r = self.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8",
                      "txt:-"])
        return tuple(int(v) for v in re.search(r"\((\d+),(\d+),(\d+)", r.stdout).groups())


class SessionTestCase(unittest.TestCase):
    """A test case with a fresh desktop per test."""

    def setUp(self):
        if not BIN or not os.path.exists(BIN):
            self.fail("TENVO_DOCK_BIN does not name the built program")
        self.s = Session(self.id())
        self.addCleanup(self.s.close)
        # Runs before close, while the logs still exist.
        self.addCleanup(self.show_logs_of_a_failure)

    def show_logs_of_a_failure(self):
        """After a failed test, the end of each program's log on standard error (what CI
        keeps) and the whole logs beside the screenshots."""
        result = getattr(getattr(self, "_outcome", None), "result", None)
        if result is None or not any(test is self for test, _ in result.failures + result.errors):
            return
        os.makedirs(ARTIFACTS, exist_ok=True)
        for proc in self.s.procs:
            if not hasattr(proc, "log_path"):
                continue  # a helper whose output is not kept
            name = os.path.basename(proc.log_path)
            shutil.copy(proc.log_path, os.path.join(ARTIFACTS, f"{self.id()}-{name}"))
            with open(proc.log_path, errors="replace") as f:
                tail = f.read().splitlines()[-30:]
            status = proc.poll()
            print(f"\n--- {name} (pid {proc.pid}, "
                  f"{'running' if status is None else f'exit status {status}'}):",
                  *tail, sep="\n", file=sys.stderr)

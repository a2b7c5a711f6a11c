"""The X11 desktop layer on a real X server: the two screens, pointer events from xdotool
wherever the pointer is, the drag selection of a real file drag, the active window, and the
dock panel's window. Runs the desktop probe helper, which reports what the layer sees."""

import os
import queue
import subprocess
import threading
import json
import unittest

from harness import Session, TEST_BIN_DIR, end_helper, wait_until

PROBE = os.path.join(TEST_BIN_DIR, "desktop_probe")
DRAG_SOURCE = os.path.join(TEST_BIN_DIR, "drag_source")
PRIMARY_BOTTOM = 1080


class Probe:
    """The desktop probe: one JSON report per line, "state" on request."""

    def __init__(self, session, *args, prefix=()):
        self.proc = subprocess.Popen([*prefix, PROBE, *args], env=session.env, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, bufsize=1)
        self.reports = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.ready = self.next(lambda r: r["event"] == "ready", 15)

    def _read(self):
        for line in self.proc.stdout:
            self.reports.put(json.loads(line))

    def next(self, predicate, timeout=5.0):
        """The next report that satisfies the predicate; earlier ones are dropped."""
        while True:
            try:
                report = self.reports.get(timeout=timeout)
            except queue.Empty:
                raise AssertionError("no such report from the desktop probe") from None
            if predicate(report):
                return report

    def state(self, command="state"):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        return self.next(lambda r: r["event"] == "state")

    def close(self):
        end_helper(self.proc)
        self.proc.stdout.close()


def global_point(x, y):
    return [x, PRIMARY_BOTTOM - y]


class X11DesktopTest(unittest.TestCase):
    def setUp(self):
        for helper in (PROBE, DRAG_SOURCE):
            if not os.path.exists(helper):
                self.fail(f"{helper} is not built")
        self.s = Session(self.id())
        self.addCleanup(self.s.close)

    def probe(self, *args, prefix=()):
        p = Probe(self.s, *args, prefix=prefix)
        self.addCleanup(p.close)
        return p

    def drag_source(self, rect, *items):
        """Another client's window at rect (X coordinates) that drags the given items."""
        proc = subprocess.Popen([DRAG_SOURCE, "--rect", ",".join(map(str, rect)), *items],
                                env=self.s.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        self.s.procs.append(proc)
        search = ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(proc.pid), "--name",
                  "^Tenvo Drag Source$"]
        window = wait_until(lambda: self.s.run(search, check=False).stdout.split(), 10,
                            what="the drag source window")[0]
        wait_until(lambda: self.s.geometry(window)[:2] == tuple(rect[:2]), 5,
                   what="the drag source in place")
        return proc, window

    def test_screens_are_global_with_the_primary_first(self):
        screens = self.probe().ready["screens"]
        self.assertEqual([(s["id"], s["frame"]) for s in screens],
                         [("A", [0, 0, 1440, 900]), ("B", [1440, 0, 1920, 1080])])

    def test_a_change_of_monitors_is_announced(self):
        probe = self.probe()
        self.s.run(["xrandr", "--delmonitor", "B"])
        report = probe.next(lambda r: r["event"] == "screens")
        self.assertEqual([s["id"] for s in report["screens"]], ["A"])

    def test_mounting_and_unmounting_is_announced(self):
        # Mounts in a mount namespace of the probe's own, so the machine's table stays as is.
        private = ["unshare", "--mount", "--propagation", "private"]
        if subprocess.run([*private, "true"], capture_output=True).returncode != 0:
            self.skipTest("no private mount namespace here (needs root)")
        probe = self.probe(prefix=private)
        volume = os.path.join(self.s.root, "volume")
        os.mkdir(volume)
        inside = ["nsenter", "-t", str(probe.proc.pid), "-m"]
        self.s.run([*inside, "mount", "-t", "tmpfs", "tenvo-test", volume])
        probe.next(lambda r: r["event"] == "volumes")
        self.s.run([*inside, "umount", volume])
        probe.next(lambda r: r["event"] == "volumes")

    def test_pointer_moves_are_reported_over_the_root_and_over_windows(self):
        probe = self.probe()
        self.drag_source((300, 300, 200, 200))
        cases = [
            ("absolute over the root", ["mousemove", 1000, 800], (1000, 800)),
            ("absolute onto a window", ["mousemove", 350, 350], (350, 350)),
            ("absolute within a window", ["mousemove", 360, 370], (360, 370)),
            ("relative within a window", ["mousemove_relative", 5, 5], (365, 375)),
            ("absolute on screen B", ["mousemove", 2000, 100], (2000, 100)),
            ("relative over the root", ["mousemove_relative", "--", -10, 20], (1990, 120)),
        ]
        for name, command, (x, y) in cases:
            with self.subTest(name):
                self.s.xdotool(*command)
                report = probe.next(lambda r: r["event"] == "moved" and
                                    r["pointer"] == global_point(x, y))
                self.assertFalse(report["held"])

    def test_left_button_down_and_dragging(self):
        probe = self.probe()
        self.s.xdotool("mousemove", 800, 500)
        probe.next(lambda r: r["event"] == "moved")
        self.s.xdotool("mousedown", 1)
        probe.next(lambda r: r["event"] == "leftDown")
        self.assertTrue(probe.state()["held"])
        self.s.xdotool("mousemove", 820, 520)
        report = probe.next(lambda r: r["event"] in ("moved", "leftDragged"))
        self.assertEqual(report["event"], "leftDragged")
        self.assertEqual(report["pointer"], global_point(820, 520))
        self.s.xdotool("mouseup", 1)
        wait_until(lambda: not probe.state()["held"], 5, what="the button released")
        self.s.xdotool("mousemove", 830, 530)
        self.assertEqual(probe.next(lambda r: r["event"] in ("moved", "leftDragged"))["event"],
                         "moved")

    def test_right_button_down(self):
        probe = self.probe()
        self.s.xdotool("mousemove", 700, 400)
        probe.next(lambda r: r["event"] == "moved")
        self.s.xdotool("click", "3")
        report = probe.next(lambda r: r["event"] == "rightDown")
        self.assertEqual(report["pointer"], global_point(700, 400))
        self.assertFalse(report["held"])

    def drag(self, probe, source_rect, count):
        """Drags from the drag source at source_rect towards screen B; returns the state
        seen once the drag has begun, with the button still held."""
        x, y = source_rect[0] + 50, source_rect[1] + 50
        self.s.xdotool("mousemove", x, y)
        self.s.xdotool("mousedown", 1)
        self.s.xdotool("mousemove", x + 20, y + 20)
        self.s.xdotool("mousemove", 2400, 500)
        try:
            return wait_until(lambda: (lambda st: st if st["dragCount"] > count and st["held"]
                                       else None)(probe.state()), 10,
                              what="the drag selection to change")
        finally:
            self.s.xdotool("mouseup", 1)

    def test_a_real_drag_is_seen_with_or_without_files(self):
        probe = self.probe()
        count = probe.ready["dragCount"]
        path = os.path.join(self.s.home, "report.pdf")
        open(path, "w").close()
        web, files = (100, 300, 120, 120), (300, 300, 120, 120)

        self.drag_source(web, "https://example.com/page")
        self.assertEqual(self.drag(probe, web, count)["dragCount"], count + 1)
        # Starting the next source gives the first one ample time to answer.
        self.drag_source(files, path, "https://example.com/page")
        self.assertFalse(probe.state()["dragHasFiles"])

        self.assertEqual(self.drag(probe, files, count + 1)["dragCount"], count + 2)
        wait_until(lambda: probe.state()["dragHasFiles"], 5, what="the drag's files")

    def test_the_active_window_names_the_frontmost_process(self):
        probe = self.probe()
        proc, window = self.drag_source((300, 300, 120, 120))
        self.s.run(["xprop", "-root", "-f", "_NET_ACTIVE_WINDOW", "32x", "-set",
                    "_NET_ACTIVE_WINDOW", str(window)])
        self.assertEqual(probe.next(lambda r: r["event"] == "activated")["pid"], proc.pid)
        self.assertEqual(probe.state()["pid"], proc.pid)

    def test_the_dock_panel_is_a_sticky_dock_window_placed_in_global_coordinates(self):
        probe = self.probe("--panel", "1440,300,36,400")
        window = wait_until(lambda: self.s.windows("^Tenvo Dock$"), 10, what="the dock panel")[0]
        self.assertEqual(self.s.geometry(window), (1440, PRIMARY_BOTTOM - 700, 36, 400))
        props = self.s.run(["xprop", "-id", window]).stdout
        self.assertIn("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DOCK\n", props)
        state_line = next(l for l in props.splitlines() if l.startswith("_NET_WM_STATE(ATOM)"))
        for state in ("STICKY", "SKIP_TASKBAR", "SKIP_PAGER", "ABOVE"):
            self.assertIn(f"_NET_WM_STATE_{state}", state_line)
        self.assertIn("_NET_WM_DESKTOP(CARDINAL) = 4294967295", props)
        self.assertIn("Client accepts input or input focus: False", props)
        # The program's own window reports the pointer too.
        self.s.xdotool("mousemove", 1450, 500)
        probe.next(lambda r: r["event"] == "moved" and r["pointer"] == global_point(1450, 500))


    def test_the_dock_panel_takes_the_keyboard_only_on_demand(self):
        probe = self.probe("--panel", "1440,300,36,400")
        window = wait_until(lambda: self.s.windows("^Tenvo Dock$"), 10, what="the dock panel")[0]
        _, other = self.drag_source((300, 300, 120, 120))

        def props():
            return self.s.run(["xprop", "-id", window]).stdout

        self.assertFalse(probe.state()["panelKey"])
        probe.state("key")
        wait_until(lambda: probe.state()["panelKey"], 5, what="the panel to become key")
        self.assertIn("Client accepts input or input focus: True", props())
        self.assertIn("_NET_WM_WINDOW_TYPE_DOCK", props(), "still a dock window")

        # Another window taking the keyboard ends it: the panel refuses focus again.
        self.s.xdotool("windowfocus", other)
        wait_until(lambda: not probe.state()["panelKey"], 5, what="the panel to resign")
        wait_until(lambda: "Client accepts input or input focus: False" in props(), 5,
                   what="the panel to refuse focus again")
        self.assertIn("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DOCK\n", props())


if __name__ == "__main__":
    unittest.main()

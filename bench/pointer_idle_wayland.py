#!/usr/bin/env python3
"""What the dock costs through XWayland on headless sway or mutter, or as a native Wayland
client on sway ("native"), with foot covering both monitors and the dock hidden (its edge
strips or sensors mapped):

- Idle: wake-ups of all the program's threads over 30 s with the pointer still over foot.
- Moving: the CPU time of all its threads while the pointer makes 2000 moves over foot (the
  X server, or the program, sees none of them), and while it makes 2000 moves over the strip
  or sensor at the outer edge of the right monitor with the dock kept away (auto-hide with a
  reveal delay longer than the run: 2 s, the most it can be), each of which reaches the
  program.

    cmake --build BUILD_DIR --target tenvo-dock virtual_pointer mutter_pointer
    bench/pointer_idle_wayland.py BUILD_DIR [sway|mutter] [native]
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
os.environ.setdefault("TENVO_TEST_BIN_DIR", os.path.join(sys.argv[1], "tests"))
from pointer_idle import IDLE_SECONDS, MOVES, cpu_ns, wakeups, woke  # noqa: E402
from wayland import WaylandSession  # noqa: E402


def main(build, compositor, native):
    session = WaylandSession(compositor, "pointer-idle-wayland")
    label = f"{compositor}, native" if native else compositor
    try:
        # The dock stays away for the whole run even at its edge.
        session.write_defaults({"didFirstLaunch": True, "startAtLogin": False,
                                "revealDelay": 2.0})
        session.start_native_windows()
        rx, ry, rw, rh = sorted(session.screens())[-1]
        session.move_to(rx + rw // 2, ry + rh // 2)
        dock = session.launch(program=os.path.join(build, "tenvo-dock"),
                              env={"TENVO_DOCK_BACKEND": "wayland" if native else "x11"})
        session.wait_ready(dock)
        time.sleep(5)  # past the work delayed at start-up

        before = wakeups(dock.pid)
        time.sleep(IDLE_SECONDS)
        print(f"{label}: pointer still over foot for {IDLE_SECONDS} s, wake-ups of all "
              f"threads: {woke(before, wakeups(dock.pid))}")

        edge = "the edge sensor" if native else "the edge strip"
        for name, x in (("over foot", rx + rw // 2), (f"over {edge}", rx + rw - 1)):
            start = cpu_ns(dock.pid)
            began = time.monotonic()
            for i in range(MOVES):
                session.move_to(x, ry + 100 + i % 600)
            took = time.monotonic() - began
            time.sleep(0.5)
            spent = cpu_ns(dock.pid) - start
            came = (session.layer_surface(dock, "Tenvo Dock") if native
                    else session.windows("^Tenvo Dock$"))
            shown = " (the dock came in meanwhile)" if came else ""
            print(f"{label}: {MOVES} moves {name} in {took:.1f} s, tenvo-dock CPU "
                  f"{spent / 1e6:.1f} ms ({spent / MOVES / 1e3:.1f} us per move){shown}")
    finally:
        session.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "sway", "native" in sys.argv[3:])

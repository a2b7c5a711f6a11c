#!/usr/bin/env python3
"""CPU cost of watching the pointer, under Xvfb with the two test monitors: for the desktop
probe (the X11 desktop on its own, the peer) and for the whole program with its dock hidden,
the CPU time and wake-ups over 10 s with the pointer still, and the CPU time of 200 relative
moves.

    bench/pointer_idle.py BUILD_DIR/tests/desktop_probe BUILD_DIR/tenvo-dock
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def wakeups(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(next(l for l in f if l.startswith("voluntary_ctxt_switches")).split()[1])


def measure(name, command, setup=None):
    session = Session("pointer-idle")
    try:
        if setup:
            setup(session)
        proc = subprocess.Popen(command, env=session.env, stdin=subprocess.PIPE,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        session.procs.append(proc)
        print(f"{name}:")
        session.xdotool("mousemove", 500, 500)
        time.sleep(1)  # settled after start-up
        ticks, woken = cpu_ticks(proc.pid), wakeups(proc.pid)
        time.sleep(10)
        hz = os.sysconf("SC_CLK_TCK")
        print(f"  pointer still for 10 s: {(cpu_ticks(proc.pid) - ticks) / hz:.2f} s CPU, "
              f"{wakeups(proc.pid) - woken} wake-ups")
        ticks = cpu_ticks(proc.pid)
        for _ in range(200):
            session.xdotool("mousemove_relative", 1, 1)
        print(f"  200 relative moves: {(cpu_ticks(proc.pid) - ticks) / hz:.2f} s CPU")
    finally:
        session.close()


def hidden_dock(session):
    # Not a first launch, so the dock stays hidden until the pointer reaches its edge.
    session.write_defaults({"didFirstLaunch": True, "startAtLogin": False})


if __name__ == "__main__":
    measure("desktop probe", [sys.argv[1]])
    if len(sys.argv) > 2:
        measure("tenvo-dock, dock hidden", [sys.argv[2]], hidden_dock)

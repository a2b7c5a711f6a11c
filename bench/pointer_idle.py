#!/usr/bin/env python3
"""What following the pointer and doing nothing cost the whole program, under Xvfb with the
two test monitors, against the floor: a client that only reads XI2 raw motion on the root.

- Idle: with the dock hidden and the pointer still, the wake-ups of all the program's threads
  (voluntary and involuntary context switches) over 30 s, and of the floor client.
- Moving: the program (dock hidden) and the floor client run side by side while the same
  relative moves go through XTEST, paced like a 1 kHz mouse and then as one burst; the CPU
  time each spent (all threads, from /proc), and the ratio.

    cmake --build BUILD_DIR --target tenvo-dock pointer_floor pointer_moves
    bench/pointer_idle.py BUILD_DIR [idle|moves]
"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402

IDLE_SECONDS = 30
MOVES = 2000
ROUNDS = 5
START = (700, 500)  # X coordinates, well inside screen A: the square walk stays there


def tasks(pid):
    return os.listdir(f"/proc/{pid}/task")


def cpu_ns(pid):
    """CPU time of all the process's threads so far."""
    total = 0
    for tid in tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:
            pass  # the thread has just ended
    return total


def wakeups(pid):
    """Context switches of each of the process's threads so far, by thread."""
    counts = {}
    for tid in tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                counts[tid] = sum(int(line.split()[1]) for line in f if line.startswith(
                    ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
        except FileNotFoundError:
            pass  # the thread has just ended
    return counts


def woke(before, after):
    """Wake-ups between two readings; a thread that ended woke at least to end."""
    return (sum(n - before.get(tid, 0) for tid, n in after.items())
            + sum(1 for tid in before if tid not in after))


def start_floor(session, build):
    floor = subprocess.Popen([os.path.join(build, "bench", "pointer_floor")], env=session.env,
                             stdout=subprocess.PIPE, text=True)
    session.procs.append(floor)
    if floor.stdout.readline().strip() != "ready":
        raise RuntimeError("the floor client did not start")
    return floor


def start_dock(session, build):
    # Not a first launch, so the dock stays hidden until the pointer reaches its edge.
    session.write_defaults({"didFirstLaunch": True, "startAtLogin": False})
    proc = subprocess.Popen([os.path.join(build, "tenvo-dock")], env=session.env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    session.procs.append(proc)
    deadline = time.monotonic() + 15
    while not session.bus_has_name("com.mervane.edgeshelf"):
        if time.monotonic() > deadline or proc.poll() is not None:
            raise RuntimeError("tenvo-dock did not start")
        time.sleep(0.1)
    return proc


def move(session, build, count, interval_us):
    session.run([os.path.join(build, "bench", "pointer_moves"), str(count), str(interval_us)],
                timeout=120)


def side_by_side(name, build):
    """A session with the floor client and the program (dock hidden) running, past the work
    the program delays at start-up by a few seconds."""
    session = Session(name)
    try:
        session.xdotool("mousemove", *START)
        floor = start_floor(session, build)
        dock = start_dock(session, build)
    except BaseException:
        session.close()
        raise
    time.sleep(5)
    return session, floor, dock


def idle(build):
    session, floor, dock = side_by_side("pointer-idle", build)
    try:
        before = {p.pid: wakeups(p.pid) for p in (floor, dock)}
        time.sleep(IDLE_SECONDS)
        print(f"Pointer still for {IDLE_SECONDS} s, wake-ups of all threads:")
        for name, p in (("floor client", floor), ("tenvo-dock, dock hidden", dock)):
            after = wakeups(p.pid)
            ended = len(set(before[p.pid]) - set(after))
            print(f"  {name}: {woke(before[p.pid], after)} ({len(after)} threads, {ended} ended)")
    finally:
        session.close()


def moving(build):
    session, floor, dock = side_by_side("pointer-moves", build)
    try:
        for name, interval in (("paced at 1 kHz", 1000), ("in one burst", 0)):
            floors, docks = [], []
            for _ in range(ROUNDS):
                session.xdotool("mousemove", *START)
                time.sleep(0.5)
                f0, d0 = cpu_ns(floor.pid), cpu_ns(dock.pid)
                move(session, build, MOVES, interval)
                time.sleep(0.5)  # both have read everything
                floors.append(cpu_ns(floor.pid) - f0)
                docks.append(cpu_ns(dock.pid) - d0)
            f, d = statistics.median(floors), statistics.median(docks)
            print(f"{MOVES} relative moves {name}, CPU (median of {ROUNDS}):")
            print(f"  floor client: {f / 1e6:.1f} ms ({f / MOVES / 1e3:.1f} us per move)")
            print(f"  tenvo-dock, dock hidden: {d / 1e6:.1f} ms "
                  f"({d / MOVES / 1e3:.1f} us per move)")
            print(f"  ratio: {d / f:.2f}; per round: "
                  f"{', '.join(f'{dr / fr:.2f}' for dr, fr in zip(docks, floors))}")
    finally:
        session.close()


if __name__ == "__main__":
    build_dir = os.path.abspath(sys.argv[1])
    if len(sys.argv) < 3 or sys.argv[2] == "idle":
        idle(build_dir)
    if len(sys.argv) < 3 or sys.argv[2] == "moves":
        moving(build_dir)

#!/usr/bin/env python3
"""Resident memory of the whole program, under Xvfb with the two test monitors, against the
floor: a bare Qt Widgets window (bench/floor/memory_floor.cpp), started in the same rounds.
We run no other dock, so the floor stands in for one.

- Nothing kept, and 20 kept folders (ten files each), the dock shown; read 8 s after start,
  once the index and tag discovery are done.
- RSS and its anonymous part (what the program itself allocated, against libraries and fonts
  mapped from files), and for the last round the largest parts of the program's RSS by
  mapping (`/proc/PID/smaps`).

    cmake --build BUILD_DIR --target tenvo-dock memory_floor
    bench/memory.py BUILD_DIR [ROUNDS]

TENVO_DOCK_BIN names another program to measure (an older build, for a before and after).
"""

import collections
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402

SETTLE = 8


def status(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "RssAnon", "RssFile", "RssShmem"):
                values[key] = int(rest.split()[0]) / 1024
    return values


def by_mapping(pid, top=14):
    sizes = collections.Counter()
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if "-" in fields[0] and len(fields) >= 5 and ":" not in fields[0]:
                name = fields[5] if len(fields) > 5 else "[anonymous]"
            elif fields[0] == "Rss:":
                sizes[name] += int(fields[1])
    return [(n, kb / 1024) for n, kb in sizes.most_common(top)]


def run(session, args, name):
    proc = subprocess.Popen(args, env=session.env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    session.procs.append(proc)
    time.sleep(SETTLE)
    if proc.poll() is not None:
        raise RuntimeError(f"{name} ended early")
    return proc


def main(build, rounds):
    figures = collections.defaultdict(list)
    breakdown = {}
    session = Session("memory")
    try:
        folders = []
        for i in range(20):
            folder = os.path.join(session.home, f"Kept {i:02d}")
            os.makedirs(folder)
            for j in range(10):
                open(os.path.join(folder, f"file {j}.txt"), "w").close()
            folders.append(folder)
        for _ in range(rounds):
            for case, kept in (("nothing kept", []), ("20 kept folders", folders)):
                floor = run(session, [os.path.join(build, "bench", "memory_floor")], "floor")
                figures[("floor", case)].append(status(floor.pid))
                floor.terminate()
                floor.wait(10)
                session.write_defaults({"didFirstLaunch": True, "autoHide": False,
                                        "startAtLogin": False,
                                        "keptFolders": [{"path": p} for p in kept]})
                program = os.environ.get("TENVO_DOCK_BIN", os.path.join(build, "tenvo-dock"))
                dock = run(session, [program], "tenvo-dock")
                figures[("dock", case)].append(status(dock.pid))
                breakdown[case] = by_mapping(dock.pid)
                dock.terminate()
                dock.wait(10)
    finally:
        session.close()
    for case in ("nothing kept", "20 kept folders"):
        print(f"{case} (median of {rounds}):")
        for key in ("VmRSS", "RssAnon", "RssFile"):
            floor = statistics.median(f[key] for f in figures[("floor", case)])
            dock = statistics.median(f[key] for f in figures[("dock", case)])
            print(f"  {key}: floor {floor:.1f} MiB, tenvo-dock {dock:.1f} MiB, "
                  f"ratio {dock / floor:.2f}")
        print("  largest parts of tenvo-dock's RSS (MiB):")
        for name, mib in breakdown[case]:
            print(f"    {mib:6.1f}  {name}")


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), int(sys.argv[2]) if len(sys.argv) > 2 else 3)

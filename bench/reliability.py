#!/usr/bin/env python3
"""Reliability trials, not part of the test run (they take minutes):

  kills   -- 300 kept folders without bookmarks, so every start writes the settings file;
             the program is killed with SIGKILL at a random moment of its start, 100 times.
             After each kill the file must parse and hold all 300 items; the temporary files
             kills leave must be gone after the next start.
  flood   -- 20,000 `show` signals on the session bus; the program must keep running,
             answer on the bus and stay within its memory.

Usage: bench/reliability.py BUILD/tenvo-dock [kills|flood|all]
Figures go to docs/reliability.md by hand.
"""

import os
import plistlib
import random
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
os.environ.setdefault("TENVO_DOCK_BIN", sys.argv[1] if len(sys.argv) > 1 else "")
import harness  # noqa: E402


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def temporaries(s):
    folder = os.path.dirname(s.defaults_path)
    return {n for n in os.listdir(folder) if re.fullmatch(r"defaults\.plist\.[A-Za-z0-9]{6}", n)}


def kills(s, rounds=100, items=300):
    kept = s.mkdirs(*[f"Kept/Folder {i:03}" for i in range(items)])
    bad = 0
    left = set()
    started = time.monotonic()
    for r in range(rounds):
        # No bookmarks yet: the program makes them all and saves at once.
        s.write_defaults({"didFirstLaunch": True, "startAtLogin": False,
                          "keptFolders": [{"path": k} for k in kept]})
        proc = s.launch()
        time.sleep(random.uniform(0.05, 0.6))
        proc.kill()
        proc.wait()
        left |= temporaries(s)
        try:
            with open(s.defaults_path, "rb") as f:
                stored = plistlib.load(f)["keptFolders"]
            if [k["path"] for k in stored] != kept:
                raise ValueError("items differ")
        except Exception as e:  # noqa: BLE001 - any failure to read counts
            bad += 1
            print(f"round {r}: {e}", file=sys.stderr)
    # A start that gets as far as running removes what killed ones left.
    proc = s.launch()
    s.wait_ready(proc)
    remaining = temporaries(s)
    proc.terminate()
    proc.wait()
    print(f"kills: {rounds} kills, {bad} unreadable or incomplete files, "
          f"{len(left)} temporary files left by kills, {len(remaining)} after the next start, "
          f"{time.monotonic() - started:.0f} s")
    return bad == 0 and not remaining


def flood(s, count=20000, senders=4):
    s.write_defaults({"didFirstLaunch": True, "startAtLogin": False})
    proc = s.launch()
    s.wait_ready(proc)
    before = rss_kb(proc.pid)
    started = time.monotonic()
    per = count // senders
    script = ("for i in $(seq %d); do dbus-send --session --type=signal / "
              "com.mervane.edgeshelf.show; done" % per)
    workers = [subprocess.Popen(["sh", "-c", script], env=s.env) for _ in range(senders)]
    for w in workers:
        w.wait()
    sent = time.monotonic() - started
    alive = proc.poll() is None and s.bus_has_name("com.mervane.edgeshelf")
    after = rss_kb(proc.pid) if alive else 0
    print(f"flood: {per * senders} signals in {sent:.0f} s; running and on the bus: {alive}; "
          f"RSS {before // 1024} MB before, {after // 1024} MB after")
    return alive


def main():
    which = sys.argv[2] if len(sys.argv) > 2 else "all"
    ok = True
    for name, trial in (("kills", kills), ("flood", flood)):
        if which in (name, "all"):
            s = harness.Session(name)
            try:
                ok = trial(s) and ok
            finally:
                s.close()
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()

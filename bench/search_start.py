#!/usr/bin/env python3
"""Search ready after launch, from outside: the whole program keeping the tree that
bench/make_search_tree.py made, under Xvfb with the two test monitors, against the tools that
list a tree by name, run in the same rounds one after the other.

Each round:
- First start (no cache file, tags never looked for): from launch to the trace line of the
  crawled list ("index: N items"), less the 2 s the program waits before it crawls; then until
  the cache is written and tag discovery has ended. Peak resident memory (VmHWM) against the
  memory once all is done.
- Second start (cache file there, nothing changed): the same, and the CPU time of the index
  thread (cache load, crawl, comparison) and of the idle thread (dating the cache, tag
  discovery), from /proc.
- Before the first round, one find over the tree puts its folders in the kernel's caches for
  every side (else the first start alone would read them from disk).
- Peers, output into a pipe read here: fdfind . TREE, find TREE -name '.*' -prune -o -print,
  and plocate's updatedb -l no into a new database.

    cmake --build BUILD_DIR --target tenvo-dock
    bench/search_start.py BUILD_DIR [ROUNDS]
"""

import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402

TARGET = os.environ.get("TENVO_SEARCH_TREE", "/tmp/tenvo-search-bench")
TREE = os.path.join(TARGET, "tree")
DELAY = 2.0  # the program crawls this long after start


def thread_cpu(pid):
    """CPU seconds by thread name from schedstat, and of the whole program from its stat
    (which keeps the time of threads that ended). The kernel's io_uring workers ask change
    times for tag discovery and end with its ring: theirs, and that of any ended thread,
    counts as the idle thread's."""
    by_name, live = {}, 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
            if name.startswith("iou-wrk"):
                name = "idle"
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                ns = int(f.read().split()[0])
        except FileNotFoundError:
            continue
        by_name[name] = by_name.get(name, 0) + ns / 1e9
        live += ns / 1e9
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    total = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    by_name["idle"] = by_name.get("idle", 0) + max(0.0, total - live)
    return by_name, max(total, live)


def memory(pid):
    """Peak and current resident memory in MiB."""
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmHWM", "VmRSS"):
                values[key] = int(rest.split()[0]) / 1024
    return values["VmHWM"], values["VmRSS"]


class Run:
    """The program, its trace lines timed as they arrive."""

    def __init__(self, session, binary):
        self.lines = []
        self.start = time.monotonic()
        self.proc = subprocess.Popen([binary], env=session.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True)
        session.procs.append(self.proc)
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for line in self.proc.stderr:
            self.lines.append((time.monotonic() - self.start, line.strip()))

    def wait(self, pattern, count=1, timeout=600):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = [t for t, l in self.lines if re.search(pattern, l)]
            if len(found) >= count:
                return found[count - 1]
            time.sleep(0.005)
        raise RuntimeError(f"no {pattern!r} within {timeout} s:\n" +
                           "\n".join(l for _, l in self.lines[-20:]))

    def stop(self):
        self.proc.terminate()
        self.proc.wait(20)


def start(session, binary, second):
    run = Run(session, binary)
    # On the second start the cache's list comes first, then the crawled one.
    listed = run.wait(r"index: \d+ items", 2 if second else 1)
    run.wait(r"index: cache (written|unchanged)")
    run.wait(r"tag discovery:")
    time.sleep(1)  # settled
    peak, settled = memory(run.proc.pid)
    threads, total = thread_cpu(run.proc.pid)
    discovery = next(l for _, l in run.lines if "tag discovery:" in l)
    run.stop()
    return {"ready": listed - DELAY, "peak": peak, "settled": settled,
            "index_cpu": threads.get("index", 0), "idle_cpu": threads.get("idle", 0),
            "cpu": total, "discovery": discovery}


def peer(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.monotonic()
    out = subprocess.run(command, shell=True, stdout=subprocess.PIPE, check=True).stdout
    wall = time.monotonic() - t0
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu, out.count(b"\n")


def main(build, rounds):
    binary = os.path.join(build, "tenvo-dock")
    database = os.path.join(TARGET, "start-bench.db")
    peers = {
        "fdfind": f"fdfind . '{TREE}'",
        "find": f"find '{TREE}' -name '.*' -prune -o -print",
        "updatedb": f"rm -f '{database}' && updatedb -l no -U '{TREE}' -o '{database}' "
                    f"--prunepaths '' --prunenames .cache",
    }
    results = {"first": [], "second": []}
    peer_times = {name: [] for name in peers}
    session = Session("search-start")
    try:
        # Every side finds the tree's folders in the kernel's caches, the first start too.
        peer(peers["find"])
        for r in range(rounds):
            shutil.rmtree(os.path.join(session.home, ".cache", "com.mervane.edgeshelf"),
                          ignore_errors=True)
            session.write_defaults({"didFirstLaunch": True, "startAtLogin": False,
                                    "keptFolders": [{"path": TREE}]})
            results["first"].append(start(session, binary, False))
            peer_times["fdfind"].append(peer(peers["fdfind"]))
            results["second"].append(start(session, binary, True))
            for name in ("find", "updatedb"):
                peer_times[name].append(peer(peers[name]))
            last = {n: t[-1][:2] for n, t in peer_times.items()}
            print(f"round {r + 1}: first {results['first'][-1]}, second "
                  f"{results['second'][-1]}, peers {last}", flush=True)
    finally:
        session.close()
        if os.path.exists(database):
            os.remove(database)

    def med(values):
        return statistics.median(values)

    fd_wall = med([t[0] for t in peer_times["fdfind"]])

    def per_round(runs):
        return ", ".join(f"{x['ready'] / t[0]:.2f}" for x, t in zip(runs, peer_times["fdfind"]))

    print(f"\nMedians of {rounds} rounds:")
    for name, times in peer_times.items():
        print(f"  {name}: {med([t[0] for t in times]) * 1e3:.0f} ms wall, "
              f"{med([t[1] for t in times]) * 1e3:.0f} ms CPU, {times[-1][2]} lines")
    for kind, runs in results.items():
        ready = med([x["ready"] for x in runs])
        print(f"  {kind} start: crawled list in use {ready * 1e3:.0f} ms after launch less "
              f"{DELAY:.0f} s ({ready / fd_wall:.2f}x fdfind; per round: {per_round(runs)})")
        print(f"    memory: peak {med([x['peak'] for x in runs]):.1f} MiB, settled "
              f"{med([x['settled'] for x in runs]):.1f} MiB (ratio "
              f"{med([x['peak'] / x['settled'] for x in runs]):.2f})")
        print(f"    CPU: index thread {med([x['index_cpu'] for x in runs]) * 1e3:.0f} ms, idle "
              f"thread {med([x['idle_cpu'] for x in runs]) * 1e3:.0f} ms, whole program "
              f"{med([x['cpu'] for x in runs]) * 1e3:.0f} ms; {runs[-1]['discovery']}")


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), int(sys.argv[2]) if len(sys.argv) > 2 else 3)

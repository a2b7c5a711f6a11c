"""Runs inside a native terminal (foot) and appends each pointer report the terminal sends it
to a file, so the tests can tell that the pointer really was over the native window.

    pointer_report.py LOG

Asks the terminal for every motion in the SGR form (ESC [ < button ; column ; row M|m); the
file gets "ready" once asked, then one line per report: "button column row M|m"."""

import os
import re
import sys
import tty

REPORT = re.compile(rb"\x1b\[<(\d+);(\d+);(\d+)([Mm])")

log = open(sys.argv[1], "a", buffering=1)
tty.setraw(sys.stdin.fileno())
sys.stdout.write("\x1b[?1003h\x1b[?1006h")
sys.stdout.flush()
log.write("ready\n")
pending = b""
while chunk := os.read(sys.stdin.fileno(), 4096):
    pending += chunk
    end = 0
    for m in REPORT.finditer(pending):
        log.write(" ".join(g.decode() for g in m.groups()) + "\n")
        end = m.end()
    # What follows the last report may be the start of the next one.
    pending = pending[end:][-32:]

#!/usr/bin/env python3
"""Checks the program's layers: a file includes nothing from a layer above its own, and the
core (what the unit tests link) includes no Qt Widgets header.

Usage: layers.py MAIN_DIR; prints each breach and exits 1 when there is one.
"""

import os
import re
import sys

# Lower numbers are lower layers; a folder may include its own layer and those below.
# The UI folders are ordered too: shared panel code and the ports sit below the widgets that
# use them, so the browser, the preview and the dock meet only through ports.
RANK = {"platform": 0, "model": 1, "groups": 2, "search": 2, "tags": 2,
        "panels": 3, "ports": 3, "actions": 4, "browser": 5, "preview": 6, "dock": 7, "app": 8}
# Logic of upper folders that the core library holds (see CMakeLists.txt).
CORE_FILES = {"tags/Tags", "tags/TagDiscovery", "tags/TagDots", "dock/DockLayout", "app/LoginItem",
              "app/CommandLine", "app/DockApi", "app/DockClient",
              "app/SettingsValues", "browser/FolderContents", "browser/FileStat", "browser/SortKey", "browser/Sorting",
              "browser/UserLocale", "panels/BrowserPlacement",
              "browser/BrowserRow", "panels/GripResize", "actions/FileMenuItems",
              "actions/ShareTargets", "actions/FilePayload"}
# Linux backends of the platform's seams that the UI library holds (they use Qt Widgets).
UI_BACKENDS = {"platform/linux/FileIcons", "platform/linux/GioWorkspace"}
CORE_FOLDERS = {"platform", "model", "groups", "search"}
WIDGET_HEADER = re.compile(r"#include\s*<(QtWidgets/|Q(Widget|Application|Menu|Dialog|Label|"
                           r"MessageBox|SystemTrayIcon|Action|ActionGroup|FileDialog|LineEdit|"
                           r"AbstractItemView|ListView|PushButton|Slider|CheckBox|Style)\b)")
INCLUDE = re.compile(r'#include\s*"([a-z]+)/')


def main(root):
    breaches = []
    for folder, _, files in os.walk(root):
        rel_folder = os.path.relpath(folder, root)
        layer = rel_folder.split(os.sep)[0]
        if layer not in RANK:
            continue
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            rel = os.path.join(rel_folder, name)
            stem = os.path.splitext(rel)[0]
            core = (layer in CORE_FOLDERS or stem in CORE_FILES) and stem not in UI_BACKENDS
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line.strip())
                    if m and m.group(1) in RANK and RANK[m.group(1)] > RANK[layer]:
                        breaches.append(f"{rel}:{number}: {layer} includes {m.group(1)}")
                    if m and core and m.group(1) in RANK and RANK[m.group(1)] >= 3:
                        target = line.split('"')[1].rsplit(".", 1)[0]
                        if target not in CORE_FILES:
                            breaches.append(f"{rel}:{number}: the core includes {target}")
                    if core and WIDGET_HEADER.match(line.strip()):
                        breaches.append(f"{rel}:{number}: the core includes a widget header")
    for b in breaches:
        print(b)
    print(f"{0 if breaches else 1} passed, {1 if breaches else 0} failed")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

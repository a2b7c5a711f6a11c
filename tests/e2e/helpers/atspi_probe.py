"""Reads the dock through the assistive technology bus (AT-SPI), as a screen reader would.
Runs under the system's python3, which has GObject introspection and Atspi.

  atspi_probe.py tiles            the dock's tiles: role, name and actions, one JSON object a line
  atspi_probe.py press NAME       runs the Press action of the tile whose name is NAME
  atspi_probe.py rows TITLE       the rows of the window titled TITLE: role, name, selected
"""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app and app.get_name() in ("tenvo-dock", "Tenvo Dock"):
            return app
    return None


def walk(node, depth=0, limit=12):
    yield node
    if depth >= limit:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1, limit)


def window(app, title):
    for i in range(app.get_child_count()):
        w = app.get_child_at_index(i)
        if w and w.get_name() == title:
            return w
    return None


def actions(node):
    action = node.get_action_iface()
    if action is None:
        return []
    return [action.get_action_name(i) for i in range(action.get_n_actions())]


def describe(node):
    states = node.get_state_set()
    return {"role": node.get_role_name(), "name": node.get_name(), "actions": actions(node),
            "selected": states.contains(Atspi.StateType.SELECTED),
            "focusable": states.contains(Atspi.StateType.FOCUSABLE)}


def tiles(app):
    dock = window(app, "Tenvo Dock")
    if dock is None:
        return []
    return [describe(n) for n in walk(dock)
            if n.get_role() in (Atspi.Role.PUSH_BUTTON, Atspi.Role.SEPARATOR, Atspi.Role.TOOL_BAR,
                                Atspi.Role.ENTRY, Atspi.Role.TEXT)]


def main():
    Atspi.set_timeout(2000, 10000)
    app = application()
    if app is None:
        print("no application")
        return 1
    command = sys.argv[1]
    if command == "tiles":
        for t in tiles(app):
            print(json.dumps(t))
    elif command == "press":
        for n in walk(window(app, "Tenvo Dock")):
            if n.get_name() == sys.argv[2]:
                action = n.get_action_iface()
                names = actions(n)
                index = names.index("Press") if "Press" in names else names.index("press")
                print("pressed" if action.do_action(index) else "refused")
                return 0
        print("no such tile")
        return 1
    elif command == "rows":
        w = window(app, sys.argv[2])
        if w is None:
            print("no such window")
            return 1
        for n in walk(w):
            if n.get_role() in (Atspi.Role.TABLE_CELL, Atspi.Role.LIST_ITEM):
                print(json.dumps(describe(n)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

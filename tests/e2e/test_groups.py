"""Groups: a group tile opens its panel beside the dock, files dropped on it join the group,
"New Group" opens a new group's panel with its name ready to type, what the add dialog takes
joins the group also after the panel closed, and stored groups the program cannot read are
kept as they were written."""

import json
import os

from harness import TILE_LEN, TILE_START, SessionTestCase, wait_until

GROUP_ID = "0F8E4C2A-1B3D-4E5F-8A9B-0C1D2E3F4A5B"
# Groups no version can use, written the way a hand or another program might.
BROKEN = b'"BROKEN-1" : { "name" : "Old", "items" : [ "notes.txt" ], "n" : 1.50 }'
BROKEN_AGAIN = b'"BROKEN-2":{"name":"Odd","items":["/a",2]}'


class GroupsTest(SessionTestCase):
    def groups(self):
        data = self.s.defaults().get("groups")
        return json.loads(data) if data else {}

    def launch_with_group(self, items):
        (docs,) = self.s.mkdirs("Documents")
        groups = {GROUP_ID: {"name": "Work", "items": items}}
        self.s.write_defaults({
            "didFirstLaunch": True, "autoHide": False,
            "keptFolders": [{"path": docs}, {"path": "group:" + GROUP_ID}],
            "groups": json.dumps(groups).encode()})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        return proc, self.s.settled(self.s.dock_window())

    def open_group(self, frame):
        x, y, w, _ = frame
        self.s.xdotool("mousemove", "--sync", x + w // 2, y + TILE_START + TILE_LEN + 37)
        self.s.xdotool("click", "1")
        window = wait_until(lambda: self.s.windows("^Tenvo Group: Work$"), 10,
                            what="the group panel")[0]
        return window, self.s.settled(window)

    def test_a_group_tile_opens_its_panel_and_a_dropped_file_joins(self):
        notes = os.path.join(self.s.home, "notes.txt")
        report = os.path.join(self.s.home, "report.pdf")
        for f in (notes, report):
            open(f, "w").close()
        _, dock = self.launch_with_group([notes])
        window, (px, py, pw, ph) = self.open_group(dock)
        # Beside the dock on the right edge: one item and "Add" in three columns.
        self.assertEqual((pw, ph), (286, 154))
        self.assertLessEqual(px + pw, dock[0])
        self.assertGreater(py + ph, dock[1])
        # Without a desktop preference, the light palette Qt starts with.
        self.assertGreater(min(self.plate((px, py, pw, ph))), 200)
        self.s.screenshot("group-panel")

        self.s.start_drag_source((100, 300, 120, 120), report)
        self.s.xdotool("mousemove", "--sync", 150, 350)
        self.s.xdotool("mousedown", 1)
        try:
            tx, ty = px + pw // 2, py + ph // 2 + 20
            for i in range(1, 8):
                self.s.xdotool("mousemove", "--sync", 150 + (tx - 150) * i // 7,
                               350 + (ty - 350) * i // 7)
            self.s.xdotool("mousemove", "--sync", tx + 1, ty)
            self.s.screenshot("group-panel-drop-over")
        finally:
            self.s.xdotool("mouseup", 1)
        wait_until(lambda: self.groups().get(GROUP_ID, {}).get("items") == [notes, report], 10,
                   what="the file in the stored group")
        # Two items and "Add" still fit in one row.
        self.assertEqual(self.s.geometry(window)[2:], (286, 154))
        self.s.screenshot("group-panel-after-drop")

    def test_what_the_add_dialog_takes_joins_the_group_after_the_panel_closed(self):
        notes = os.path.join(self.s.home, "notes.txt")
        report = os.path.join(self.s.home, "report.pdf")
        for f in (notes, report):
            open(f, "w").close()
        _, (x, y, w, _) = self.launch_with_group([notes])
        self.s.open_menu_at(x + w // 2, y + TILE_START + TILE_LEN + 37)
        self.s.xdotool("key", "Down", "Down", "Down", "Return")  # Add Items…
        dialog = wait_until(lambda: self.s.windows("^Choose apps, folders or files"), 10,
                            what="the add dialog")[0]
        self.assertTrue(self.s.windows("^Tenvo Group: Work$"))
        # Typing in the dock's search closes the panel.
        self.assertEqual(self.s.command("search", "notes").returncode, 0)
        wait_until(lambda: not self.s.windows("^Tenvo Group: Work$"), 10,
                   what="the panel to close")
        self.assertEqual(self.s.windows("^Choose apps, folders or files"), [dialog])
        self.s.xdotool("windowfocus", "--sync", dialog)
        self.s.xdotool("type", "--delay", "20", report)
        self.s.xdotool("key", "Return")
        wait_until(lambda: self.groups().get(GROUP_ID, {}).get("items") == [notes, report], 10,
                   what="the chosen file in the stored group")

    def plate(self, frame):
        """The colour of the panel's plate, left of its title."""
        x, y, _, _ = frame
        return self.s.pixel(x + 20, y + 16)

    def test_the_panel_is_light_or_dark_as_the_desktop_prefers_and_follows_a_switch(self):
        notes = os.path.join(self.s.home, "notes.txt")
        open(notes, "w").close()
        self.s.start_portal(1)
        _, dock = self.launch_with_group([notes])
        _, frame = self.open_group(dock)
        self.assertLess(max(self.plate(frame)), 80)
        self.s.screenshot("group-panel-dark", frame)
        self.s.set_color_scheme(2)
        wait_until(lambda: min(self.plate(frame)) > 200, 10, what="the panel turned light")
        self.s.screenshot("group-panel-light", frame)

    def test_new_group_opens_a_panel_with_its_name_being_edited(self):
        (docs,) = self.s.mkdirs("Documents")
        # A dark GTK theme chosen for this program alone.
        proc, _ = self.s.launch_kept([docs], env={"GTK_THEME": "Adwaita:dark"})
        self.s.open_dock_menu()
        self.s.xdotool("key", "Down", "Down", "Down", "Down", "Down", "Return")  # New Group
        window = wait_until(lambda: self.s.windows("^Tenvo Group: New Group$"), 10,
                            what="the new group's panel")[0]
        frame = self.s.settled(window)
        self.assertLess(max(self.plate(frame)), 80)
        self.s.screenshot("group-new-renaming")
        self.s.screenshot("group-new-renaming-dark", frame)
        self.s.xdotool("type", "--delay", "30", "Reading")
        self.s.xdotool("key", "Return")
        wait_until(lambda: [g["name"] for g in self.groups().values()] == ["Reading"], 10,
                   what="the typed name stored")
        wait_until(lambda: self.s.windows("^Tenvo Group: Reading$"), 10,
                   what="the panel titled with the new name")
        self.assertIsNone(proc.poll())

    def stored_groups(self):
        return self.s.defaults()["groups"]

    def new_group_with_tile(self, frame, index):
        """"New Group With This" from a tile's menu (its third item from the end); the id."""
        before = set(self.groups())
        x, y, w, _ = frame
        self.s.open_menu_at(x + w // 2, y + TILE_START + TILE_LEN * index + 37)
        self.s.xdotool("key", "Up", "Up", "Up", "Return")
        made = wait_until(lambda: set(self.groups()) - before, 10, what="a new group stored")
        window = wait_until(lambda: self.s.windows("^Tenvo Group: New Group$"), 10,
                            what="the new group's panel")[0]
        # The first Escape ends the naming, the second closes the panel.
        self.s.xdotool("key", "Escape", "Escape")
        wait_until(lambda: window not in self.s.windows("^Tenvo Group: New Group$"), 10,
                   what="the panel closed")
        return made.pop()

    def test_a_group_that_cannot_be_read_survives_new_groups_and_a_hand_edit(self):
        notes = os.path.join(self.s.home, "notes.txt")
        open(notes, "w").close()
        docs, music = self.s.mkdirs("Documents", "Music")
        valid = json.dumps({GROUP_ID: {"name": "Work", "items": [notes]}}).encode()
        self.s.write_defaults({
            "didFirstLaunch": True, "autoHide": False,
            "keptFolders": [{"path": docs}, {"path": music}, {"path": "group:" + GROUP_ID}],
            "groups": valid[:-1] + b", " + BROKEN + b"}"})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        self.s.wait_log(proc, "cannot read 1 of the groups in its settings file (BROKEN-1)")
        self.s.screenshot("groups-unreadable-notice")
        frame = self.s.settled(self.s.dock_window())

        first = self.new_group_with_tile(frame, 0)
        stored = self.stored_groups()
        self.assertIn(BROKEN.replace(b" : ", b":", 1), stored)
        self.assertEqual(self.groups()[first]["items"], [docs])
        self.assertEqual(self.groups()[GROUP_ID], {"name": "Work", "items": [notes]})

        # A hand edit while the dock runs: the good group renamed, another broken one added.
        values = self.s.defaults()
        values["groups"] = stored.replace(b'"Work"', b'"By Hand"')[:-1] + b"," + BROKEN_AGAIN + b"}"
        self.s.write_defaults(values)
        self.s.wait_log(proc, "BROKEN-2")

        second = self.new_group_with_tile(frame, 1)
        stored = self.stored_groups()
        self.assertIn(BROKEN.replace(b" : ", b":", 1), stored)
        self.assertIn(BROKEN_AGAIN, stored)
        groups = self.groups()
        self.assertEqual(groups[GROUP_ID]["name"], "By Hand")
        self.assertEqual(groups[first]["items"], [docs])
        self.assertEqual(groups[second]["items"], [music])
        self.assertEqual(self.s.log(proc).count("(BROKEN-1, BROKEN-2)"), 1, "said once")
        self.assertIsNone(proc.poll())

    def test_groups_that_are_not_json_are_left_alone_and_no_group_is_made(self):
        (docs,) = self.s.mkdirs("Documents")
        broken = b'{"' + GROUP_ID.encode() + b'": {"name": "Work", "items": ['
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False,
                               "keptFolders": [{"path": docs}, {"path": "group:" + GROUP_ID}],
                               "groups": broken})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        self.s.wait_log(proc, "cannot read the groups in its settings file")
        frame = self.s.settled(self.s.dock_window())
        x, y, w, _ = frame
        self.s.open_menu_at(x + w // 2, y + TILE_START + 37)
        self.s.xdotool("key", "Up", "Up", "Up", "Return")  # New Group With This
        self.s.wait_log(proc, "did not change the groups")
        self.s.screenshot("groups-refused-notice")
        self.assertEqual(self.stored_groups(), broken)
        self.assertEqual([f["path"] for f in self.s.defaults()["keptFolders"]],
                         [docs, "group:" + GROUP_ID])

"""Files dragged from another program onto the dock are kept, at the gap they were dropped
in; the dock's own item type from another program is not."""

import os
import re
import subprocess

from harness import SessionTestCase, wait_until


def unescaped(text):
    """A string as the dock reads it back: a character XML cannot hold is written as U+10FFFD
    and the plane-15 private character at its code."""
    return re.sub("\U0010FFFD(\U0010FFFD|[\U000F0000-\U000FFFFF])",
                  lambda m: m[1] if m[1] == "\U0010FFFD" else chr(ord(m[1]) - 0xF0000), text)


class DropTest(SessionTestCase):
    def kept(self):
        return [f["path"] for f in self.s.defaults().get("keptFolders", [])]

    def drag_to(self, source_point, target_point, dock, grows=True):
        """Presses on the drag source, moves over the dock in steps and releases there."""
        self.s.xdotool("mousemove", "--sync", *source_point)
        self.s.xdotool("mousedown", 1)
        try:
            x, y = source_point
            self.s.xdotool("mousemove", "--sync", x + 20, y + 20)
            tx, ty = target_point
            for i in range(1, 6):
                self.s.xdotool("mousemove", "--sync", x + (tx - x) * i // 5, y + (ty - y) * i // 5)
            if grows:
                height = self.s.geometry(dock)[3]
                # The gap opens: the dock grows by one tile.
                wait_until(lambda: self.s.geometry(dock)[3] > height, 5, what="the drop gap")
                self.s.xdotool("mousemove", "--sync", tx, ty + 1)
                self.s.screenshot("drop-gap-open")
        finally:
            self.s.xdotool("mouseup", 1)

    def test_dropped_files_are_kept_where_the_gap_was(self):
        docs, projects = self.s.mkdirs("Documents", "Projects")
        report = os.path.join(self.s.home, "report.pdf")
        open(report, "w").close()
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False,
                               "keptFolders": [{"path": docs}, {"path": projects}]})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        dock = self.s.dock_window()
        x, y, w, h = self.s.settled(dock)
        self.s.start_drag_source((300, 400, 120, 120), report)
        # The first half of the first tile (tiles start 42 points down, 74 long).
        self.drag_to((350, 450), (x + w // 2, y + 42 + 20), dock)
        wait_until(lambda: self.kept() == [report, docs, projects], 10,
                   what="the file kept before Documents")
        self.assertIn("bookmark", self.s.defaults()["keptFolders"][0])
        self.s.settled(dock)
        self.s.screenshot("drop-kept-first")

    def documents_and_file(self, name):
        """Starts the dock keeping Documents; makes a file of that name to drop."""
        (docs,) = self.s.mkdirs("Documents")
        dropped = os.path.join(self.s.home, name)
        open(dropped, "w").close()
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False,
                               "keptFolders": [{"path": docs}]})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        dock = self.s.dock_window()
        return docs, dropped, dock, self.s.settled(dock)

    def drop_after_documents(self, name):
        """Keeps Documents, then drops a new file of that name after its tile."""
        docs, dropped, dock, (x, y, w, h) = self.documents_and_file(name)
        self.s.start_drag_source((300, 400, 120, 120), dropped)
        # The second half of the only tile: after it.
        self.drag_to((350, 450), (x + w // 2, y + 42 + 60), dock)
        return docs, dropped

    def test_a_drop_anywhere_else_on_the_dock_appends(self):
        docs, notes = self.drop_after_documents("notes.txt")
        wait_until(lambda: self.kept() == [docs, notes], 10, what="the file kept after Documents")

    def test_the_docks_item_type_from_another_program_is_not_kept(self):
        docs, notes, dock, (x, y, w, h) = self.documents_and_file("notes.txt")
        item = "com.mervane.edgeshelf.item=group:other"
        # Alone it offers nothing: the drop is refused.
        source = self.s.start_drag_source((300, 400, 120, 120), "--data", item)
        self.drag_to((350, 450), (x + w // 2, y + 42 + 60), dock, grows=False)
        self.s.wait_log(source, "finished")
        self.assertIn("finished 0", self.s.log(source))
        self.assertEqual(self.kept(), [docs])
        # Beside a file, the file is what is kept.
        source = self.s.start_drag_source((300, 600, 120, 120), "--data", item, notes)
        self.drag_to((350, 650), (x + w // 2, y + 42 + 60), dock)
        wait_until(lambda: self.kept() == [docs, notes], 10, what="the file kept, not the group")

    def test_a_name_with_control_characters_keeps_the_settings_file_valid(self):
        docs, odd = self.drop_after_documents("bell\x07 escape\x1b\x01.txt")
        wait_until(lambda: len(self.kept()) == 2, 10, what="the dropped file kept")
        # Valid XML for any tool, and the name comes back byte for byte.
        lint = subprocess.run(["xmllint", "--noout", self.s.defaults_path],
                              capture_output=True, text=True)
        self.assertEqual(lint.returncode, 0, lint.stderr)
        self.assertEqual([unescaped(p) for p in self.kept()], [docs, odd])

"""The file menus of the dock's tiles and the browser's rows: Copy Path reaches the
clipboard, Keep in Dock keeps a row's file, Open on a deleted file changes nothing, Show in
Enclosing Folder asks the file manager on the bus, and Close has the window manager close the
file manager's window on the folder; a type no application opens offers every application,
and a folder with no file manager set up says so while the column stays."""

import json
import os
import select
import subprocess
from urllib.parse import quote

from harness import TEST_BIN_DIR, TILE_LEN, TILE_START, SessionTestCase, wait_until

FAKE = os.path.join(TEST_BIN_DIR, "fake_file_manager")


class FileMenusTest(SessionTestCase):
    def setUp(self):
        super().setUp()
        # A desktop of our own: the system's types and icons, one application for text files
        # that records what it was given.
        share = os.path.join(self.s.root, "share")
        os.makedirs(os.path.join(share, "applications"))
        for d in ("mime", "icons"):
            os.symlink(f"/usr/share/{d}", os.path.join(share, d))
        self.out = os.path.join(self.s.root, "opened")
        recorder = os.path.join(self.s.root, "record")
        with open(recorder, "w") as f:
            f.write(f"#!/bin/sh\nprintf '%s\\n' \"$@\" >> '{self.out}'\n")
        os.chmod(recorder, 0o755)
        with open(os.path.join(share, "applications", "recorder.desktop"), "w") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName=Recorder\nExec={recorder} %F\n"
                    "MimeType=text/plain;\n")
        with open(os.path.join(self.s.config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\ntext/plain=recorder.desktop\n")
        self.s.env["XDG_DATA_DIRS"] = share
        self.s.env["XDG_CONFIG_DIRS"] = os.path.join(self.s.root, "config-dirs")

    def launch_with(self, kept):
        self.proc, self.frame = self.s.launch_kept(kept)

    def tile_point(self, index):
        x, y, w, _ = self.frame
        return x + w // 2, y + TILE_START + TILE_LEN * index + 37

    def visible_menus(self):
        return set(self.s.run(["xdotool", "search", "--onlyvisible", "--classname",
                               "tenvo-dock"], check=False).stdout.split())

    def right_click(self, point):
        """Right-clicks at point (X coordinates); the menu's window."""
        before = self.visible_menus()
        self.s.xdotool("mousemove", "--sync", *point)
        self.s.xdotool("click", "3")
        window = wait_until(lambda: sorted(self.visible_menus() - before), 10,
                            what="the context menu")[0]
        self.s.settled(window)
        return window

    def choose(self, window, keys):
        """Picks an item of the open menu with the keyboard."""
        for k in keys:
            self.s.xdotool("key", k)
        self.s.xdotool("key", "Return")
        wait_until(lambda: window not in self.visible_menus(), 10, what="the menu to close")

    def first_row_menu(self, folder):
        """Keeps the folder alone, opens its column and the menu of its first row."""
        self.launch_with([folder])
        self.s.xdotool("mousemove", "--sync", *self.tile_point(0))
        self.s.xdotool("click", "1")
        column = wait_until(lambda: self.s.windows("^Tenvo Column: Docs$"), 10,
                            what="the column")[0]
        x, y, w, _ = self.s.settled(column)
        return self.right_click((x + w // 2, y + 40 + 13))

    def kept(self):
        return [f["path"] for f in self.s.defaults().get("keptFolders", [])]

    def defaults_bytes(self):
        with open(self.s.defaults_path, "rb") as f:
            return f.read()

    def make_file(self, name, text="hello\n"):
        path = os.path.join(self.s.home, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def test_the_menus_name_the_file_manager_set_up_for_folders(self):
        (docs,) = self.s.mkdirs("Documents")
        apps = os.path.join(self.s.env["XDG_DATA_DIRS"], "applications")
        with open(os.path.join(apps, "dolphin.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Dolphin\nExec=true %U\n"
                    "MimeType=inode/directory;\n")
        with open(os.path.join(self.s.config, "mimeapps.list"), "a") as f:
            f.write("inode/directory=dolphin.desktop\n")
        self.launch_with([docs])
        menu = self.right_click(self.tile_point(0))
        self.s.wait_log(self.proc, "file menu: Open in Dolphin | ")
        self.s.screenshot("file-menu-file-manager-name")
        self.s.xdotool("key", "Escape")
        wait_until(lambda: menu not in self.visible_menus(), 10, what="the menu to close")

    def test_copy_path_on_a_kept_file_tile_puts_the_path_on_the_clipboard(self):
        # No application opens PDF files here, so the menu has no Open With.
        path = self.make_file("notes and $(ideas).pdf", "%PDF-1.4\n")
        self.launch_with([path])
        menu = self.right_click(self.tile_point(0))
        self.s.screenshot("file-menu-tile")
        # From the end: Remove from Dock, Add Separator After, New Group With This, Tags, Share,
        # Copy Path (counting from the top would depend on Open With being there).
        self.choose(menu, ["Up"] * 6)
        clip = wait_until(lambda: self.s.run(["xclip", "-o", "-selection", "clipboard"],
                                             check=False).stdout, 10, what="the clipboard")
        self.assertEqual(clip, path)

    def test_keep_in_dock_from_a_browser_row_adds_the_tile(self):
        (docs,) = self.s.mkdirs("Docs")
        outside = os.path.join(docs, "outside.txt")
        open(outside, "w").close()
        menu = self.first_row_menu(docs)
        self.s.screenshot("file-menu-row")
        self.choose(menu, ["Up"])  # the last item: Keep in Dock
        wait_until(lambda: self.kept() == [docs, outside], 10, what="the file kept")
        # The dock shows it: the entries now hold the file.
        wait_until(lambda: any(outside in line for line in self.s.log(self.proc).splitlines()
                               if "entries:" in line), 10, what="the new tile")
        self.s.screenshot("file-menu-kept")

    def test_open_on_a_deleted_kept_file_changes_nothing(self):
        kept = self.make_file("kept.txt")
        gone = self.make_file("gone.txt")
        self.launch_with([kept, gone])
        # Open on a present file reaches its application: the way is there.
        self.choose(self.right_click(self.tile_point(0)), ["Down"])  # Open
        # The recorder may have made the file but not written it yet.
        wait_until(lambda: os.path.exists(self.out) and open(self.out).read(), 10,
                   what="the application to open it")
        with open(self.out) as f:
            self.assertEqual(f.read(), kept + "\n")

        os.remove(gone)
        self.s.wait_tags_discovered(self.proc)
        before = self.defaults_bytes()
        menu = self.right_click(self.tile_point(1))
        mx, my, mw, _ = self.s.geometry(menu)
        self.s.screenshot("file-menu-gone")
        self.s.xdotool("mousemove", "--sync", mx + mw // 2, my + 14)  # Open, disabled
        self.s.xdotool("click", "1")
        self.s.xdotool("key", "Escape")
        wait_until(lambda: menu not in self.visible_menus(), 10, what="the menu to close")
        # A tile click on it only beeps, too.
        self.s.xdotool("mousemove", "--sync", *self.tile_point(1))
        self.s.xdotool("click", "1")
        self.assertIsNone(self.proc.poll())
        with open(self.out) as f:
            self.assertEqual(f.read(), kept + "\n", "nothing else was opened")
        self.assertEqual(self.defaults_bytes(), before)
        self.assertEqual(self.kept(), [kept, gone])

    def test_show_in_enclosing_folder_asks_the_file_manager(self):
        state = os.path.join(self.s.root, "state.json")
        with open(state, "w") as f:
            json.dump({"mode": "normal", "windows": []}, f)
        fake = subprocess.Popen([FAKE, state], env=self.s.env, stdout=subprocess.PIPE,
                                text=True)
        self.s.procs.append(fake)
        ready, _, _ = select.select([fake.stdout], [], [], 10)
        self.assertTrue(ready and fake.stdout.readline().strip() == "ready")

        path = self.make_file("report 1 #2.pdf", "%PDF-1.4\n")
        self.launch_with([path])
        # Seven from the end, as above.
        self.choose(self.right_click(self.tile_point(0)), ["Up"] * 7)
        ready, _, _ = select.select([fake.stdout], [], [], 10)
        self.assertTrue(ready, "no call reached the file manager")
        self.assertEqual(fake.stdout.readline().strip(), "ShowItems file://" + quote(path))

    def test_close_asks_the_window_manager_to_close_the_folders_window(self):
        (docs,) = self.s.mkdirs("Docs")
        state = os.path.join(self.s.root, "state.json")
        with open(state, "w") as f:
            json.dump({"mode": "normal", "x11": True, "windows": [
                {"window": "/org/fake/window/1", "uris": ["file://" + quote(docs)]}]}, f)
        fake = subprocess.Popen([FAKE, state], env=self.s.env, stdout=subprocess.PIPE,
                                text=True)
        self.s.procs.append(fake)
        ready, _, _ = select.select([fake.stdout], [], [], 10)
        self.assertTrue(ready and fake.stdout.readline().strip() == "ready")
        # Mapped before the window manager runs, which then takes it over as it starts: a
        # window mapped while the manager is still starting may never be shown.
        window = wait_until(lambda: self.s.windows("^/org/fake/window/1$"), 10,
                            what="the file manager's window")
        self.s.start_window_manager()
        wait_until(lambda: self.s.windows("^/org/fake/window/1$"), 10,
                   what="the file manager's window, managed")
        self.launch_with([docs])
        self.s.wait_log(self.proc, f"entries: {docs} [open front]")
        menu = self.right_click(self.tile_point(0))
        self.s.screenshot("file-menu-open-folder")
        self.choose(menu, ["Down", "Down"])  # Open in <file manager>, Close
        wait_until(lambda: not self.s.windows("^/org/fake/window/1$"), 10,
                   what=f"the window {window} to close")

    def test_open_on_a_type_without_an_application_offers_every_application(self):
        path = os.path.join(self.s.home, "photos_2024.zip")
        with open(path, "wb") as f:
            f.write(b"PK\x05\x06" + bytes(18))
        self.launch_with([path])
        self.choose(self.right_click(self.tile_point(0)), ["Down"])  # Open
        dialog = wait_until(lambda: self.s.windows("^Open With$"), 10,
                            what="the list of applications")[0]
        # The one application of this desktop, though it is not one for archives.
        self.s.wait_log(self.proc, "open with: 1 applications for " + path)
        self.s.settled(dialog)
        self.s.screenshot("open-with-other-application")
        self.s.xdotool("windowfocus", "--sync", dialog)
        self.s.xdotool("key", "Return")  # Open, with the first application
        wait_until(lambda: os.path.exists(self.out) and open(self.out).read(), 10,
                   what="the chosen application to open it")
        with open(self.out) as f:
            self.assertEqual(f.read(), path + "\n")

    def test_open_in_the_file_manager_without_one_says_so_and_the_column_stays(self):
        (docs, _) = self.s.mkdirs("Docs", "Docs/Inner")
        menu = self.first_row_menu(docs)  # the first row: Inner
        self.choose(menu, ["Down"])  # Open in <file manager>
        wait_until(lambda: self.s.windows("^Tenvo Dock Message$"), 10, what="the message")
        self.s.screenshot("no-file-manager")
        self.assertTrue(self.s.windows("^Tenvo Column: Docs$"), "the column stays")

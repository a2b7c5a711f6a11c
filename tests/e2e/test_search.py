"""Typing in the dock's search field searches everything inside the kept folders."""

import os
import plistlib
import re
import shutil
import subprocess

from harness import SessionTestCase, wait_until

FIELD_MIDDLE_Y = 23  # the search field spans 12 to 34 points from the dock's top


class SearchTest(SessionTestCase):
    def make_tree(self):
        (work,) = self.s.mkdirs("Work")
        for i in range(2000):
            sub = os.path.join(work, f"batch {i // 100:02d}")
            os.makedirs(sub, exist_ok=True)
            open(os.path.join(sub, f"note-{i}.txt"), "w").close()
        os.makedirs(os.path.join(work, "Reports"))
        for name in ("Quarterly report.pdf", "report 2024.txt", "preparation.odt"):
            open(os.path.join(work, name), "w").close()
        return work

    def type_in_search_field(self, text, dock=None, delay=30):
        """Types into the field of the dock at `dock` (x, y, w), else of the settled dock."""
        x, y, w = dock or self.s.settled(self.s.dock_window())[:3]
        self.s.xdotool("mousemove", "--sync", x + w // 2, y + FIELD_MIDDLE_Y)
        self.s.xdotool("click", "1")
        self.s.xdotool("type", "--delay", delay, text)

    def search_lines(self, proc):
        return re.findall(r"tenvo-dock: search: (.*)", self.s.log(proc))

    def start_listed(self):
        """Starts the program keeping the tree; the tree and the process, once it is listed."""
        work = self.make_tree()
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False,
                               "keptFolders": [{"path": work}]})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        # The first listing comes two seconds after start.
        self.s.wait_log(proc, "index: 2025 items", 15)
        return work, proc

    def test_typing_a_word_finds_matches_inside_the_kept_folder(self):
        work, proc = self.start_listed()
        self.type_in_search_field("report")
        found = wait_until(lambda: [l for l in self.search_lines(proc)
                                    if l.startswith("report:")], 10, what="the search answer")
        # "Reports" and "report 2024.txt" begin with the word, and folders come first.
        self.assertEqual(found[-1], f"report: 3 matches, first {os.path.join(work, 'Reports')}")
        self.s.screenshot("search-typed")

        # The next start searches the cache file's list at once. The folder changes meanwhile,
        # so that only the cache still knows "Reports", and the crawl due 2 s after the start
        # is held until the answer came. Search used the list before the cache was written.
        self.s.wait_log(proc, "index: cache written", 60)
        proc.terminate()
        proc.wait(10)
        cache = os.path.join(self.s.home, ".cache", "com.mervane.edgeshelf", "search-list.txt")
        saved = os.path.join(self.s.root, "search-list.txt")
        shutil.copyfile(cache, saved)
        os.rename(os.path.join(work, "Reports"), os.path.join(work, "Archive"))
        os.remove(os.path.join(work, "preparation.odt"))
        for _ in range(3):
            shutil.copyfile(saved, cache)
            again = self.s.launch()
            self.s.wait_ready(again)
            self.s.wait_log(again, "index: 2025 items", 15)
            with self.s.held_thread(again, "index"):
                if "index: 2024 items" in self.s.log(again):
                    # A machine so slow that the crawl finished first: start once more.
                    again.terminate()
                    again.wait(10)
                    continue
                self.type_in_search_field("report")
                first = wait_until(lambda: [l for l in self.search_lines(again)
                                            if l.startswith("report:")], 10,
                                   what="the answer from the cache")[0]
                self.assertEqual(first, f"report: 3 matches, first {os.path.join(work, 'Reports')}")
                self.assertNotIn("index: 2024 items", self.s.log(again))
                self.search_window()
                self.s.screenshot("search-from-cache")
            break
        else:
            self.fail("the crawl finished before the cache could be searched, three times")
        # Let go, the crawl lists the folder as it is now and the answer follows it.
        self.s.wait_log(again, "index: 2024 items", 15)
        wait_until(lambda: f"report: 2 matches, first {os.path.join(work, 'report 2024.txt')}"
                   in self.search_lines(again), 10, what="the answer after the crawl")

    def test_tag_names_set_elsewhere_are_learned_and_unchanged_items_not_read_again(self):
        (work,) = self.s.mkdirs("Work")
        files = []
        for name in ("plan.odt", "budget.ods", "notes.txt"):
            files.append(os.path.join(work, name))
            open(files[-1], "w").close()

        def tag(path, name):
            os.setxattr(path, "user.com.apple.metadata:_kMDItemUserTags",
                        plistlib.dumps([f"{name}\n4"], fmt=plistlib.FMT_BINARY))

        def discovery(expected):
            proc = self.s.launch()
            self.s.wait_ready(proc)
            self.s.wait_log(proc, "tag discovery:", 60)
            line = re.search(r"tag discovery: .*", self.s.log(proc)).group(0)
            self.assertEqual(line, f"tag discovery: {expected}")
            return proc

        tag(files[0], "Client")
        self.s.write_defaults({"didFirstLaunch": True, "keptFolders": [{"path": work}]})
        # The first start reads every listed item: the folder and its three files.
        proc = discovery("4 items read, 1 tags found")
        wait_until(lambda: "Client" in self.s.defaults().get("knownTags", {})
                   and work in self.s.defaults().get("tagDiscovery", {}), 10,
                   what="the learned tag and the date of the pass saved")
        proc.terminate()
        proc.wait(10)
        # Nothing changed since: nothing is read, and the learned tag stays.
        proc = discovery("0 items read, 0 tags found")
        self.assertEqual(self.s.defaults()["knownTags"], {"Client": 4})
        proc.terminate()
        proc.wait(10)
        # A tag set elsewhere changes its file's change time: that file alone is read.
        tag(files[1], "Audit")
        proc = discovery("1 items read, 1 tags found")
        wait_until(lambda: "Audit" in self.s.defaults().get("knownTags", {}), 10,
                   what="the new tag saved")

    def search_window(self):
        window = wait_until(lambda: self.s.windows("^Tenvo Search$"), 10,
                            what="the search column")[0]
        return self.s.settled(window)

    def column_lines(self, proc):
        return re.findall(r"tenvo-dock: search column: (.*)", self.s.log(proc))

    def test_under_a_window_manager_a_click_in_the_field_takes_the_keyboard(self):
        # Another program has the keyboard; the dock never takes it by itself.
        self.s.start_window_manager()
        self.s.procs.append(subprocess.Popen(["xmessage", "-geometry", "+100+100", "elsewhere"],
                                             env=self.s.env, stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL))
        other = wait_until(lambda: self.s.windows("^xmessage$"), 10, what="the other window")[0]
        work, proc = self.start_listed()
        active = self.s.run(["xdotool", "getactivewindow"], check=False).stdout.strip()
        self.assertEqual(active, other)
        self.type_in_search_field("report")
        wait_until(lambda: f"report: 3 matches, first {os.path.join(work, 'Reports')}"
                   in self.search_lines(proc), 10, what="the answer to what was typed")

    def test_the_results_show_in_a_column_beside_the_dock(self):
        _, proc = self.start_listed()
        self.type_in_search_field("report")
        x, y, w, h = self.search_window()
        dx, dy, dw, _ = self.s.settled(self.s.dock_window())
        # 300 wide, 8 points left of the dock on the right edge, three 38-point rows.
        self.assertEqual((w, h), (300, 3 * 38 + 72))
        self.assertEqual(x + w, dx - 8)
        wait_until(lambda: "“report”: 3 matches; first Reports (Work)" in self.column_lines(proc),
                   10, what="the column's status and first row")
        self.s.screenshot("search-column")

        # Down moves from the search field into the list; Return opens the folder result.
        self.s.xdotool("key", "Down")
        self.s.xdotool("key", "Return")
        child = wait_until(lambda: self.s.windows("^Tenvo Column: Reports$"), 10,
                           what="the Reports column")[0]
        cx, _, cw, _ = self.s.settled(child)
        self.assertEqual(cw, 300)
        self.assertEqual(cx + cw, x - 2)
        self.s.screenshot("search-column-child")

        # After a restart the same results come at once: the list is read from the cache
        # file before any crawl (checked by the test above).
        proc.terminate()
        proc.wait(10)
        again = self.s.launch()
        self.s.wait_ready(again)
        self.type_in_search_field("report", dock=(dx, dy, dw), delay=5)
        self.search_window()
        first = wait_until(lambda: [l for l in self.column_lines(again)
                                    if l.startswith("“report”")], 10,
                           what="the results after the restart")[0]
        self.assertRegex(first, r"^“report”: 3 matches( · updating…)?; first Reports \(Work\)$")

"""Typing in the dock's search field searches everything inside the kept folders."""

import os
import re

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

    def type_in_search_field(self, text):
        x, y, w, _ = self.s.settled(self.s.dock_window())
        self.s.xdotool("mousemove", "--sync", x + w // 2, y + FIELD_MIDDLE_Y)
        self.s.xdotool("click", "1")
        self.s.xdotool("type", "--delay", "30", text)

    def search_lines(self, proc):
        return re.findall(r"tenvo-dock: search: (.*)", self.s.log(proc))

    def test_typing_a_word_finds_matches_inside_the_kept_folder(self):
        work = self.make_tree()
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False,
                               "keptFolders": [{"path": work}]})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        # The first listing comes two seconds after start.
        self.s.wait_log(proc, "index: 2025 items", 15)
        self.type_in_search_field("report")
        found = wait_until(lambda: [l for l in self.search_lines(proc)
                                    if l.startswith("report:")], 10, what="the search answer")
        # "Reports" and "report 2024.txt" begin with the word, and folders come first.
        self.assertEqual(found[-1], f"report: 3 matches, first {os.path.join(work, 'Reports')}")
        self.s.screenshot("search-typed")

        # The next start has the cache file's list before any crawl: a file removed meanwhile
        # is still in it, until the crawl two seconds later.
        proc.terminate()
        proc.wait(10)
        cache = os.path.join(self.s.home, ".cache", "com.mervane.edgeshelf", "search-list.txt")
        self.assertTrue(os.path.exists(cache))
        os.remove(os.path.join(work, "preparation.odt"))
        again = self.s.launch()
        self.s.wait_ready(again)
        self.s.wait_log(again, "index: 2024 items", 15)
        log = self.s.log(again)
        self.assertLess(log.index("index: 2025 items"), log.index("index: 2024 items"))

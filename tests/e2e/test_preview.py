"""Previews: a file row opens the preview panel beside its column with the file drawn, the
arrow keys turn its pages, several selected files become a grid, and the full-screen viewer
pages through the folder."""

import os
import shutil
import subprocess

from harness import BIN, SCREEN_A, SCREEN_B, SessionTestCase, wait_until

ROW_TOP = 40  # a column's first row, from the panel's top
ROW_H = 26


def write_pdf(path, pages):
    """A PDF of `pages` 300 x 400 pages; page n has a black bar at a height of its own, so
    pages look different from each other."""
    objects = ["<< /Type /Catalog /Pages 2 0 R >>"]
    kids = " ".join(f"{3 + 2 * i} 0 R" for i in range(pages))
    objects.append(f"<< /Type /Pages /Kids [{kids}] /Count {pages} >>")
    for i in range(pages):
        objects.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] "
                       f"/Contents {4 + 2 * i} 0 R >>")
        stream = f"0 0 0 rg 20 {300 - 100 * i} 260 80 re f".encode()
        objects.append(f"<< /Length {len(stream)} >>\nstream\n{stream.decode()}\nendstream")
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for n, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += f"{n} 0 obj\n{body}\nendobj\n".encode()
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
    for o in offsets:
        out += f"{o:010d} 00000 n \n".encode()
    out += (f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n"
            "%%EOF\n").encode()
    with open(path, "wb") as f:
        f.write(out)


def maps_poppler(proc):
    with open(f"/proc/{proc.pid}/maps") as f:
        return "libpoppler" in f.read()


class KeptFileTest(SessionTestCase):
    def click_kept_tile(self, frame):
        x, y, w, _ = frame
        self.s.xdotool("mousemove", "--sync", x + w // 2, y + 42 + 37)
        self.s.xdotool("click", "1")
        window = wait_until(lambda: self.s.windows("^Tenvo Preview$"), 10, what="the preview")[0]
        return self.s.settled(window)

    def test_a_kept_file_tile_shows_its_preview_beside_the_dock(self):
        (docs,) = self.s.mkdirs("Docs")
        pdf = os.path.join(docs, "kept.pdf")
        write_pdf(pdf, 2)
        proc, frame = self.s.launch_kept([pdf])
        self.assertFalse(maps_poppler(proc), "the PDF library is loaded with the first PDF")
        px, _, pw, _ = self.click_kept_tile(frame)
        self.assertLessEqual(px + pw, frame[0], "beside the dock, on its screen side")
        self.s.wait_log(proc, "picture: kept.pdf page 1 of 2")
        self.assertTrue(maps_poppler(proc))
        self.s.screenshot("preview-kept-file")

    def test_without_the_pdf_module_a_pdf_shows_its_name_and_info_and_the_log_says_why(self):
        (docs, bin_dir) = self.s.mkdirs("Docs", "bin")
        pdf = os.path.join(docs, "kept.pdf")
        write_pdf(pdf, 2)
        # The program alone, away from its module (a copy: a link would lead back to it).
        program = os.path.join(bin_dir, "tenvo-dock")
        shutil.copy(BIN, program)
        self.s.write_defaults({"didFirstLaunch": True, "autoHide": False,
                               "keptFolders": [{"path": pdf}]})
        proc = self.s.launch(program=program)
        self.s.wait_ready(proc)
        self.click_kept_tile(self.s.settled(self.s.dock_window()))
        self.s.wait_log(proc, "PDFs get no preview, the PDF module is missing")
        self.s.wait_log(proc, "preview: " + pdf)
        self.s.screenshot("preview-without-pdf-module")
        self.assertIsNone(proc.poll(), "still running")
        self.assertNotIn("picture: kept.pdf", self.s.log(proc))


class PreviewTest(SessionTestCase):
    def setUp(self):
        super().setUp()
        (self.docs,) = self.s.mkdirs("Docs")
        write_pdf(os.path.join(self.docs, "a report.pdf"), 3)
        with open(os.path.join(self.docs, "b notes.txt"), "w") as f:
            f.write("Notes\n" * 40)
        write_pdf(os.path.join(self.docs, "c other.pdf"), 1)
        self.proc, self.frame = self.s.launch_kept([self.docs])
        x, y, w, _ = self.frame
        self.s.xdotool("mousemove", "--sync", x + w // 2, y + 42 + 37)
        self.s.xdotool("click", "1")
        window = wait_until(lambda: self.s.windows("^Tenvo Column: Docs$"), 10,
                            what="the column")[0]
        self.column = self.s.settled(window)

    def click_row(self, row, button="1", modifier=None):
        x, y, w, _ = self.column
        self.s.xdotool("mousemove", "--sync", x + w // 2, y + ROW_TOP + ROW_H * row + ROW_H // 2)
        if modifier:
            self.s.xdotool("keydown", modifier)
        self.s.xdotool("click", button)
        if modifier:
            self.s.xdotool("keyup", modifier)

    def trace(self, text, timeout=10):
        self.s.wait_log(self.proc, text, timeout)

    def crop_stats(self, shot, rect):
        """The grey standard deviation of a part of a screenshot, and the part's pixels."""
        x, y, w, h = rect
        crop = f"{w}x{h}+{x}+{y}"
        dev = subprocess.run(["convert", shot, "-crop", crop, "+repage", "-colorspace", "gray",
                              "-format", "%[fx:standard_deviation]", "info:"],
                             capture_output=True, text=True, check=True).stdout
        pixels = subprocess.run(["convert", shot, "-crop", crop, "+repage", "-colorspace", "gray",
                                 "-depth", "8", "gray:-"], capture_output=True, check=True).stdout
        return float(dev), pixels

    def test_a_pdf_row_opens_the_preview_beside_the_column_and_right_turns_the_page(self):
        self.click_row(0)
        window = wait_until(lambda: self.s.windows("^Tenvo Preview$"), 10, what="the preview")[0]
        px, py, pw, ph = self.s.settled(window)
        cx, cy, _, _ = self.column
        # The dock is on the right edge: the preview goes on the column's left, tops aligned.
        self.assertEqual((pw, ph), (540, 470))
        self.assertEqual(px + pw, cx - 8)
        self.assertEqual(py, cy)
        self.trace("picture: a report.pdf page 1 of 3")
        content = (px + 12, py + 60, pw - 24, ph - 110)
        shot = self.s.screenshot("preview-pdf-page-1")
        dev1, page1 = self.crop_stats(shot, content)
        self.assertGreater(dev1, 0.05, "the page is drawn, not blank")

        self.s.xdotool("key", "Right")
        self.trace("picture: a report.pdf page 2 of 3")
        shot = self.s.screenshot("preview-pdf-page-2")
        dev2, page2 = self.crop_stats(shot, content)
        self.assertGreater(dev2, 0.05)
        self.assertNotEqual(page1, page2, "the second page looks different")

    def test_three_selected_files_show_the_grid(self):
        self.click_row(0)
        wait_until(lambda: self.s.windows("^Tenvo Preview$"), 10, what="the preview")
        self.click_row(1, modifier="ctrl")
        self.click_row(2, modifier="ctrl")
        self.trace("preview grid: 3 files")
        window = self.s.windows("^Tenvo Preview$")[0]
        px, py, pw, ph = self.s.settled(window)
        shot = self.s.screenshot("preview-grid")
        dev, _ = self.crop_stats(shot, (px + 12, py + 60, pw - 24, 150))
        self.assertGreater(dev, 0.05, "the cells are drawn")

    def test_the_viewer_opens_full_screen_and_right_goes_to_the_next_file(self):
        def shown():
            return set(self.s.run(["xdotool", "search", "--onlyvisible", "--classname",
                                   "tenvo-dock"], check=False).stdout.split())
        before = shown()
        self.click_row(0, button="3")
        # The row's menu ends Quick Look (full screen), Show in Enclosing Folder, Copy Path,
        # Share, Tags, Keep in Dock; Open With is there only where an application opens PDFs.
        menu = wait_until(lambda: sorted(shown() - before), 10, what="the row's menu")[0]
        self.s.settled(menu)
        self.s.screenshot("preview-row-menu")
        self.s.xdotool("key", *["Up"] * 6, "Return")
        window = wait_until(lambda: self.s.windows("^Tenvo Quick Look$"), 10,
                            what="the viewer")[0]
        self.trace("viewer: a report.pdf (1 of 3)")
        geometry = self.s.settled(window)
        # The pointer is on the dock's screen.
        px = self.column[0]
        screen = SCREEN_A if px < SCREEN_A[0] + SCREEN_A[2] else SCREEN_B
        self.assertEqual(geometry, screen)
        self.trace("picture: a report.pdf page 1 of 3")
        shot = self.s.screenshot("viewer-first")
        x, y, w, h = geometry
        dev, _ = self.crop_stats(shot, (x + 40, y + 60, w - 80, h - 100))
        self.assertGreater(dev, 0.02)
        # Under load the keyboard can reach the viewer a moment after its picture.
        wait_until(lambda: self.s.run(["xdotool", "getwindowfocus"],
                                      check=False).stdout.strip() == window,
                   10, what="the viewer to take the keyboard")
        self.s.xdotool("key", "Right")
        self.trace("viewer: b notes.txt (2 of 3)")
        self.s.screenshot("viewer-second")
        self.s.xdotool("key", "Escape")
        wait_until(lambda: not self.s.windows("^Tenvo Quick Look$"), 10, what="the viewer to close")

"""The tray icon in a system tray on a light and a dark panel, as on a plain window manager;
the icon comes into a tray that starts after the dock, and into the next one."""

import subprocess

from harness import SessionTestCase, wait_until


def contrast(a, b):
    """The contrast ratio of two RGB colours (1 to 21)."""
    def lum(c):
        def lin(v):
            v /= 255
            return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
        return 0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2])
    la, lb = lum(a), lum(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


class TrayTest(SessionTestCase):
    def start_tray(self, tint):
        tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype",
                                 "request", "--height", "32", "--tint", tint, "--transparent",
                                 "true", "--alpha", "0"],
                                env=self.s.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.s.procs.append(tray)
        search = ["xdotool", "search", "--onlyvisible", "--pid", str(tray.pid)]
        window = wait_until(lambda: self.s.run(search, check=False).stdout.split(), 10,
                            what="the tray")[0]
        return tray, window

    def tray_pixels(self, window):
        """The tray's pixels on screen, as (r, g, b)."""
        x, y, w, h = self.s.geometry(window)
        r = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "-depth",
                            "8", "rgb:-"], env=self.s.env, capture_output=True, check=True)
        data = r.stdout
        return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]

    def icon_pixels(self, window, background):
        """The tray's pixels that stand out from its background, once there are enough."""
        pixels = self.tray_pixels(window)
        x, y, w, h = self.s.geometry(window)
        standing = [(i % w, p) for i, p in enumerate(pixels) if contrast(p, background) >= 3]
        return standing if len(standing) >= 40 else None

    def test_the_tray_icon_comes_into_trays_started_after_the_dock_drawn_on_its_edge(self):
        self.s.write_defaults({"didFirstLaunch": True, "edge": "left"})
        proc = self.s.launch()
        self.s.wait_ready(proc)
        background = (0xee, 0xee, 0xee)
        for round_ in ("first tray", "next tray"):
            with self.subTest(round_):
                tray, window = self.start_tray("0xeeeeee")
                standing = wait_until(lambda: self.icon_pixels(window, background), 20,
                                      what=f"the tray icon in the {round_}")
                self.s.screenshot(f"tray-after-dock-{round_.replace(' ', '-')}")
                # The dock's bar on the left of the window drawn in the icon: the dark
                # pixels lean left.
                dark = [x for x, p in standing if max(p) < 90]
                xs = [x for x, _ in standing]
                self.assertLess(sum(dark) / len(dark), (min(xs) + max(xs)) / 2)
                tray.terminate()
                tray.wait(15)
        self.assertIsNone(proc.poll())

    def test_the_tray_icon_stands_out_on_a_light_and_a_dark_panel(self):
        self.s.write_defaults({"didFirstLaunch": True})
        for name, tint, background in (("light", "0xeeeeee", (0xee, 0xee, 0xee)),
                                       ("dark", "0x222222", (0x22, 0x22, 0x22))):
            with self.subTest(name):
                tray, window = self.start_tray(tint)
                proc = self.s.launch()
                self.s.wait_ready(proc)

                def icon_pixels():
                    pixels = self.tray_pixels(window)
                    standing = [p for p in pixels if contrast(p, background) >= 3]
                    return standing if len(standing) >= 40 else None

                wait_until(icon_pixels, 10, what=f"the tray icon to stand out on a {name} panel")
                self.s.screenshot(f"tray-{name}")
                for p in (proc, tray):
                    p.terminate()
                    p.wait(15)

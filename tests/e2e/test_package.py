"""The Debian package: built by CPack, free of lintian errors, installed with apt-get on this
machine, started, and purged without a trace. Needs root (it installs system-wide)."""

import glob
import os
import shutil
import subprocess
import unittest

from harness import SessionTestCase

BUILD_DIR = os.environ.get("TENVO_BUILD_DIR", "")
PROGRAM = "/usr/bin/tenvo-dock"


def run(args, **kwargs):
    r = subprocess.run(args, capture_output=True, text=True, **kwargs)
    if r.returncode != 0:
        raise AssertionError(f"{' '.join(args)} failed:\n{r.stdout}{r.stderr}")
    return r.stdout


class PackageTest(SessionTestCase):
    def setUp(self):
        if not BUILD_DIR:
            raise unittest.SkipTest("TENVO_BUILD_DIR does not name the build")
        if os.geteuid() != 0 or not shutil.which("apt-get"):
            raise unittest.SkipTest("installing the package needs root and apt-get")
        if subprocess.run(["dpkg-query", "-W", "tenvo-dock"], capture_output=True).returncode == 0:
            raise unittest.SkipTest("tenvo-dock is installed already; not replacing it")
        super().setUp()

    def test_the_package_installs_starts_and_purges(self):
        for old in glob.glob(os.path.join(BUILD_DIR, "tenvo-dock_*.deb")):
            os.remove(old)
        run(["cpack", "-G", "DEB"], cwd=BUILD_DIR)
        arch = run(["dpkg", "--print-architecture"]).strip()
        debs = glob.glob(os.path.join(BUILD_DIR, f"tenvo-dock_*_{arch}.deb"))
        self.assertEqual(len(debs), 1, debs)
        deb = debs[0]
        version = run(["dpkg-deb", "-f", deb, "Version"]).strip()
        self.assertEqual(os.path.basename(deb), f"tenvo-dock_{version}_{arch}.deb")
        fields = run(["dpkg-deb", "-f", deb, "Maintainer", "Depends"])
        self.assertIn("libqt6widgets6", fields, "dependencies computed from the binary")
        run(["lintian", "--fail-on", "error", deb])

        self.addCleanup(subprocess.run, ["apt-get", "purge", "-y", "-qq", "tenvo-dock"],
                        capture_output=True)
        run(["apt-get", "install", "-y", "-qq", "--no-install-recommends",
             os.path.abspath(deb)], env={**os.environ, "DEBIAN_FRONTEND": "noninteractive"})
        files = [f for f in run(["dpkg", "-L", "tenvo-dock"]).splitlines() if os.path.isfile(f)]
        self.assertIn(PROGRAM, files)
        self.assertTrue(any(f.endswith("/tenvo-dock/tenvo-pdf.so") for f in files),
                        "the PDF module comes with the program")
        self.assertEqual(run([PROGRAM, "--version"]), f"tenvo-dock {version}\n")

        self.s.write_defaults({"didFirstLaunch": True})
        proc = self.s.launch(program=PROGRAM)
        self.s.wait_ready(proc)
        self.assertEqual(self.s.command("list", program=PROGRAM).returncode, 0)
        proc.terminate()
        proc.wait(15)

        run(["apt-get", "purge", "-y", "-qq", "tenvo-dock"],
            env={**os.environ, "DEBIAN_FRONTEND": "noninteractive"})
        self.assertEqual([f for f in files if os.path.lexists(f)], [])

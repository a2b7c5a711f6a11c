#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the program and its tests need and
# the machine does not have yet. Safe to run again: it only installs what is missing.
# `deps.sh program` checks only what building and running the program needs, `deps.sh
# package` that and what making its Debian package needs, `deps.sh bench` the benchmarks'
# library and the peers they are measured against.
set -euo pipefail

program=(
  # build
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6dbus6 libqt6svg6
  libglib2.0-dev libpoppler-qt6-dev
  libx11-dev libxcb1-dev libxi-dev libxfixes-dev libxext-dev libxtst-dev libicu-dev
  # the native Wayland backend: Qt's private platform headers, wayland-scanner and the
  # protocol files its glue is made from, Qt's Wayland platform
  qt6-base-private-dev libwayland-dev wayland-protocols librust-wayland-protocols-dev qt6-wayland
  # run time
  shared-mime-info adwaita-icon-theme hicolor-icon-theme fonts-dejavu-core desktop-file-utils
)
package=("${program[@]}" dpkg-dev file)
# The peers the benchmarks run beside ours (docs/performance.md): the preview's, and the
# tools users pick to find files by name (plocate's updatedb and query, fd).
bench=(libbenchmark-dev poppler-utils libjpeg-turbo-progs imagemagick plocate fd-find)
everything=(
  "${package[@]}"
  clang-format libgtest-dev libgmock-dev
  # end-to-end tests
  xvfb xdotool x11-xkb-utils x11-xserver-utils x11-utils dbus dbus-x11 imagemagick python3 xclip
  # the assistive technology bus and a client of it (the system's python3 reads it)
  at-spi2-core python3-gi gir1.2-atspi-2.0
  # the same on Wayland: headless compositors with XWayland, a native window, screenshots, a
  # keyboard
  sway mutter xwayland foot grim wtype
  # KWin, and the protocol file of its fake input that drives its pointer (about 30 MB to
  # download on Debian 12, 130 packages)
  kwin-wayland plasma-wayland-protocols
  # the checks of the installed files and of the package
  lintian appstream man-db
  libxml2-utils
  "${bench[@]}"
  # a window manager and a system tray, to try the program as a user would
  openbox trayer
)
case "${1:-}" in
  program) packages=("${program[@]}") ;;
  package) packages=("${package[@]}") ;;
  bench) packages=("${bench[@]}") ;;
  *) packages=("${everything[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Only root can install them: run this script as root, or: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Kelvane need.
# Asks apt only when something is missing.
set -euo pipefail
packages=(
  cmake ninja-build clang libclang-rt-14-dev git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgl-dev libx11-dev qt6-tools-dev qt6-l10n-tools
  qt6-charts-dev libqt6opengl6-dev  # Qt Charts' CMake files need the OpenGL ones, which it does not bring
  libgtest-dev libgmock-dev
  xvfb xauth trayer x11-utils xdotool dbus-x11 dbus-daemon xdg-utils shared-mime-info desktop-file-utils libglib2.0-bin
  weston qt6-wayland
  dpkg-dev appstream man-db groff-base file lintian
  findutils coreutils python3 fd-find trash-cli locales systemd
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
# The texts of a run are also tested under a locale that writes a decimal comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

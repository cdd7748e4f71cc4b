#!/usr/bin/env bash
# Installs every Debian package the project needs (only what is missing) and builds it.
# Usage: scripts/setup.sh [--no-build] [build-dir [cmake options...]]
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-httpserver-dev qt6-websockets-dev qt6-svg-dev qt6-5compat-dev qt6-multimedia-dev qt6-pdf-dev
  qcoro-qt6-dev libboost-json1.81-dev libsodium-dev libbenchmark-dev libpcre2-dev
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-dialogs qml6-module-qt-labs-animation qml6-module-qtquick-pdf
  qml6-module-qt5compat-graphicaleffects qml6-module-qtmultimedia qml6-module-qttest
  qml6-module-qtquick-shapes qml6-module-qt-labs-folderlistmodel
  qt6-qpa-plugins qt6-wayland libqt6svg6 fonts-dejavu-core fonts-noto-core fonts-noto-mono fonts-noto-color-emoji
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  xvfb xauth imagemagick ffmpeg ghostscript dbus librsvg2-bin desktop-file-utils
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[[ "${1:-}" == "--no-build" ]] && exit 0

BUILD_DIR="${1:-build}"
shift || true
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Paths inside the checkout are hashed relative to it, so a clone in another folder reuses the cache;
# the sloppiness lets ccache cache the sources compiled against the tests' precompiled header.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S "$ROOT" -B "$ROOT/$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" "$@"
cmake --build "$ROOT/$BUILD_DIR" -j "$(nproc)"

#!/usr/bin/env bash
# Installs every Debian package the build, the app and the tests need. Idempotent: does nothing
# when all of them are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-qpa-plugins
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtqml qml6-module-qtqml-workerscript
  qml6-module-qt5compat-graphicaleffects qml6-module-qttest qml6-module-qtquick-shapes
  qml6-module-qtquick-dialogs qml6-module-qt-labs-qmlmodels libqt6svg6
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0 fonts-dejavu-core
  libcurl4-openssl-dev libssl-dev openssl ca-certificates libarchive-dev libicu-dev
  libplist-dev libplist-utils nlohmann-json3-dev libpugixml-dev libspdlog-dev libfmt-dev
  libsystemd-dev libxcb1-dev libxcb-keysyms1-dev zlib1g-dev libacl1-dev
  libxcb-xtest0-dev libxkbcommon-x11-dev xkb-data
  libxcb-res0-dev jq
  googletest libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth x11-utils x11-apps imagemagick xdotool dbus dbus-x11 dunst libnotify-bin trayer openbox
  at-spi2-core libglib2.0-bin desktop-file-utils dbus-bin systemd
  7zip xorriso libarchive-tools curl clang libclang-rt-14-dev mold
  libfuse3-dev fuse3
)

# One query for all of them: one per package takes seconds on a busy machine, at every start.
declare -A installed=()
while read -r name status; do
  if [ "$status" = "installed" ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

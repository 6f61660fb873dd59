#!/usr/bin/env bash
# Installs every Debian package that building, running, testing and benchmarking need.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev qt6-qpa-plugins
  qtkeychain-qt6-dev libpugixml-dev libssl-dev libxcb1-dev
  # the English translation: lupdate and lrelease (scripts/update-translations.sh, the build)
  qt6-l10n-tools
  # the bar on a Wayland compositor's layer shell: the client and cursor libraries and wayland-scanner
  libwayland-dev libwayland-bin wayland-protocols
  # finding a web page's feeds: the HTML5 parser
  libgumbo-dev
  # running: Qt's own dialogs (fonts, colours, files) in German on a German desktop
  qt6-translations-l10n
  # running: the desktop's "open" when no browser is registered
  xdg-utils
  # the Debian package (scripts/package.sh) and its checks
  dpkg-dev appstream lintian
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  python3 tinyproxy procps
  gnome-keyring libsecret-1-0 dbus-daemon dbus-bin
  # a Wayland session beside the X server: a headless compositor and Qt's Wayland plugin
  weston qt6-wayland
  # a wlroots compositor with the layer shell, XWayland and its screenshot tool (scripts/with-sway.sh);
  # the keymap of the tests' virtual keyboard
  sway xwayland grim libxkbcommon-dev
  # a second wlroots compositor with the layer shell: Phosh's phoc (scripts/with-phoc.sh)
  phoc
  # with-sway.sh lets the session's user pass through the folders of a clone only root may enter
  acl
  xvfb openbox xdotool x11-utils x11-xserver-utils wmctrl xterm xclip imagemagick desktop-file-utils
  fonts-liberation fonts-dejavu-core
  pulseaudio pulseaudio-utils
  # comparison baselines for the benchmarks
  python3-feedparser tickr
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

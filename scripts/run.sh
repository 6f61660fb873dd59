#!/usr/bin/env bash
# run.sh [--demo]
# Builds the program (Release) and shows the ticker.
# - With a display ($DISPLAY set): starts the ticker there and keeps it running, on your own
#   settings, or with --demo on the bundled demo feeds (your own settings stay untouched).
# - Without a display: starts a virtual one (Xvfb + openbox), runs the ticker on the demo feeds,
#   waits until the headlines scroll, writes a picture of the bar to build/demo.png and ends.
set -euo pipefail
cd "$(dirname "$0")/.."

demo=0
case "${1:-}" in
  --demo) demo=1 ;;
  "") ;;
  *) echo "usage: scripts/run.sh [--demo]" >&2; exit 2 ;;
esac

scripts/deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTRANDLINE_TESTS=OFF -DSTRANDLINE_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

program="$PWD/$build/bin/strandline"
if [ ! -x "$program" ]; then
  echo "run: the build made no $program" >&2
  exit 1
fi

# The demo profile: the settings name the demo feeds; data, cache and the single-instance lock
# live beside them, so the demo neither sees nor disturbs a ticker of your own.
use_demo_profile() {
  local profile="$PWD/build/demo-profile"
  rm -rf "$profile"
  mkdir -p "$profile/data" "$profile/cache" "$profile/runtime"
  chmod 700 "$profile/runtime"
  scripts/demo-profile.sh "$profile/config"
  export XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" \
         XDG_CACHE_HOME="$profile/cache" XDG_RUNTIME_DIR="$profile/runtime"
}

if [ -n "${DISPLAY:-}" ]; then
  if [ "$demo" -eq 1 ]; then use_demo_profile; fi
  exec "$program"
fi

use_demo_profile
scripts/with-display.sh --screen 1280x720x24 -- scripts/demo-screenshot.sh "$program" "$PWD/build/demo.png"

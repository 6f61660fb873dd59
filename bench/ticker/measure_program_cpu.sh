#!/usr/bin/env bash
# measure_program_cpu.sh LABEL: runs inside scripts/with-display.sh or scripts/with-sway.sh (see
# bench/ticker_cpu_sway.sh) and measures the program there: the share of one core used by the
# program and by the display server (Xvfb; under sway the compositor and XWayland together), and
# the speed of its text. Prints "LABEL program% server% pixels-per-second".
# The profile is made here, by the user the session runs as (under sway an unprivileged one),
# from STRANDLINE_BENCH_INI (the settings file's text).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
label="$1"
seconds="$STRANDLINE_BENCH_SECONDS"
warmup="$STRANDLINE_BENCH_WARMUP"
hz=$(getconf CLK_TCK)

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
mkdir -p "$profile/home" "$profile/config/Oberlinn/Strandline" "$profile/data" "$profile/cache" "$profile/runtime"
chmod 700 "$profile/runtime"
printf '%s\n' "$STRANDLINE_BENCH_INI" >"$profile/config/Oberlinn/Strandline/2.0.ini"

# The display server's processes: under sway the one whose socket SWAYSOCK names
# (sway-ipc.UID.PID.sock) and its XWayland; otherwise the Xvfb of scripts/with-display.sh.
if [ -n "${SWAYSOCK:-}" ]; then
  sway_pid=$(basename "$SWAYSOCK" | awk -F. '{ print $3 }')
  servers="$sway_pid $(pgrep -P "$sway_pid" -x Xwayland || true)"
else
  servers=$(pgrep -P "$PPID" -x Xvfb | head -n1)
fi

cpu_ticks() {
  local sum=0 pid
  for pid in "$@"; do
    sum=$((sum + $(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat")))
  done
  echo "$sum"
}

# The program's runtime folder is its own (its single-instance lock); the compositor's socket is
# then named by its full path.
[ -n "${WAYLAND_DISPLAY:-}" ] && export WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
env HOME="$profile/home" XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" \
    XDG_CACHE_HOME="$profile/cache" XDG_RUNTIME_DIR="$profile/runtime" \
    "$STRANDLINE_BENCH_PROGRAM" >"$profile/program.log" 2>&1 &
pid=$!
sleep "$warmup"
if ! kill -0 "$pid" 2>/dev/null; then
  echo "$label: the program exited early:" >&2; cat "$profile/program.log" >&2; exit 1
fi
# shellcheck disable=SC2086
p0=$(cpu_ticks "$pid"); s0=$(cpu_ticks $servers)
sleep "$seconds"
# shellcheck disable=SC2086
p1=$(cpu_ticks "$pid"); s1=$(cpu_ticks $servers)
if [ -n "${SWAYSOCK:-}" ]; then
  speed=$(env -u DISPLAY python3 "$here/scroll_speed.py" 1920x50+0+0 4) || speed=-
else
  speed=$(python3 "$here/scroll_speed.py" 1920x50+0+0 4) || speed=-
fi
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
awk -v n="$label" -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v hz="$hz" -v t="$seconds" -v speed="$speed" \
  'BEGIN { printf "%s %.2f %.2f %s\n", n, 100 * p / hz / t, 100 * s / hz / t, speed }'

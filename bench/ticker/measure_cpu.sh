#!/usr/bin/env bash
# Runs inside scripts/with-display.sh (see bench/ticker_cpu.sh): measures our harness, the
# program and Tickr, one after another on the same display, and prints for each the shares of one
# core, the resident memory and the scroll speed, then the ratios program/Tickr. With
# STRANDLINE_BENCH_SCALE=S (default 1) our two run with QT_SCALE_FACTOR=S and every strip is S
# times as large in device pixels.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seconds="$STRANDLINE_BENCH_SECONDS"
warmup="$STRANDLINE_BENCH_WARMUP"
scratch="$STRANDLINE_BENCH_SCRATCH"
profile="$STRANDLINE_BENCH_PROFILE"
scale="${STRANDLINE_BENCH_SCALE:-1}"
if [ "$scale" != 1 ]; then
  export QT_SCALE_FACTOR="$scale"
  label=" (scale $scale)"
else
  label=""
fi
hz=$(getconf CLK_TCK)
xvfb_pid=$(pgrep -P "$PPID" -x Xvfb | head -n1)

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
# A memory figure of /proc/<pid>/status (VmRSS, VmHWM), in KiB.
memory_kib() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }

# measure NAME STRIP COMMAND...: starts the command, waits for the warm-up, samples the program
# and the X server over the measuring window, reads the program's memory at its end, measures
# the scroll speed in the screen strip STRIP (WxH+X+Y), stops the command, and prints
# "NAME program% xserver% VmRSS-KiB VmHWM-KiB pixels-per-second".
measure() {
  local name="$1" strip="$2"; shift 2
  "$@" >"$scratch/$name.log" 2>&1 &
  local pid=$!
  sleep "$warmup"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name exited early:" >&2; cat "$scratch/$name.log" >&2; exit 1
  fi
  import -window root "$scratch/$name.png" 2>/dev/null || true
  local p0 x0 p1 x1 rss hwm speed
  p0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xvfb_pid")
  sleep "$seconds"
  p1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xvfb_pid")
  rss=$(memory_kib "$pid" VmRSS); hwm=$(memory_kib "$pid" VmHWM)
  speed=$(python3 "$here/scroll_speed.py" "$strip" 4) || speed=-
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$seconds" \
    -v rss="$rss" -v hwm="$hwm" -v speed="$speed" \
    'BEGIN { printf "%s %.2f %.2f %d %d %s\n", n, 100 * p / hz / s, 100 * x / hz / s, rss, hwm, speed }'
}

# The program on its scratch profile (settings, cache, lock and home of its own).
program() {
  exec env HOME="$profile/home" XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" \
      XDG_CACHE_HOME="$profile/cache" XDG_RUNTIME_DIR="$profile/runtime" \
      "$STRANDLINE_BENCH_PROGRAM"
}

# The harness's top band (the upper half) moves as one piece; the program and Tickr show one line.
width=$((1920 * scale))
harness=$(measure harness "${width}x$((25 * scale))+0+0" "$STRANDLINE_BENCH_HARNESS" "$scratch/headlines.txt")
sleep 1
ours=$(measure program "${width}x$((50 * scale))+0+0" program)
sleep 1
theirs=$(measure tickr "${width}x$((50 * scale))+0+0" tickr)

shots=/tmp/ticker_cpu
[ "$scale" = 1 ] || shots="/tmp/ticker_cpu/scale$scale"
mkdir -p "$shots" && cp "$scratch"/*.png "$shots"/ 2>/dev/null || true
echo "harness $(grep 'frames per second' "$scratch/harness.log" | tail -n1) (TopSpeed 1: its top band's pixels per second)"
printf '%s\n%s\n%s\n' "$harness" "$ours" "$theirs" | awk -v label="$label" '
  { name[NR] = $1; prog[NR] = $2; xs[NR] = $3; rss[NR] = $4; hwm[NR] = $5; speed[NR] = $6 }
  END {
    printf "%-8s %9s %9s %9s %10s %10s %8s\n", "", "program", "X server", "sum", "RSS", "peak RSS", "speed"
    for (i = 1; i <= 3; i++)
      printf "%-8s %8.2f%% %8.2f%% %8.2f%% %6.1f MiB %6.1f MiB %5s px/s\n", name[i], prog[i], xs[i],
             prog[i] + xs[i], rss[i] / 1024, hwm[i] / 1024, speed[i]
    print "(CPU: share of one core over the window; RSS: VmRSS at its end, steady; peak RSS: VmHWM)"
    t = prog[3] + xs[3]
    if (t > 0) printf "ratio%s harness/tickr CPU (program + X server): %.3f\n", label, (prog[1] + xs[1]) / t
    if (t > 0 && speed[2] ~ /^[0-9.]+$/ && speed[3] ~ /^[0-9.]+$/ && speed[2] > 0 && speed[3] > 0)
      printf "ratio%s program/tickr CPU per px/s of scrolling: %.3f\n", label, (prog[2] + xs[2]) / speed[2] / (t / speed[3])
    if (t > 0) printf "ratio%s program/tickr CPU (program + X server): %.3f (target <= 0.5)\n", label, (prog[2] + xs[2]) / t
    if (rss[3] > 0) printf "ratio%s program/tickr RSS: %.3f (target < 1)\n", label, rss[2] / rss[3]
  }'

#!/usr/bin/env bash
# Runs inside scripts/with-display.sh (see bench/ticker_cpu.sh): measures our harness, then Tickr,
# on the same display, and prints the shares of one core and the ratio.
set -euo pipefail
seconds="$STRANDLINE_BENCH_SECONDS"
warmup="$STRANDLINE_BENCH_WARMUP"
scratch="$STRANDLINE_BENCH_SCRATCH"
hz=$(getconf CLK_TCK)
xvfb_pid=$(pgrep -P "$PPID" -x Xvfb | head -n1)

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# measure NAME COMMAND...: starts the command, waits for the warm-up, samples both processes over
# the measuring window, stops the command, and prints "NAME program% xserver%".
measure() {
  local name="$1"; shift
  "$@" >"$scratch/$name.log" 2>&1 &
  local pid=$!
  sleep "$warmup"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name exited early:" >&2; cat "$scratch/$name.log" >&2; exit 1
  fi
  import -window root "$scratch/$name.png" 2>/dev/null || true
  local p0 x0 p1 x1
  p0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xvfb_pid")
  sleep "$seconds"
  p1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xvfb_pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%s %.2f %.2f\n", n, 100 * p / hz / s, 100 * x / hz / s }'
}

ours=$(measure strandline "$STRANDLINE_BENCH_HARNESS" "$scratch/headlines.txt")
sleep 1
theirs=$(measure tickr tickr)

mkdir -p /tmp/ticker_cpu && cp "$scratch"/*.png /tmp/ticker_cpu/ 2>/dev/null || true
printf '%s\n%s\n' "$ours" "$theirs" | awk '
  { prog[NR] = $2; xs[NR] = $3; name[NR] = $1 }
  END {
    printf "%-11s %9s %9s %9s   (share of one core over the window)\n", "", "program", "X server", "sum"
    for (i = 1; i <= 2; i++)
      printf "%-11s %8.2f%% %8.2f%% %8.2f%%\n", name[i], prog[i], xs[i], prog[i] + xs[i]
    t = prog[2] + xs[2]
    if (t > 0) printf "ratio ours/tickr (program + X server): %.3f (target <= 0.5)\n", (prog[1] + xs[1]) / t
  }'
echo "strandline $(grep 'frames per second' "$scratch/strandline.log" | tail -n1) (TopSpeed 1: pixels per second)"

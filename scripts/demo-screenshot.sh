#!/usr/bin/env bash
# demo-screenshot.sh PROGRAM OUTPUT.png
# On the current $DISPLAY: starts PROGRAM (with the environment it is given, for run.sh the demo
# profile), waits until its bar shows scrolling headlines, writes a picture of the bar to
# OUTPUT.png and ends the program. Fails when no bar appears or nothing scrolls within a minute;
# OUTPUT.png then shows the whole screen as it was.
set -euo pipefail

program=${1:?usage: demo-screenshot.sh PROGRAM OUTPUT.png}
output=${2:?usage: demo-screenshot.sh PROGRAM OUTPUT.png}
wait_seconds=60

work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    # SIGTERM closes the ticker as its exit command does; a hung one is killed after 10 s.
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  import -window root "$output" 2>/dev/null || true
  echo "demo: $1" >&2
  echo "demo: the screen as it was: $output" >&2
  if [ -s "$work/program.log" ]; then
    echo "demo: the program said:" >&2
    tail -n 20 "$work/program.log" >&2
  fi
  exit 1
}

# The pointer stays away from the bar: over the ticker it would stop the headlines.
xdotool mousemove --sync 10 "$(( $(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[2] }') - 10 ))" 2>/dev/null || true

"$program" >"$work/program.log" 2>&1 &
pid=$!
deadline=$(( $(date +%s) + wait_seconds ))

# The bar: the program's widest visible window.
bar=""
while [ -z "$bar" ]; do
  kill -0 "$pid" 2>/dev/null || fail "the program ended before it showed its bar"
  [ "$(date +%s)" -lt "$deadline" ] || fail "no window of the program appeared within $wait_seconds s"
  widest=0
  for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
    geometry=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null) || continue
    eval "$geometry"
    if [ "$WIDTH" -gt "$widest" ] && [ "$HEIGHT" -gt 1 ]; then
      widest=$WIDTH
      bar="${WIDTH}x${HEIGHT}+${X}+${Y}"
    fi
  done
  [ -n "$bar" ] || sleep 0.2
done

shot() { import -window root -crop "$bar" +repage "$1"; }
# Scrolling: three pictures in a row each differ from the one before (the progress display of
# the first refresh changes a picture or two, not a steady series).
changes=0
shot "$work/before.png"
while [ "$changes" -lt 3 ]; do
  kill -0 "$pid" 2>/dev/null || fail "the program ended while it was showing its bar"
  [ "$(date +%s)" -lt "$deadline" ] || fail "the headlines did not scroll within $wait_seconds s"
  sleep 0.3
  shot "$work/after.png"
  if compare -metric AE "$work/before.png" "$work/after.png" null: >/dev/null 2>&1; then
    changes=0
  else
    changes=$(( changes + 1 ))
  fi
  mv "$work/after.png" "$work/before.png"
done

shot "$output"
echo "demo: the bar ($bar) with scrolling headlines: $output"

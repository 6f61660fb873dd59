#!/usr/bin/env bash
# with-display.sh [--screen WxHxD] [--no-wm] -- COMMAND...
# Runs COMMAND on a private Xvfb display with openbox as window manager, and tears both down
# afterwards. DISPLAY is set for COMMAND; the exit code is COMMAND's.
set -euo pipefail

screen="1920x1080x24"
wm=1
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen="$2"; shift 2 ;;
    --no-wm) wm=0; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done

fdfile=$(mktemp)
exec 3>"$fdfile"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp +extension RANDR >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 600); do
  [ -s "$fdfile" ] && break
  sleep 0.05
done
if [ ! -s "$fdfile" ]; then
  echo "with-display: Xvfb did not start" >&2
  kill "$xvfb_pid" 2>/dev/null || true
  exit 1
fi
export DISPLAY=":$(head -n1 "$fdfile")"
rm -f "$fdfile"

wm_pid=""
wm_log=$(mktemp)
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -f "$wm_log"
}
trap cleanup EXIT

# True once openbox has taken over the screen (it sets _NET_SUPPORTING_WM_CHECK).
wm_running() {
  timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts openbox and waits until it has taken over the screen; on a loaded machine that can
# take seconds, and a command that needs a window manager must not start before it. An openbox
# that ended or never came is started once more.
start_wm() {
  openbox --sm-disable >"$wm_log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 1 300); do
    wm_running && return 0
    kill -0 "$wm_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  kill "$wm_pid" 2>/dev/null || true
  wait "$wm_pid" 2>/dev/null || true
  return 1
}

if [ "$wm" -eq 1 ]; then
  if ! start_wm && ! start_wm; then
    echo "with-display: openbox did not start:" >&2
    cat "$wm_log" >&2
    exit 1
  fi
fi

set +e
"$@"
status=$?
set -e
exit $status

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
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

if [ "$wm" -eq 1 ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  # Wait until openbox has taken over the screen (it sets _NET_SUPPORTING_WM_CHECK); on a loaded
  # machine that can take seconds, and a command that needs a window manager must not start
  # before it.
  wm_up=0
  for _ in $(seq 1 600); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      wm_up=1
      break
    fi
    sleep 0.05
  done
  if [ "$wm_up" -eq 0 ]; then
    echo "with-display: openbox did not start" >&2
    exit 1
  fi
fi

set +e
"$@"
status=$?
set -e
exit $status

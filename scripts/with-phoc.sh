#!/usr/bin/env bash
# with-phoc.sh [--output WxH] [--scale N] [--keep DIR] -- COMMAND...
# Runs COMMAND in a private headless phoc session (Phosh's wlroots compositor, with the layer
# shell and XWayland) and tears it down afterwards. WAYLAND_DISPLAY, DISPLAY (XWayland) and
# XDG_RUNTIME_DIR are set for COMMAND; the exit code is COMMAND's.
#
# phoc maximises every toplevel window (its "auto-maximize" setting, on by default), as on a
# phone. Started as root, the script runs phoc and COMMAND as the unprivileged user of
# session-user.sh, with a scratch HOME and XDG folders of that user's own; the environment passes
# on otherwise, so COMMAND must be readable and executable by that user. --scale N: the output's
# scale (1 unless given). --keep DIR: the session's log is copied there at the end.
set -euo pipefail

output="1920x1080"
scale="1"
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --output) output="$2"; shift 2 ;;
    --scale) scale="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "with-phoc: no command" >&2; exit 2; }
# 77: the exit code ctest takes for a skipped test (SKIP_RETURN_CODE).
command -v phoc >/dev/null || { echo "with-phoc: phoc is not installed; skipped" >&2; exit 77; }

. "$(dirname "$0")/session-user.sh"
session_user_init "$(dirname "$0")/.." "$1"
session_scratch_init with-phoc

cat >"$scratch/phoc.ini" <<EOF_INI
[core]
xwayland=true

[output:HEADLESS-1]
mode=${output}
scale=${scale}
EOF_INI

# phoc runs its session command (-E) with the session's addresses set: the command writes them
# down and stays for as long as phoc runs, which ends when its session command does.
env_file="$XDG_RUNTIME_DIR/session.env"
cat >"$scratch/session.sh" <<EOF_SESSION
printf 'WAYLAND_DISPLAY=%s\nDISPLAY=%s\n' "\$WAYLAND_DISPLAY" "\$DISPLAY" >"$env_file.tmp"
mv "$env_file.tmp" "$env_file"
while kill -0 \$PPID 2>/dev/null; do sleep 1; done
EOF_SESSION
chmod 644 "$scratch/phoc.ini" "$scratch/session.sh"

phoc_log="$scratch/phoc.log"
phoc_pid=""
cleanup() {
  if [ -n "$phoc_pid" ]; then
    kill "$phoc_pid" 2>/dev/null || true
    wait "$phoc_pid" 2>/dev/null || true
  fi
  [ -n "$keep" ] && cp "$phoc_log" "$keep/phoc.log" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

unset DISPLAY WAYLAND_DISPLAY
# The settings of phoc's own (GSettings) at their defaults, whatever the machine's are.
env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WLR_RENDERER_ALLOW_SOFTWARE=1 \
    GSETTINGS_BACKEND=memory \
    "${as_user[@]}" phoc --config "$scratch/phoc.ini" --exec "sh $scratch/session.sh" >"$phoc_log" 2>&1 &
phoc_pid=$!

session_take_addresses phoc "$phoc_pid" "$phoc_log" "$env_file"

set +e
"${as_user[@]}" "$@"
status=$?
set -e
exit $status

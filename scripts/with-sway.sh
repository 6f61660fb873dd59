#!/usr/bin/env bash
# with-sway.sh [--output WxH] [--no-xwayland] [--swaybar top|bottom] [--outputs-on-x11] [--keep DIR] -- COMMAND...
# Runs COMMAND in a private headless sway session (a Wayland compositor with XWayland) and tears
# it down afterwards. WAYLAND_DISPLAY, DISPLAY (XWayland), SWAYSOCK and XDG_RUNTIME_DIR are set
# for COMMAND (DISPLAY only with XWayland); the exit code is COMMAND's.
#
# sway refuses to run as root. Started as root, the script runs sway and COMMAND as the
# unprivileged user "strandline-sway" (made on first use), with a scratch HOME and XDG folders of
# that user's own; the environment passes on otherwise, so COMMAND must be readable and
# executable by that user. --swaybar: sway's own panel at that edge of the output, as a user's
# config would have it. --keep DIR: the session's log is copied there at the end.
#
# --outputs-on-x11: sway's outputs are windows on a private X server (Xvfb with openbox, from
# with-display.sh) instead of headless ones, named X11-1, X11-2 ... rather than HEADLESS-1 ...
# The headless outputs of wlroots 0.15 can be neither disabled nor unplugged; an output window
# closed (`wmctrl -F -c "wlroots - X11-2"` on that server) is an output unplugged. COMMAND gets
# the server's address in SWAY_OUTPUTS_DISPLAY and the first output's name in SWAY_FIRST_OUTPUT.
# (--outputs-display DISPLAY is how the script calls itself inside with-display.sh.)
set -euo pipefail

output="1920x1080"
xwayland="enable"
keep=""
swaybar=""
outputs_on_x11=0
outputs_display=""
while [ $# -gt 0 ]; do
  case "$1" in
    --output) output="$2"; shift 2 ;;
    --no-xwayland) xwayland="disable"; shift ;;
    --swaybar) swaybar="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    --outputs-on-x11) outputs_on_x11=1; shift ;;
    --outputs-display) outputs_display="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "with-sway: no command" >&2; exit 2; }
# 77: the exit code ctest takes for a skipped test (SKIP_RETURN_CODE).
command -v sway >/dev/null || { echo "with-sway: sway is not installed; skipped" >&2; exit 77; }

# The X server for the outputs first: this script once more inside with-display.sh, which tells it
# the server's address.
if [ "$outputs_on_x11" -eq 1 ] && [ -z "$outputs_display" ]; then
  here=$(cd "$(dirname "$0")" && pwd)
  again=(--output "$output")
  [ "$xwayland" = "disable" ] && again+=(--no-xwayland)
  [ -n "$swaybar" ] && again+=(--swaybar "$swaybar")
  [ -n "$keep" ] && again+=(--keep "$keep")
  exec "$here/with-display.sh" --screen 4096x2160x24 -- \
    bash -c 'exec "$0" --outputs-on-x11 --outputs-display "$DISPLAY" "$@"' "$here/with-sway.sh" "${again[@]}" -- "$@"
fi

. "$(dirname "$0")/session-user.sh"
session_user_init "$(dirname "$0")/.." "$1"
session_scratch_init with-sway

backend=(WLR_BACKENDS=headless)
first_output="HEADLESS-1"
if [ -n "$outputs_display" ]; then
  backend=(WLR_BACKENDS=x11 WLR_X11_OUTPUTS=1 DISPLAY="$outputs_display")
  first_output="X11-1"
  # The session's user may open windows on the server, and close them (an output unplugged).
  session_user=$(id -un)
  [ ${#as_user[@]} -gt 0 ] && session_user="$user_name"
  DISPLAY="$outputs_display" xhost "+si:localuser:$session_user" >/dev/null
fi

# The session's addresses, written by sway itself once it runs (exec in the config).
env_file="$XDG_RUNTIME_DIR/session.env"
cat >"$scratch/sway.config" <<EOF
xwayland ${xwayland}
output ${first_output} mode ${output} position 0 0
default_border none
default_floating_border none
focus_follows_mouse no
exec sh -c 'printf "WAYLAND_DISPLAY=%s\nDISPLAY=%s\nSWAYSOCK=%s\n" "\$WAYLAND_DISPLAY" "\$DISPLAY" "\$SWAYSOCK" >"$env_file.tmp" && mv "$env_file.tmp" "$env_file"'
EOF
if [ -n "$swaybar" ]; then
  printf 'bar {\n  position %s\n  status_command while date +%%H:%%M:%%S; do sleep 1; done\n}\n' "$swaybar" \
    >>"$scratch/sway.config"
fi
chmod 644 "$scratch/sway.config"

sway_log="$scratch/sway.log"
sway_pid=""
cleanup() {
  if [ -n "$sway_pid" ]; then
    kill "$sway_pid" 2>/dev/null || true
    wait "$sway_pid" 2>/dev/null || true
  fi
  [ -n "$keep" ] && cp "$sway_log" "$keep/sway.log" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
env "${backend[@]}" WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_user[@]}" sway --config "$scratch/sway.config" >"$sway_log" 2>&1 &
sway_pid=$!

session_take_addresses sway "$sway_pid" "$sway_log" "$env_file"

export SWAY_FIRST_OUTPUT="$first_output"
if [ -n "$outputs_display" ]; then export SWAY_OUTPUTS_DISPLAY="$outputs_display"; fi

set +e
"${as_user[@]}" "$@"
status=$?
set -e
exit $status

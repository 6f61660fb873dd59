# session-user.sh: sourced by the scripts that run a Wayland compositor headless for the tests
# (with-sway.sh, with-phoc.sh). The compositors refuse root or are meant to run as a desktop's
# user, so a script started as root runs the session, and the command in it, as the unprivileged
# user "strandline-sway" (made on first use), with a scratch HOME and XDG folders of its own.
#
# session_user_init PROJECT_DIR COMMAND
#   sets as_user (the prefix that runs a command as that user; empty when not root) and lets the
#   user pass through the folders to the project and to COMMAND.
# session_scratch_init NAME
#   makes the scratch folder $scratch (/tmp/NAME.XXXXXX) and exports HOME, XDG_CONFIG_HOME,
#   XDG_DATA_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR inside it, owned by the session's user.

user_name="strandline-sway"
as_user=()

# The command and the project may lie below a folder only root may enter (a clone in /root):
# the session's user is given leave to pass through those folders, nothing more.
grant_passage() {
  local dir
  dir=$(cd "$1" && pwd)
  while [ "$dir" != "/" ]; do
    if ! "${as_user[@]}" test -x "$dir"; then
      setfacl -m "u:$user_name:x" "$dir"
    fi
    dir=$(dirname "$dir")
  done
}

session_user_init() {
  local project="$1" command="$2"
  if [ "$(id -u)" -eq 0 ]; then
    if ! id -u "$user_name" >/dev/null 2>&1; then
      useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
              --user-group "$user_name"
    fi
    as_user=(setpriv --reuid="$user_name" --regid="$user_name" --init-groups --)
  fi
  if [ ${#as_user[@]} -gt 0 ]; then
    grant_passage "$project"
    if [ -e "$command" ]; then grant_passage "$(dirname "$command")"; fi
  fi
}

session_scratch_init() {
  scratch=$(mktemp -d "/tmp/$1.XXXXXX")
  chmod 755 "$scratch"
  export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
         XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  if [ ${#as_user[@]} -gt 0 ]; then chown -R "$user_name:$user_name" "$scratch"; fi
}

# session_take_addresses NAME PID LOG ENV_FILE
#   waits until the compositor (process PID, logging to LOG) has written its addresses to ENV_FILE
#   (lines NAME=VALUE), exports them and waits for its X server; exits 1 with the log when the
#   compositor ended or did not write them within 30 s.
session_take_addresses() {
  local name="$1" pid="$2" log="$3" env_file="$4" variable value
  for _ in $(seq 1 300); do
    [ -s "$env_file" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$env_file" ]; then
    echo "with-$name: $name did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  while IFS='=' read -r variable value; do
    if [ -n "$value" ]; then export "$variable=$value"; fi
  done <"$env_file"
  wait_for_x
}

# Waits until the X server on $DISPLAY answers (XWayland starts on its first client), so that the
# command finds it ready.
wait_for_x() {
  if [ -n "${DISPLAY:-}" ] && command -v xdpyinfo >/dev/null; then
    for _ in $(seq 1 100); do
      "${as_user[@]}" timeout 5 xdpyinfo >/dev/null 2>&1 && break
      sleep 0.1
    done
  fi
}

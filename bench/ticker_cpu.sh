#!/usr/bin/env bash
# ticker_cpu.sh [--scales "1 2"] [BUILD_DIR] [SECONDS]
# Compares the processor time and memory of our ticker with Tickr's, all showing the same 30
# headlines in a 1920 x 50 bar at the top of one Xvfb + openbox display, one after another:
# - harness: the bare ticker control (bench/ticker/TickerCpuHarness.cpp), two bands, top band
#   TopSpeed 1;
# - program: the real program, strandline (Release), on a scratch profile that subscribes to the
#   headlines as an RSS feed from a local HTTP server: docked at the top, 50 px high, one band
#   (ShowSubTicker=0: Tickr shows one line of text, two bands would draw twice the text), no
#   button panel (Tickr has none; the ticker then has the bar's whole width), TopSpeed 1 (one
#   pixel per frame), no refresh after the first;
# - tickr: Tickr on the same feed (-delay=8 -shiftsize=1).
# Each is measured over SECONDS (default 60) after a warm-up of 25 s: the share of one core used
# by the program and by the X server (from /proc/<pid>/stat), the program's resident memory at
# the end of the window (VmRSS, steady; VmHWM, the peak, beside it) and the speed of its text in
# pixels per second (two pictures of the bar, bench/ticker/scroll_speed.py). The last two lines
# are the ratios program/Tickr of CPU (program + X server) and of RSS.
#
# --scales lists the screen scale factors to measure at, one run each on a display of its own
# (default "1"). At scale S the display has S times the pixels in each direction, our programs run
# with QT_SCALE_FACTOR=S (the same bar in logical pixels, S times as many device pixels), and Tickr,
# which knows no scaling, gets a window of the same device size, 1920 S x 50 S, from whose height
# it sizes its font (S times its font at scale 1). All three then show 28 / S headlines (30 at
# scale 1), as many as Tickr can lay out at that size. Speeds are in device pixels per second. Each scale's ratios are
# printed after its table, labelled with the scale.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
scales="1"
if [ "${1:-}" = "--scales" ]; then
  scales="$2"
  shift 2
fi
build="${1:-$root/build-bench}"
seconds="${2:-60}"
# Tickr starts its line at the right edge: after 25 s at about 90 px/s its text fills the bar, as
# ours does from the start.
warmup=25
port=8077

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTRANDLINE_TESTS=OFF >/dev/null
cmake --build "$build" --target ticker_cpu_harness strandline strandline_data >/dev/null
harness="$build/bench/ticker_cpu_harness"
program="$build/bin/strandline"

scratch=$(mktemp -d)
http_pid=""
cleanup() {
  [ -n "$http_pid" ] && kill "$http_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# COUNT headlines of about 70 characters, as a plain list for our harness and as RSS for the
# program and Tickr (the same file is served anew for each scale).
write_headlines() {
  python3 - "$scratch" "$1" <<'PY'
import sys, html
out, count = sys.argv[1], int(sys.argv[2])
subjects = ["Regierung", "Stadtrat", "Forscher", "Bahn", "Wetterdienst", "Bundesliga",
            "Zentralbank", "Feuerwehr", "Museum", "Hafen"]
lines = []
for i in range(count):
    s = f"{subjects[i % 10]} meldet Neuigkeiten zu Projekt {i + 1:02d}: Details folgen am Abend"
    lines.append((s + " " * 70)[:70].rstrip())
open(f"{out}/headlines.txt", "w", encoding="utf-8").write("\n".join(lines) + "\n")
items = "".join(f"<item><title>{html.escape(t)}</title><link>http://127.0.0.1/{n}</link></item>"
                for n, t in enumerate(lines))
open(f"{out}/feed.xml", "w", encoding="utf-8").write(
    '<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel><title>Bench</title>'
    f'<link>http://127.0.0.1/</link><description>Bench</description>{items}</channel></rss>')
PY
}
write_headlines 30

(cd "$scratch" && exec python3 -m http.server "$port" --bind 127.0.0.1 >/dev/null 2>&1) &
http_pid=$!

# Tickr reads ~/.tickr of the passwd entry (not $HOME): set our files there for the run and put
# back whatever the user had afterwards.
tickr_dir="$(getent passwd "$(id -u)" | cut -d: -f6)/.tickr"
tickr_backup=""
if [ -e "$tickr_dir" ]; then
  tickr_backup="$scratch/tickr-backup"
  mv "$tickr_dir" "$tickr_backup"
fi
restore_tickr() {
  rm -rf "$tickr_dir"
  [ -n "$tickr_backup" ] && mv "$tickr_backup" "$tickr_dir"
  return 0
}
trap 'restore_tickr; cleanup' EXIT
mkdir -p "$tickr_dir"
# Tickr's settings for scale $1: a window of the device size of our bar.
write_tickr_conf() {
  cat > "$tickr_dir/tickr-conf" <<CONF
-delay=8
-shiftsize=1
-win_x=0
-win_y=0
-win_w=$((1920 * $1))
-win_h=$((50 * $1))
-windec=n
-alwaysontop=y
-disablepopups=y
-nitemsperfeed=0
-rssrefresh=0
-clock=n
-feedtitle=n
-itemdescription=n
CONF
}
echo "*  0http://127.0.0.1:$port/feed.xml>Bench" > "$tickr_dir/tickr-url-list"

# The program's own profile: settings, feed cache, single-instance lock and home all in the
# scratch folder, so it neither sees nor disturbs a ticker of the user's.
profile="$scratch/profile"
mkdir -p "$profile/home" "$profile/config/Oberlinn/Strandline" "$profile/data" "$profile/cache" "$profile/runtime"
chmod 700 "$profile/runtime"
bash "$here/ticker/bench_settings.sh" "$port" > "$profile/config/Oberlinn/Strandline/2.0.ini"

export STRANDLINE_BENCH_SECONDS="$seconds" STRANDLINE_BENCH_WARMUP="$warmup"
export STRANDLINE_BENCH_HARNESS="$harness" STRANDLINE_BENCH_PROGRAM="$program"
export STRANDLINE_BENCH_PROFILE="$profile" STRANDLINE_BENCH_SCRATCH="$scratch"
for scale in $scales; do
  write_tickr_conf "$scale"
  if [ "$scale" != 1 ]; then
    # Tickr lays its whole line out at once and shows nothing when that line grows beyond what it
    # can hold: at twice its font 14 headlines fit, 15 do not.
    headlines=$((28 / scale))
    write_headlines "$headlines"
    echo "scale $scale (QT_SCALE_FACTOR=$scale; Tickr in a $((1920 * scale)) x $((50 * scale)) window; $headlines headlines)"
  fi
  STRANDLINE_BENCH_SCALE="$scale" "$root/scripts/with-display.sh" --screen "$((1920 * scale))x$((1080 * scale))x24" -- \
    bash "$here/ticker/measure_cpu.sh"
done

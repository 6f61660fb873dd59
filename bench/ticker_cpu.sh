#!/usr/bin/env bash
# ticker_cpu.sh [BUILD_DIR] [SECONDS]
# Compares the processor time of our ticker bar with Tickr's, both showing the same 30 headlines
# on one Xvfb + openbox display: first our harness (1920 x 50, two bands, top band TopSpeed 1,
# about 100 px/s), then Tickr (-delay=8 -shiftsize=1, about 107 px/s), each measured over SECONDS
# (default 60) after a short warm-up. For each it reports the share of one core used by the
# program and by the X server (from /proc/<pid>/stat), and the ratio of the sums.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="${1:-$root/build-bench}"
seconds="${2:-60}"
warmup=5
port=8077

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTRANDLINE_TESTS=OFF >/dev/null
cmake --build "$build" --target ticker_cpu_harness >/dev/null
harness="$build/bench/ticker_cpu_harness"

scratch=$(mktemp -d)
http_pid=""
cleanup() {
  [ -n "$http_pid" ] && kill "$http_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# 30 headlines of about 70 characters, as a plain list for our harness and as RSS for Tickr.
python3 - "$scratch" <<'PY'
import sys, html
out = sys.argv[1]
subjects = ["Regierung", "Stadtrat", "Forscher", "Bahn", "Wetterdienst", "Bundesliga",
            "Zentralbank", "Feuerwehr", "Museum", "Hafen"]
lines = []
for i in range(30):
    s = f"{subjects[i % 10]} meldet Neuigkeiten zu Projekt {i + 1:02d}: Details folgen am Abend"
    lines.append((s + " " * 70)[:70].rstrip())
open(f"{out}/headlines.txt", "w", encoding="utf-8").write("\n".join(lines) + "\n")
items = "".join(f"<item><title>{html.escape(t)}</title><link>http://127.0.0.1/{n}</link></item>"
                for n, t in enumerate(lines))
open(f"{out}/feed.xml", "w", encoding="utf-8").write(
    '<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel><title>Bench</title>'
    f'<link>http://127.0.0.1/</link><description>Bench</description>{items}</channel></rss>')
PY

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
cat > "$tickr_dir/tickr-conf" <<CONF
-delay=8
-shiftsize=1
-win_x=0
-win_y=0
-win_w=1920
-win_h=50
-windec=n
-alwaysontop=y
-disablepopups=y
-nitemsperfeed=0
-rssrefresh=0
-clock=n
-feedtitle=n
-itemdescription=n
CONF
echo "*  0http://127.0.0.1:$port/feed.xml>Bench" > "$tickr_dir/tickr-url-list"

export STRANDLINE_BENCH_SECONDS="$seconds" STRANDLINE_BENCH_WARMUP="$warmup"
export STRANDLINE_BENCH_HARNESS="$harness" STRANDLINE_BENCH_SCRATCH="$scratch"
"$root/scripts/with-display.sh" --screen 1920x1080x24 -- bash "$here/ticker/measure_cpu.sh"

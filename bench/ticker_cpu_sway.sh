#!/usr/bin/env bash
# ticker_cpu_sway.sh [BUILD_DIR] [SECONDS] [ROUNDS]
# The program's processor time on a layer surface under sway beside its figure under X11, in the
# same run: the real program (Release) on the bench profile of bench/ticker_cpu.sh (docked at the
# top, 1920 x 50, one band, no buttons, TopSpeed 1, 30 headlines from a local HTTP server),
# - x11: on Xvfb + openbox (scripts/with-display.sh), the program and the X server;
# - sway: on headless sway (scripts/with-sway.sh, pixman renderer), the program and the
#   compositor with its XWayland.
# Each is measured over SECONDS (default 60) after a warm-up of 15 s, the two in turn, ROUNDS times
# (default 1). The last lines are the ratio sway/x11 of CPU (program + display server), per round
# and over all (target: at most 1.5), and of CPU per pixel per second of scrolling.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="${1:-$root/build-bench}"
seconds="${2:-60}"
rounds="${3:-1}"
port=8078

command -v sway >/dev/null || "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTRANDLINE_TESTS=OFF >/dev/null
cmake --build "$build" --target strandline strandline_data >/dev/null

scratch=$(mktemp -d)
chmod 755 "$scratch"
http_pid=""
cleanup() {
  [ -n "$http_pid" ] && kill "$http_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

python3 - "$scratch" <<'PY'
import sys, html
out = sys.argv[1]
subjects = ["Regierung", "Stadtrat", "Forscher", "Bahn", "Wetterdienst", "Bundesliga",
            "Zentralbank", "Feuerwehr", "Museum", "Hafen"]
items = "".join(
    f"<item><title>{html.escape(f'{subjects[i % 10]} meldet Neuigkeiten zu Projekt {i + 1:02d}: Details folgen am Abend')}"
    f"</title><link>http://127.0.0.1/{i}</link></item>" for i in range(30))
open(f"{out}/feed.xml", "w", encoding="utf-8").write(
    '<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel><title>Bench</title>'
    f'<link>http://127.0.0.1/</link><description>Bench</description>{items}</channel></rss>')
PY
(cd "$scratch" && exec python3 -m http.server "$port" --bind 127.0.0.1 >/dev/null 2>&1) &
http_pid=$!

STRANDLINE_BENCH_INI=$(bash "$here/ticker/bench_settings.sh" "$port")
export STRANDLINE_BENCH_INI STRANDLINE_BENCH_SECONDS="$seconds" STRANDLINE_BENCH_WARMUP=15
export STRANDLINE_BENCH_PROGRAM="$build/bin/strandline"

results="$scratch/results"
for round in $(seq 1 "$rounds"); do
  "$root/scripts/with-display.sh" --screen 1920x1080x24 -- bash "$here/ticker/measure_program_cpu.sh" x11 >>"$results"
  "$root/scripts/with-sway.sh" --output 1920x1080 -- bash "$here/ticker/measure_program_cpu.sh" sway >>"$results"
done

awk '
  { prog[NR] = $2; server[NR] = $3; speed[NR] = $4; name[NR] = $1 }
  END {
    printf "%-6s %9s %9s %9s %8s\n", "", "program", "server", "sum", "speed"
    for (i = 1; i <= NR; i++)
      printf "%-6s %8.2f%% %8.2f%% %8.2f%% %4s px/s\n", name[i], prog[i], server[i], prog[i] + server[i], speed[i]
    print "(CPU: share of one core; server: Xvfb under X11, sway and XWayland under sway)"
    for (i = 1; i + 1 <= NR; i += 2) {
      x = prog[i] + server[i]; s = prog[i + 1] + server[i + 1]; xs += x; ss += s
      if (x > 0) printf "round %d ratio sway/x11 CPU (program + server): %.3f\n", (i + 1) / 2, s / x
      if (x > 0 && speed[i] > 0 && speed[i + 1] > 0)
        printf "round %d ratio sway/x11 CPU per px/s of scrolling: %.3f\n", (i + 1) / 2, (s / speed[i + 1]) / (x / speed[i])
    }
    if (xs > 0) printf "ratio sway/x11 CPU (program + server): %.3f (target <= 1.5)\n", ss / xs
  }' "$results"

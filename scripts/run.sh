#!/usr/bin/env bash
# Builds the program (Release) and shows it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTRANDLINE_TESTS=OFF -DSTRANDLINE_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

# Until the bar itself is built, show what the ticker reads from the bundled demo feeds.
for feed in resources/demo/*.xml; do
  echo "== $feed"
  "$build/bin/feedinfo" "$feed"
done

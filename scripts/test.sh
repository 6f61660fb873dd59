#!/usr/bin/env bash
# Builds everything (Debug, with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every
# test. GUI and end-to-end tests run on a private Xvfb display with openbox.
# Extra arguments go to ctest (for example -L unit, or -R Ticker).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTRANDLINE_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_ASSUME_STDERR_HAS_CONSOLE=1
# Tests must never see the developer's own settings, keyring, cache or runtime folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
       XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS

scripts/with-display.sh -- ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"

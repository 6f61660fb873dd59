#!/usr/bin/env bash
# package.sh [--check]
# Builds the Debian package of the program in a Release build of its own (build/package) and
# prints the package's path as its last line.
# --check: then also looks into the package: its file list (dpkg-deb -c), its AppStream
# metainfo (appstreamcli validate) and the whole package (lintian, which must report no error).
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: scripts/package.sh [--check]" >&2; exit 2 ;;
esac

scripts/deps.sh

build=build/package
# The compiler flags are those of every Release build (so that a compiler cache serves them);
# the linker adds Debian's read-only relocations and immediate binding.
export LDFLAGS="-Wl,-z,relro -Wl,-z,now"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTRANDLINE_TESTS=OFF -DSTRANDLINE_BENCH=OFF \
      "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/*.deb)

if [ "$check" = 1 ]; then
  scripts/check-package.sh "$package" >&2
fi
echo "$PWD/$package"

#!/usr/bin/env bash
# Builds the libFuzzer targets of the feed reader with clang-14 (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default 60 seconds, every target)
# Findings are written to build/fuzz/findings/<target>/; the corpora grow in build/fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(feed_document clean_title iso_date rfc822_date)

out=build/fuzz
mkdir -p "$out/obj"
CXX=clang++-14
CXXFLAGS=(-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -Ifuzz
          -Isrc $(pkg-config --cflags Qt6Core))
LIBS=($(pkg-config --libs Qt6Core) -lpugixml)

# The sources of the feeds library and the cache writer of the download library (Qt Core and
# pugixml only; the HTTP side of the download library is left out).
sources=(feeds/DateTime feeds/FeedRecords feeds/XmlDocument feeds/XmlEncoding feeds/XmlPath feeds/IntegerText
         feeds/FeedParser feeds/CleanTitle feeds/DTParser feeds/Opml feeds/FeedLinks feeds/HtmlEntities
         feeds/UrlResolution download/FeedCache)
objects=()
for source in "${sources[@]}"; do
  obj="$out/obj/${source//\//_}.o"
  folder="src/${source%%/*}"
  if [ ! -f "$obj" ] || [ "src/$source.cpp" -nt "$obj" ] || [ -n "$(find src/feeds "$folder" -name '*.h' -newer "$obj")" ]; then
    "$CXX" "${CXXFLAGS[@]}" -c "src/$source.cpp" -o "$obj"
  fi
  objects+=("$obj")
done

for target in "${targets[@]}"; do
  binary="$out/fuzz_$target"
  "$CXX" "${CXXFLAGS[@]}" -fsanitize=fuzzer "fuzz/fuzz_$target.cpp" "${objects[@]}" "${LIBS[@]}" -o "$binary"

  corpus="$out/corpus/$target"
  findings="$out/findings/$target"
  mkdir -p "$corpus" "$findings"
  seeds=()
  case "$target" in
    feed_document) seeds=(fuzz/seeds/documents tests/fixtures/feeds resources/demo)
                   [ -d ../shared/corpus ] && seeds+=(../shared/corpus/rss ../shared/corpus/atom ../shared/corpus/rdf
                                                      ../shared/corpus/podcast ../shared/corpus/encoding
                                                      ../shared/corpus/illformed ../shared/corpus/opml) ;;
    *) seeds=("fuzz/seeds/$target") ;;
  esac
  echo "== fuzz_$target for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
              -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "${seeds[@]}" 2>&1 |
    grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)" || true
  if [ -n "$(ls -A "$findings")" ]; then
    echo "fuzz_$target: findings in $findings" >&2
    exit 1
  fi
done

#!/usr/bin/env bash
# Reads the same feed documents with Debian's python3-feedparser and with feedinfo and prints how
# much faster feedinfo is, in CPU time (the machine is shared; waiting for a core is not work).
# feedinfo runs as users run it, one process per document (start-up and JSON output included).
# feedparser is measured twice: the same way, one command per document; and on kinder terms, in
# one Python process with the documents already in memory, only feedparser.parse() timed.
# A last line sets the two readers side by side without processes or output: feedparser.parse()
# against XmlDocument::fromBytes + ReadFeedItems (bench_feeds --read-files), both from memory. Two document sets: large generated feeds (RSS 2.0 and
# Atom, 1,000 items each) and the feeds of the shared corpus. Debian's own Python runs it
# (/usr/bin/python3: python3-feedparser belongs to it, not to any other Python on the PATH).
#   bench/compare_feedparser.sh [ROUNDS]    (default 3; the best round of each counts)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
rounds=${1:-3}

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTRANDLINE_TESTS=OFF -DSTRANDLINE_BENCH=OFF >/dev/null
cmake --build "$build" --target feedinfo >/dev/null
feedinfo="$PWD/$build/bin/feedinfo"
bench_build=build/bench
cmake -S . -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTRANDLINE_TESTS=OFF -DSTRANDLINE_BENCH=ON >/dev/null
cmake --build "$bench_build" --target bench_feeds >/dev/null
reader="$PWD/$bench_build/bench/bench_feeds"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/large" "$work/corpus"

/usr/bin/python3 - "$work/large" <<'PY'
import sys
folder = sys.argv[1]
item = ("<item><title>Meldung {i}: Stadtrat beschlie&#223;t neuen Radweg &amp; mehr</title>"
        "<link>https://news.example/artikel/{i}</link>"
        "<description><![CDATA[<p>Der Stadtrat hat am Abend beschlossen, den Radweg entlang der Uferstra&szlig;e "
        "bis zum Hafen zu verl&auml;ngern. Die Arbeiten beginnen im Fr&uuml;hjahr.</p>]]></description>"
        "<guid isPermaLink='false'>news-{i}</guid><pubDate>Tue, 15 Dec 2026 10:{m:02d}:00 +0100</pubDate></item>\n")
entry = ("<entry><title>Meldung {i}: Stadtrat beschlie&#223;t neuen Radweg</title>"
         "<link rel='alternate' href='https://news.example/artikel/{i}'/><id>urn:news:{i}</id>"
         "<updated>2026-12-15T10:{m:02d}:00+01:00</updated>"
         "<summary>Der Stadtrat hat am Abend beschlossen, den Radweg entlang der Uferstra&#223;e bis zum Hafen "
         "zu verl&#228;ngern. Die Arbeiten beginnen im Fr&#252;hjahr.</summary></entry>\n")
with open(f"{folder}/rss-1000.xml", "w") as f:
    f.write("<?xml version='1.0' encoding='UTF-8'?><rss version='2.0'><channel><title>Stadtanzeiger</title>"
            "<link>https://news.example/</link>\n")
    f.writelines(item.format(i=i, m=i % 60) for i in range(1000))
    f.write("</channel></rss>\n")
with open(f"{folder}/atom-1000.xml", "w") as f:
    f.write("<?xml version='1.0' encoding='utf-8'?><feed xmlns='http://www.w3.org/2005/Atom'><title>Stadtanzeiger</title>"
            "<link href='https://news.example/'/>\n")
    f.writelines(entry.format(i=i, m=i % 60) for i in range(1000))
    f.write("</feed>\n")
PY
corpus=../shared/corpus
if [ -d "$corpus" ]; then
  cp "$corpus"/rss/*.xml "$corpus"/podcast/*.xml "$corpus"/rdf/*.xml "$corpus"/atom/*.xml "$work/corpus/"
fi

/usr/bin/python3 - "$feedinfo" "$reader" "$rounds" "$work/large" "$work/corpus" <<'PY'
import glob, os, resource, subprocess, sys, time, warnings
import feedparser
warnings.simplefilter("ignore")

feedinfo, reader, rounds, folders = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]

def best(run):
    return min(run() for _ in range(rounds))

def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime

def feedinfo_seconds(files):
    start = children_cpu()
    for path in files:
        subprocess.run([feedinfo, path], stdout=subprocess.DEVNULL, check=True)
    return children_cpu() - start

def feedparser_command_seconds(files):
    start = children_cpu()
    for path in files:
        subprocess.run([sys.executable, "-c", "import sys, feedparser; feedparser.parse(sys.argv[1])", path],
                       stdout=subprocess.DEVNULL, check=True)
    return children_cpu() - start

def feedparser_seconds(documents):
    start = time.process_time()
    for data in documents:
        feedparser.parse(data)
    return time.process_time() - start

print(f"feedparser {feedparser.__version__} against {os.path.basename(feedinfo)}, CPU time (best of {rounds} rounds)")
for folder in folders:
    files = sorted(glob.glob(os.path.join(folder, "*.xml")))
    if not files:
        continue
    documents = [open(path, "rb").read() for path in files]
    size = sum(len(d) for d in documents)
    ours = best(lambda: feedinfo_seconds(files))
    commands = best(lambda: feedparser_command_seconds(files))
    in_process = best(lambda: feedparser_seconds(documents))
    print(f"  {os.path.basename(folder)}: {len(files)} documents, {size / 1024:.0f} KB; feedinfo {ours * 1000:.1f} ms")
    print(f"    feedparser, one command per document   {commands * 1000:8.1f} ms: feedinfo {commands / ours:5.1f}x faster")
    print(f"    feedparser.parse() alone, in memory    {in_process * 1000:8.1f} ms: feedinfo {in_process / ours:5.1f}x faster")
    reading = float(subprocess.run([reader, "--read-files", *files], capture_output=True, text=True, check=True).stdout)
    print(f"    readers alone, in memory: feedparser.parse() {in_process * 1000:.1f} ms, "
          f"fromBytes + ReadFeedItems {reading * 1000:.2f} ms: {in_process / reading:.0f}x faster")
PY

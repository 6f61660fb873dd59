#!/usr/bin/env bash
# Brings the English translation, translations/strandline_en.ts, up to date with the program's
# texts (German, in tr() and QCoreApplication::translate in src/ and its .ui files): new texts
# come in unfinished, texts the sources no longer have go. Then translate the unfinished ones
# (Qt Linguist, /usr/lib/qt6/bin/linguist, or by hand: fill <translation> and drop its
# type="unfinished") and run this again; it lists what is still untranslated.
#
# --check changes nothing: it fails when the .ts is not exactly what an update would make of it
# (a text of the sources missing, one the sources no longer have) or has an unfinished entry, or
# when lupdate cannot read a text (a tr() without its context). The build's test runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

lupdate=${LUPDATE:-}
if [ -z "$lupdate" ]; then
  for candidate in /usr/lib/qt6/bin/lupdate "$(command -v lupdate-qt6 || true)" "$(command -v lupdate || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then lupdate=$candidate; break; fi
  done
fi
[ -n "$lupdate" ] || { echo "update-translations: lupdate not found (Debian: qt6-l10n-tools)" >&2; exit 1; }

ts=translations/strandline_en.ts
# No line numbers: the file changes only when the texts do.
options=(-locations none -no-obsolete -source-language de -target-language en src)

# The entries still to translate, one "context: source" a line: unfinished or empty ones, and
# those whose translation lost a placeholder (%1), the blanks around the text or an accelerator.
unfinished() {
  python3 - "$1" <<'PY'
import re, sys, xml.etree.ElementTree as ET
def shape(text):
    accelerators = len(re.findall(r"&(?!&)", text.replace("&&", "")))
    return (sorted(re.findall(r"%\d", text)), text[:len(text) - len(text.lstrip())],
            text[len(text.rstrip()):], accelerators)
for context in ET.parse(sys.argv[1]).getroot().iter("context"):
    name = context.findtext("name")
    for message in context.iter("message"):
        source = message.findtext("source")
        translation = message.find("translation")
        kind = translation.get("type")
        if kind is not None or not translation.text:
            print(f"  {name}: {source!r} ({kind or 'empty'})")
        elif shape(translation.text) != shape(source):
            print(f"  {name}: {source!r} (translated as {translation.text!r}: placeholders, blanks or & differ)")
PY
}

if [ "${1:-}" = "--check" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp "$ts" "$work/strandline_en.ts"
  "$lupdate" "${options[@]}" -ts "$work/strandline_en.ts" >"$work/lupdate.log" 2>&1
  failed=0
  if grep -E '^[^ ].*:[0-9]+: ' "$work/lupdate.log"; then
    echo "update-translations: lupdate cannot read the texts above" >&2
    failed=1
  fi
  if ! diff -u "$ts" "$work/strandline_en.ts" >"$work/diff"; then
    echo "update-translations: $ts does not match the program's texts:" >&2
    grep -E '^[-+] *<source>' "$work/diff" | sed 's/^/  /' >&2 || true
    failed=1
  fi
  left=$(unfinished "$work/strandline_en.ts")
  if [ -n "$left" ]; then
    echo "update-translations: untranslated entries:" >&2
    echo "$left" >&2
    failed=1
  fi
  if [ "$failed" -ne 0 ]; then
    echo "Run scripts/update-translations.sh, translate what it lists in $ts, and commit the file." >&2
    exit 1
  fi
  echo "update-translations: $ts is complete"
  exit 0
fi

"$lupdate" "${options[@]}" -ts "$ts"
left=$(unfinished "$ts")
if [ -n "$left" ]; then
  echo "Still to translate in $ts:"
  echo "$left"
fi

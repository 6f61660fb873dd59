#!/usr/bin/env bash
# check-package.sh PACKAGE.deb
# Looks into the built Debian package: every file the program needs is in its place (dpkg-deb -c),
# the desktop entry and the AppStream metainfo are valid, and lintian reports no error (its
# warnings are printed). Ends with exit code 1 at the first problem.
set -euo pipefail

package=${1:?usage: scripts/check-package.sh PACKAGE.deb}
problems=0
fail() { echo "check-package: $*" >&2; problems=$((problems + 1)); }

listing=$(dpkg-deb -c "$package" | awk '{print $6}' | sed 's|^\./|/|')
expected=(
  /usr/bin/strandline
  /usr/bin/feedinfo
  /usr/libexec/strandline/feedinfo-fetch
  /usr/share/strandline/Data.rcc
  /usr/share/strandline/Styles/Blau.style
  /usr/share/strandline/Styles/Schwarz.style
  /usr/share/applications/strandline.desktop
  /usr/share/metainfo/de.oberlinn.Strandline.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/strandline.svg
  /usr/share/man/man1/strandline.1.gz
  /usr/share/man/man1/feedinfo.1.gz
  /usr/share/doc/strandline/copyright
  /usr/share/doc/strandline/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/strandline.png")
done
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$listing" || fail "missing: $file"
done
# Everything lies under /usr; nothing of the build tree or the developer's machine.
if grep -v -e '^/$' -e '^/usr/' <<<"$listing" | grep -q .; then
  fail "outside /usr: $(grep -v -e '^/$' -e '^/usr/' <<<"$listing" | tr '\n' ' ')"
fi

depends=$(dpkg-deb -f "$package" Depends)
for library in libqt6widgets6 libqt6network6 libpugixml1v5 libgumbo1 libc6; do
  grep -q "$library" <<<"$depends" || fail "Depends names no $library: $depends"
done

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/strandline.desktop" || fail "desktop entry not valid"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/de.oberlinn.Strandline.metainfo.xml" \
  || fail "metainfo not valid"
gzip -dc "$unpacked/usr/share/man/man1/strandline.1.gz" | grep -q '^\.TH STRANDLINE 1' || fail "man page unreadable"

# lintian: errors fail the check, warnings are shown. Running as root needs its own permission.
lintian_output=$(lintian --allow-root --fail-on none --info "$package" 2>&1) || fail "lintian did not run"
echo "$lintian_output"
if grep -q '^E: ' <<<"$lintian_output"; then
  fail "lintian reports errors"
fi

if [ "$problems" -gt 0 ]; then
  echo "check-package: $problems problem(s) in $package" >&2
  exit 1
fi
echo "check-package: $package is complete and lintian-clean of errors" >&2

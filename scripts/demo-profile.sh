#!/usr/bin/env bash
# demo-profile.sh CONFIG_DIR
# Writes the demo profile into CONFIG_DIR, a folder to be handed to the program as
# XDG_CONFIG_HOME: the bundled demo feeds of resources/demo/ as local subscriptions, news and
# technology on the top band, sport on the bottom band, the bar docked at the top. The feeds are
# addressed by absolute "file:///" paths, so the profile is written for this checkout each time.
set -euo pipefail

config=${1:?usage: demo-profile.sh CONFIG_DIR}
demo="$(cd "$(dirname "$0")/../resources/demo" && pwd)"

# An INI value in quotes, so that commas or semicolons in a path stay part of the text.
quoted() {
  local text=${1//\\/\\\\}
  printf '"%s"' "${text//\"/\\\"}"
}

mkdir -p "$config/Oberlinn/Strandline"
cat >"$config/Oberlinn/Strandline/2.0.ini" <<INI
[General]
Position=Top
Monitor=0
Height=50
Fixed=1
AutoHide=0
ShowSubTicker=1
ShowButtons=1
ShowTickerOnNotify=1
PlaySoundOnNotify=0
SoundFile=Standard
TopSpeed=3
BottomSpeed=2
DrawingStyle=0
Style=Blau
Update=Start
UpdateInterval=0
Warnings=0

[Feeds]
Nachrichten\\URL=$(quoted "file://$demo/nachrichten.xml")
Nachrichten\\Category=Demo
Nachrichten\\Ticker=1
Nachrichten\\LimitType=0
Nachrichten\\Limit=0
Technik\\URL=$(quoted "file://$demo/technik.xml")
Technik\\Category=Demo
Technik\\Ticker=1
Technik\\LimitType=0
Technik\\Limit=0
Sport\\URL=$(quoted "file://$demo/sport.xml")
Sport\\Category=Demo
Sport\\Ticker=2
Sport\\LimitType=0
Sport\\Limit=0
INI

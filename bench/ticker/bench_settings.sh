#!/usr/bin/env bash
# bench_settings.sh PORT
# Prints the settings file the CPU benchmarks give the program: one band at the top, no buttons,
# the slowest speed, the bench feed served on 127.0.0.1:PORT loaded once at start.
set -euo pipefail
port=${1:?usage: bench_settings.sh PORT}
cat <<INI
[General]
Position=Top
Monitor=0
Height=50
Fixed=1
AutoHide=0
ShowSubTicker=0
ShowButtons=0
ShowTickerOnNotify=0
PlaySoundOnNotify=0
TopSpeed=1
DrawingStyle=0
Style=Blau
Update=Start
UpdateInterval=0
Warnings=0

[Feeds]
Bench\\URL="http://127.0.0.1:$port/feed.xml"
Bench\\Category=Bench
Bench\\Ticker=1
Bench\\LimitType=0
Bench\\Limit=0
INI

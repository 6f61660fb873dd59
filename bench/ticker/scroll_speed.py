#!/usr/bin/env python3
"""scroll_speed.py GEOMETRY [SECONDS]

Measures how fast the text in a strip of the screen ($DISPLAY) moves from right to left, in
pixels per second: grabs the strip GEOMETRY (WxH+X+Y, e.g. 1920x50+0+0) twice, SECONDS apart
(default 4), finds the horizontal shift that best lays the second picture over the first, and
prints it divided by the time between the two grabs. Only a strip that moves as one piece can be
measured (one band of text; a vertical background gradient is fine). In a Wayland session
without $DISPLAY the strip is grabbed with grim instead of ImageMagick's import.
"""
import os
import re
import subprocess
import sys
import time


def grab(geometry):
    """One picture of the strip as (time of the grab, width, height, RGB bytes)."""
    before = time.monotonic()
    if os.environ.get("WAYLAND_DISPLAY") and not os.environ.get("DISPLAY"):
        size, x, y = re.fullmatch(r"(\d+x\d+)\+(\d+)\+(\d+)", geometry).groups()
        command = ["grim", "-g", f"{x},{y} {size}", "-t", "ppm", "-"]
    else:
        command = ["import", "-window", "root", "-crop", geometry, "+repage", "-depth", "8", "ppm:-"]
    ppm = subprocess.run(command, check=True, capture_output=True).stdout
    after = time.monotonic()
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
    if not header or header.group(3) != b"255":
        sys.exit("scroll_speed: import gave no 8-bit PPM picture")
    width, height = int(header.group(1)), int(header.group(2))
    return (before + after) / 2, width, height, ppm[header.end():]


def columns(width, height, pixels):
    """The picture as a list of its columns, each one hashable value."""
    rows = [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]
    return [b"".join(row[x * 3:x * 3 + 3] for row in rows) for x in range(width)]


def best_shift(first, second):
    """The leftward shift s for which second[x] == first[x + s] holds for the most columns, and
    that share; shifts that leave less than a quarter of the width to compare are not tried."""
    width = len(first)
    best, best_share = 0, -1.0
    for shift in range(0, width - width // 4):
        overlap = width - shift
        same = sum(1 for x in range(overlap) if second[x] == first[x + shift])
        share = same / overlap
        if share > best_share:
            best, best_share = shift, share
    return best, best_share


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    geometry = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) == 3 else 4.0
    t0, width, height, pixels0 = grab(geometry)
    time.sleep(seconds)
    t1, _, _, pixels1 = grab(geometry)
    shift, share = best_shift(columns(width, height, pixels0), columns(width, height, pixels1))
    if share < 0.9:
        sys.exit(f"scroll_speed: no shift lays the two pictures over each other (best {shift} px, "
                 f"{100 * share:.0f}% of the columns)")
    print(f"{shift / (t1 - t0):.1f}")


if __name__ == "__main__":
    main()

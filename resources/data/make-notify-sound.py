#!/usr/bin/env python3
"""Writes notify.wav, the short chime the ticker plays when feeds changed.

Two soft bell tones a fifth apart (A5, then E6), each a fundamental with a little octave and a
slightly inharmonic overtone, a 6 ms attack and an exponential decay; the whole sound fades to
silence at its end. 16-bit PCM, mono, 44.1 kHz, peak at half of full scale. Deterministic: the
same file every run.

    python3 make-notify-sound.py [OUTPUT]    (default: notify.wav beside this script)
"""
import math
import os
import struct
import sys
import wave

RATE = 44100
LENGTH = 0.85          # seconds
PEAK = 0.5             # of full scale
ATTACK = 0.006         # seconds
DECAY = 0.22           # seconds until the tone has fallen to 1/e
FADE_OUT = 0.15        # seconds of linear fade at the end
# (start in seconds, frequency in Hz, loudness)
NOTES = [(0.0, 880.00, 0.85), (0.13, 1318.51, 1.0)]
# (multiple of the fundamental, loudness, extra decay factor)
PARTIALS = [(1.0, 1.0, 1.0), (2.0, 0.25, 1.8), (2.76, 0.06, 3.0)]


def bell(t, frequency):
    if t < 0:
        return 0.0
    attack = min(1.0, t / ATTACK)
    value = 0.0
    for multiple, loudness, faster in PARTIALS:
        value += loudness * math.exp(-t * faster / DECAY) * math.sin(2 * math.pi * frequency * multiple * t)
    return attack * value


def samples():
    count = int(RATE * LENGTH)
    raw = []
    for i in range(count):
        t = i / RATE
        value = sum(loud * bell(t - start, freq) for start, freq, loud in NOTES)
        remaining = LENGTH - t
        if remaining < FADE_OUT:
            value *= remaining / FADE_OUT
        raw.append(value)
    scale = PEAK / max(abs(v) for v in raw)
    return [int(round(v * scale * 32767)) for v in raw]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "notify.wav")
    with wave.open(output, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        data = samples()
        out.writeframes(struct.pack("<%dh" % len(data), *data))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the measurement screen's three sounds into resources/sounds/.

Each sound is a few soft, bell-like notes (a sine with two quiet overtones, a 5 ms rise and
an exponential fade), 16-bit mono at 22050 Hz. Nothing is random, so running this again
gives the same bytes; the WAV files are checked in beside it.

    python3 tools/make-sounds/make_sounds.py [output folder]
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
PEAK = 0.45  # of full scale: pleasant, never clipping when notes overlap

# (start in seconds, frequency in Hz, length in seconds)
SOUNDS = {
    # Ready: two rising notes, a fourth apart (the sensor is open, the preview begins).
    "measure_ready": [(0.00, 659.25, 0.28), (0.14, 880.00, 0.36)],
    # Start: one bright chord-like chime (the recording begins).
    "measure_start": [(0.00, 1046.50, 0.45), (0.00, 1318.51, 0.45)],
    # End: three falling notes of a major triad (the recording is done).
    "measure_end": [(0.00, 1046.50, 0.30), (0.15, 783.99, 0.30), (0.30, 523.25, 0.55)],
}


def note_sample(t, frequency, length):
    if t < 0.0 or t >= length:
        return 0.0
    rise = min(1.0, t / 0.005)
    fade = math.exp(-5.0 * t / length) * (1.0 - t / length)
    tone = (math.sin(2 * math.pi * frequency * t)
            + 0.25 * math.sin(2 * math.pi * 2 * frequency * t)
            + 0.08 * math.sin(2 * math.pi * 3 * frequency * t)) / 1.33
    return rise * fade * tone


def render(notes):
    total = max(start + length for start, _, length in notes) + 0.02
    frames = bytearray()
    for n in range(int(total * RATE)):
        t = n / RATE
        value = sum(note_sample(t - start, f, length) for start, f, length in notes) * PEAK
        value = max(-1.0, min(1.0, value))
        frames += struct.pack("<h", int(round(value * 32767)))
    return bytes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, notes in SOUNDS.items():
        path = os.path.join(folder, name + ".wav")
        with wave.open(path, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(render(notes))
        print(path)


if __name__ == "__main__":
    main()

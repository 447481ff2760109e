#!/usr/bin/env python3
"""Writes resources/sounds/TimerSound.wav, the measuring timer's sound: three short sine beeps,
16-bit mono PCM at 22050 Hz. Run from the repository root after changing the tones."""
import math
import struct
import wave

RATE = 22050
frames = bytearray()


def tone(freq, ms, vol=0.45):
    n = int(RATE * ms / 1000)
    for i in range(n):
        env = min(1.0, i / (RATE * 0.005), (n - i) / (RATE * 0.02))
        frames.extend(struct.pack('<h', int(32767 * vol * env * math.sin(2 * math.pi * freq * i / RATE))))


def silence(ms):
    frames.extend(b'\x00\x00' * int(RATE * ms / 1000))


for f in (880, 880, 1320):
    tone(f, 160)
    silence(90)
with wave.open('resources/sounds/TimerSound.wav', 'wb') as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(bytes(frames))

"""The demo's sounds, synthesised: square waves, sweeps and noise with simple envelopes, and
a short looping tune as a MIDI file."""

import math
import random

RATE = 22050


def square(frequency, t):
    return 1.0 if (frequency * t) % 1.0 < 0.5 else -1.0


def tone(frequencies, note_length, volume=0.35, decay=3.0):
    """Notes one after another, each a square wave fading out."""
    samples = []
    count = int(RATE * note_length)
    for frequency in frequencies:
        for i in range(count):
            t = i / RATE
            samples.append(volume * square(frequency, t) * math.exp(-decay * t / note_length))
    return samples


def sweep(start, end, length, volume=0.35, noise=0.0, seed=1):
    """A square wave gliding from one frequency to another, with some noise mixed in."""
    rng = random.Random(seed)
    samples = []
    phase = 0.0
    count = int(RATE * length)
    for i in range(count):
        progress = i / count
        frequency = start + (end - start) * progress
        phase += frequency / RATE
        wave = 1.0 if phase % 1.0 < 0.5 else -1.0
        value = (1 - noise) * wave + noise * rng.uniform(-1, 1)
        samples.append(volume * value * (1 - progress))
    return samples


def sounds():
    """(name, samples) of every sound effect."""
    return [
        ("snd_gem", tone([988, 1319, 1976], 0.05)),
        ("snd_shoot", sweep(1400, 300, 0.12, volume=0.25)),
        ("snd_hurt", sweep(220, 60, 0.3, volume=0.45, noise=0.5, seed=2)),
        ("snd_pop", sweep(600, 100, 0.15, volume=0.4, noise=0.8, seed=3)),
        ("snd_door", tone([523, 659, 784, 1047], 0.09, decay=1.5)),
        ("snd_heart", tone([659, 988], 0.08)),
    ]


# The tune: (beat, length in beats, note) for the lead and the bass, four bars of 4/4.
LEAD = [
    (0, 1, 72), (1, 0.5, 75), (1.5, 0.5, 77), (2, 1, 79), (3, 1, 75),
    (4, 1, 77), (5, 0.5, 75), (5.5, 0.5, 74), (6, 2, 72),
    (8, 1, 70), (9, 0.5, 72), (9.5, 0.5, 74), (10, 1, 75), (11, 1, 79),
    (12, 1, 77), (13, 1, 74), (14, 2, 79),
]
BASS = [(bar * 4 + beat, 0.5, note) for bar, note in enumerate((48, 44, 46, 43))
        for beat in (0, 1, 2, 3)]


def music_events(ticks_per_beat=96):
    events = [
        (0, bytes([0xFF, 0x51, 0x03]) + (500000).to_bytes(3, "big")),  # 120 beats a minute
        (0, bytes([0xC0, 80])),  # lead: square wave
        (0, bytes([0xC1, 38])),  # bass: synth bass
    ]
    for channel, notes, velocity in ((0, LEAD, 115), (1, BASS, 127)):
        for beat, length, note in notes:
            on = int(beat * ticks_per_beat)
            off = int((beat + length) * ticks_per_beat) - 4
            events.append((on, bytes([0x90 | channel, note, velocity])))
            events.append((off, bytes([0x80 | channel, note, 0])))
    return events

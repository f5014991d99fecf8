"""Small writers for the demo's assets: PNG pictures, WAV sounds and a MIDI file, with the
Python standard library only, so the assets can be remade on any machine with Python 3."""

import struct
import wave
import zlib


class Picture:
    """An RGBA picture; pixels are (r, g, b, a) tuples, transparent by default."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def get(self, x, y):
        return self.pixels[y][x]

    def paste(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                self.set(left + x, top + y, other.get(x, y))

    def rect(self, left, top, width, height, colour):
        for y in range(top, top + height):
            for x in range(left, left + width):
                self.set(x, y, colour)

    def save_png(self, path):
        rows = b"".join(
            b"\x00" + b"".join(bytes(pixel) for pixel in row) for row in self.pixels
        )

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", header))
            out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
            out.write(chunk(b"IEND", b""))


def from_text(rows, palette):
    """A picture drawn as text: one character per pixel, looked up in the palette."""
    picture = Picture(len(rows[0]), len(rows))
    for y, row in enumerate(rows):
        if len(row) != picture.width:
            raise ValueError("ragged picture row %d: %r" % (y, row))
        for x, char in enumerate(row):
            picture.set(x, y, palette[char])
    return picture


def save_wav(path, samples, rate=22050):
    """Writes mono 8-bit samples given as floats from -1 to 1."""
    data = bytes(max(0, min(255, int(round(128 + 127 * s)))) for s in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(1)
        out.setframerate(rate)
        out.writeframes(data)


def save_midi(path, events, ticks_per_beat=96):
    """Writes a one-track MIDI file. Events are (tick, bytes) pairs in any order."""
    track = b""
    now = 0
    for tick, message in sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80)):
        delta = tick - now
        now = tick
        track += variable_length(delta) + message
    track += variable_length(0) + b"\xff\x2f\x00"
    with open(path, "wb") as out:
        out.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, ticks_per_beat))
        out.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def variable_length(value):
    out = bytes([value & 0x7F])
    value >>= 7
    while value:
        out = bytes([0x80 | (value & 0x7F)]) + out
        value >>= 7
    return out

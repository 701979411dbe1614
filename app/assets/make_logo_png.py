#!/usr/bin/env python3
"""Draws the client's logo as logo.png with nothing but the standard library.

Run once from this folder: python3 make_logo_png.py [size]. A square filled with a diagonal blue
to violet gradient (the button clips it to a circle) and a white power symbol: an open ring with a
bar through its gap at the top. Edges are smoothed by 4 × 4 samples per pixel.

The default size is twice the largest the screens draw it: the wide home screen's power button
shows it 0.86 × 440 logical px across and breathes by 2.5 %, about 388 px, so the picture stays
sharp up to 200 % display scaling. Smaller places scale it down smoothly.
"""
import math
import struct
import sys
import zlib

TOP_LEFT = (0x2F, 0x8C, 0xFF)
BOTTOM_RIGHT = (0x6A, 0x4C, 0xF0)
WHITE = (0xFF, 0xFF, 0xFF)

RING_RADIUS = 0.24     # centre line of the ring, in units of the side
RING_HALF = 0.045      # half the stroke width
GAP = math.radians(38)  # half the opening at the top
BAR = (0.5, 0.20, 0.47)  # x, top, bottom of the bar
SAMPLES = 4


def in_symbol(x, y):
    dx, dy = x - 0.5, y - 0.53
    r = math.hypot(dx, dy)
    # Angle from straight up, either way.
    up = abs(math.atan2(dx, -dy))
    if abs(r - RING_RADIUS) <= RING_HALF and up >= GAP:
        return True
    # Round ends of the ring.
    for side in (-1, 1):
        ex = 0.5 + side * RING_RADIUS * math.sin(GAP)
        ey = 0.53 - RING_RADIUS * math.cos(GAP)
        if math.hypot(x - ex, y - ey) <= RING_HALF:
            return True
    bx, top, bottom = BAR
    if abs(x - bx) <= RING_HALF and top <= y <= bottom:
        return True
    return math.hypot(x - bx, y - top) <= RING_HALF or math.hypot(x - bx, y - bottom) <= RING_HALF


def pixel(px, py, size):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            if in_symbol((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size):
                hits += 1
    share = hits / (SAMPLES * SAMPLES)
    t = (px + py) / (2 * size)
    base = [a + (b - a) * t for a, b in zip(TOP_LEFT, BOTTOM_RIGHT)]
    return bytes(round(c + (w - c) * share) for c, w in zip(base, WHITE)) + b"\xff"


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def sub_filtered(row):
    """One scanline with PNG filter 1 (each byte less the byte of the pixel to its left)."""
    out = bytearray(row[:4])
    out += bytes((row[i] - row[i - 4]) & 0xFF for i in range(4, len(row)))
    return b"\x01" + bytes(out)


def main():
    size = int(sys.argv[1]) if len(sys.argv) > 1 else 2 * math.ceil(0.86 * 440 * 1.025)
    rows = b"".join(sub_filtered(b"".join(pixel(x, y, size) for x in range(size))) for y in range(size))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open("logo.png", "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the Velotune icon (velotune.ico): a blue tile with a white eighth note, at 16, 32 and
48 pixels in 32-bit colour with alpha. Run it again after changing the drawing; the .ico is kept
in the repository so that building needs no image tools."""

import math
import struct
import sys

SIZES = (16, 32, 48)
SUPERSAMPLING = 4


def inside_tile(x, y):
    """A rounded square filling the unit square."""
    radius = 0.18
    cx = min(max(x, radius), 1 - radius)
    cy = min(max(y, radius), 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def inside_note(x, y):
    """An eighth note: a tilted oval head, a stem and a flag."""
    hx, hy = x - 0.40, y - 0.70
    angle = math.radians(-25)
    u = hx * math.cos(angle) - hy * math.sin(angle)
    v = hx * math.sin(angle) + hy * math.cos(angle)
    head = (u / 0.15) ** 2 + (v / 0.10) ** 2 <= 1
    stem = 0.49 <= x <= 0.56 and 0.20 <= y <= 0.68
    flag = 0.56 <= x <= 0.76 and 0.20 <= y <= 0.45 and (y - 0.20) >= (x - 0.56) * 0.9 \
        and (y - 0.20) <= (x - 0.56) * 0.9 + 0.11
    return head or stem or flag


def pixel(size, px, py):
    """Blue, white or transparent, averaged over a grid of samples; returns B, G, R, A."""
    tile = note = 0
    for sy in range(SUPERSAMPLING):
        for sx in range(SUPERSAMPLING):
            x = (px + (sx + 0.5) / SUPERSAMPLING) / size
            y = (py + (sy + 0.5) / SUPERSAMPLING) / size
            if inside_tile(x, y):
                tile += 1
                note += inside_note(x, y)
    samples = SUPERSAMPLING * SUPERSAMPLING
    if tile == 0:
        return 0, 0, 0, 0
    white = note / tile
    blue = (0xB0, 0x5A, 0x1E)  # B, G, R of a deep blue
    b, g, r = (round(c + (255 - c) * white) for c in blue)
    return b, g, r, round(255 * tile / samples)


def image(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    mask = bytearray()
    mask_row = ((size + 31) // 32) * 4
    for py in reversed(range(size)):
        bits = bytearray(mask_row)
        for px in range(size):
            b, g, r, a = pixel(size, px, py)
            colour += bytes((b, g, r, a))
            if a == 0:
                bits[px // 8] |= 0x80 >> (px % 8)
        mask += bits
    return header + colour + mask


def main(path):
    images = [image(size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "velotune.ico")

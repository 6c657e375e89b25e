#!/usr/bin/env python3
"""Draws the start-up window's picture, resources/splash.bmp: an 8-bit bitmap in run-length
form (a measuring machine's gantry over a part, on a blue ground). The window writes the
product title and version over it. Standard library only:
python3 scripts/draw_splash_picture.py
"""
import os
import struct
import sys

W, H = 400, 240
PALETTE = [
    (16, 32, 96),     # 0 ground
    (24, 48, 128),    # 1 ground, lighter band
    (200, 200, 208),  # 2 gantry
    (120, 120, 136),  # 3 gantry shade
    (224, 144, 32),   # 4 part
    (160, 96, 16),    # 5 part shade
    (220, 32, 32),    # 6 probe tip
    (250, 250, 250),  # 7 table line
    (64, 64, 72),     # 8 table
]


def draw():
    px = [[0] * W for _ in range(H)]

    def rect(x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(H, y1)):
            for x in range(max(0, x0), min(W, x1)):
                px[y][x] = c

    for y in range(H):
        if (y // 12) % 2:
            rect(0, y, W, y + 1, 1)
    rect(20, 196, 380, 214, 8)          # granite table
    rect(20, 196, 380, 198, 7)
    rect(60, 60, 76, 196, 2)            # gantry legs and bridge
    rect(76, 60, 80, 196, 3)
    rect(300, 60, 316, 196, 2)
    rect(316, 60, 320, 196, 3)
    rect(60, 48, 320, 64, 2)
    rect(60, 64, 320, 68, 3)
    rect(176, 40, 208, 76, 2)           # carriage and ram
    rect(186, 76, 198, 140, 2)
    rect(198, 76, 200, 140, 3)
    for y in range(140, 152):           # probe tip, a small disc
        for x in range(186, 200):
            if (x - 192.5) ** 2 + (y - 146) ** 2 <= 30:
                px[y][x] = 6
    rect(140, 160, 250, 196, 4)         # the part
    rect(250, 164, 256, 196, 5)
    rect(140, 156, 250, 160, 5)
    return px


def rle8(px):
    out = bytearray()
    for row in reversed(px):            # bottom-up rows
        x = 0
        while x < W:
            c = row[x]
            n = 1
            while x + n < W and row[x + n] == c and n < 255:
                n += 1
            out += bytes((n, c))
            x += n
        out += b"\x00\x00"
    out[-2:] = b"\x00\x01"
    return bytes(out)


def bmp(px):
    image = rle8(px)
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 1, len(image), 2835, 2835, len(PALETTE), 0)
    offset = 14 + len(info) + len(colours)
    header = b"BM" + struct.pack("<IHHI", offset + len(image), 0, 0, offset)
    return header + info + colours + image


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "splash.bmp")
    with open(out, "wb") as f:
        f.write(bmp(draw()))


if __name__ == "__main__":
    main()

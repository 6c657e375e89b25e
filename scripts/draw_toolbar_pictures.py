#!/usr/bin/env python3
"""Draws the main window's tool-bar picture strips as PNG files under resources/toolbars.

Each strip holds one 16 x 15 picture per button of its bar, on the button-face grey, in
the order of the bar's buttons (gaps take no picture). Only the standard library is used,
so the pictures can be drawn again anywhere: python3 scripts/draw_toolbar_pictures.py
"""
import math
import os
import struct
import sys
import zlib

W, H = 16, 15
FACE = (192, 192, 192)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
RED = (192, 0, 0)
GREEN = (0, 128, 0)
BLUE = (0, 0, 192)
NAVY = (0, 0, 128)
TEAL = (0, 128, 128)
PURPLE = (128, 0, 128)
ORANGE = (224, 128, 0)
YELLOW = (255, 255, 0)


class Cell:
    def __init__(self):
        self.px = [[FACE] * W for _ in range(H)]

    def set(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def rect(self, x0, y0, x1, y1, c, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge:
                    self.set(x, y, c)
                elif fill:
                    self.set(x, y, fill)

    def ellipse(self, cx, cy, rx, ry, c, fill=None):
        def inside(x, y):
            return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0

        for y in range(H):
            for x in range(W):
                if not inside(x, y):
                    continue
                rim = not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if rim:
                    self.set(x, y, c)
                elif fill:
                    self.set(x, y, fill)

    def poly(self, points, c, fill=None):
        if fill:
            ys = [p[1] for p in points]
            for y in range(min(ys), max(ys) + 1):
                xs = []
                n = len(points)
                for i in range(n):
                    (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
                    if (ya <= y < yb) or (yb <= y < ya):
                        xs.append(xa + (y - ya) * (xb - xa) / (yb - ya))
                xs.sort()
                for i in range(0, len(xs) - 1, 2):
                    for x in range(int(math.ceil(xs[i])), int(math.floor(xs[i + 1])) + 1):
                        self.set(x, y, fill)
        for i in range(len(points)):
            a, b = points[i], points[(i + 1) % len(points)]
            self.line(a[0], a[1], b[0], b[1], c)

    def arrow(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y1, c)
        ang = math.atan2(y1 - y0, x1 - x0)
        for side in (-1, 1):
            a = ang + math.pi + side * 0.6
            self.line(x1, y1, round(x1 + 3 * math.cos(a)), round(y1 + 3 * math.sin(a)), c)


# Glyphs of the features; `ink` distinguishes the measured, automatic-direction, CAD and
# constructed variants of the same shape.
def point(c, ink):
    c.line(3, 7, 11, 7, GREY)
    c.line(7, 3, 7, 11, GREY)
    c.rect(6, 6, 8, 8, ink, ink)


def line(c, ink):
    c.line(2, 12, 13, 2, ink)
    c.line(3, 12, 14, 2, ink)
    c.rect(2, 11, 3, 12, RED, RED)
    c.rect(12, 2, 13, 3, RED, RED)


def circle(c, ink):
    c.ellipse(7.5, 7, 6.4, 6.4, ink)
    c.set(7, 7, RED)
    c.set(8, 7, RED)


def plane(c, ink):
    c.poly([(1, 11), (5, 4), (14, 4), (10, 11)], ink, WHITE)


def sphere(c, ink):
    c.ellipse(7.5, 7, 6.4, 6.4, ink, WHITE)
    c.ellipse(7.5, 7, 6, 2.2, GREY)
    c.ellipse(7.5, 7, 6.4, 6.4, ink)


def cylinder(c, ink):
    c.rect(3, 3, 12, 11, FACE, WHITE)
    c.line(3, 3, 3, 11, ink)
    c.line(12, 3, 12, 11, ink)
    c.ellipse(7.5, 3, 4.9, 2.4, ink, WHITE)
    c.ellipse(7.5, 11, 4.9, 2.4, ink)


def cone(c, ink):
    c.poly([(7, 1), (13, 11), (2, 11)], ink, WHITE)
    c.ellipse(7.5, 11, 5.6, 2.4, ink)


def surface_points(c, ink):
    for x, y in ((3, 10), (6, 8), (9, 9), (12, 6), (5, 4), (10, 3)):
        c.rect(x, y, x + 1, y + 1, ink, ink)


def undo(c, ink):
    c.ellipse(8, 8, 5, 5, ink)
    c.rect(2, 8, 8, 13, FACE, FACE)
    c.arrow(3, 8, 3, 11, ink)
    c.line(8, 13, 13, 13, FACE)


def auto_direction(c, ink):
    c.arrow(2, 12, 12, 2, ink)
    c.arrow(13, 12, 3, 12, RED)


def empty(c, ink):
    pass


def bisector(c, ink):
    c.line(2, 12, 13, 2, ink)
    c.line(2, 2, 13, 12, ink)
    c.line(7, 1, 7, 13, RED)


def distance(c, ink):
    c.line(2, 2, 2, 12, ink)
    c.line(13, 2, 13, 12, ink)
    c.arrow(7, 7, 3, 7, RED)
    c.arrow(8, 7, 12, 7, RED)


def intersect(c, ink):
    c.line(1, 11, 14, 3, ink)
    c.line(1, 3, 14, 11, ink)
    c.rect(6, 6, 8, 8, RED, RED)


def angle(c, ink):
    c.line(2, 12, 14, 12, ink)
    c.line(2, 12, 11, 2, ink)
    c.ellipse(2, 12, 6, 6, RED)
    c.rect(0, 13, 15, 14, FACE, FACE)
    c.line(2, 12, 14, 12, ink)


# Views and graphic tools.
def axes(c, h, v, hcol, vcol):
    c.arrow(3, 12, 13, 12, hcol)
    c.arrow(3, 12, 3, 2, vcol)
    c.set(12, 9, hcol)
    c.set(6, 3, vcol)
    _ = h, v


def view_xy(c, ink):
    axes(c, "X", "Y", RED, GREEN)


def view_zx(c, ink):
    axes(c, "X", "Z", RED, BLUE)


def view_yz(c, ink):
    axes(c, "Y", "Z", GREEN, BLUE)


def view_iso(c, ink):
    c.arrow(7, 8, 14, 12, RED)
    c.arrow(7, 8, 1, 12, GREEN)
    c.arrow(7, 8, 7, 1, BLUE)


def view_mcs(c, ink):
    c.rect(2, 2, 13, 12, ink)
    c.arrow(4, 10, 10, 10, RED)
    c.arrow(4, 10, 4, 4, GREEN)


def zoom_in(c, ink):
    c.ellipse(6, 6, 5, 5, ink, WHITE)
    c.line(10, 10, 14, 14, ink)
    c.line(4, 6, 8, 6, BLACK)
    c.line(6, 4, 6, 8, BLACK)


def zoom_out(c, ink):
    c.ellipse(6, 6, 5, 5, ink, WHITE)
    c.line(10, 10, 14, 14, ink)
    c.line(4, 6, 8, 6, BLACK)


def pan(c, ink):
    c.arrow(7, 7, 7, 1, ink)
    c.arrow(7, 7, 7, 13, ink)
    c.arrow(7, 7, 1, 7, ink)
    c.arrow(7, 7, 14, 7, ink)


def zoom_fit(c, ink):
    c.rect(1, 1, 14, 13, ink)
    c.rect(5, 5, 10, 9, RED, WHITE)
    c.arrow(4, 4, 2, 2, ink)
    c.arrow(11, 10, 13, 12, ink)


# Coordinate systems.
def quick_pcs(c, ink):
    axes(c, "X", "Y", RED, GREEN)
    c.poly([(9, 1), (6, 6), (9, 6), (7, 10), (12, 4), (9, 4), (11, 1)], ORANGE, YELLOW)


def orient(c, ink):
    c.poly([(1, 11), (5, 6), (14, 6), (10, 11)], ink, WHITE)
    c.arrow(8, 9, 8, 1, RED)


def align(c, ink):
    c.line(1, 12, 14, 12, ink)
    c.line(2, 10, 13, 4, GREY)
    c.arrow(9, 7, 12, 11, RED)


def origin(c, ink):
    c.line(1, 7, 14, 7, GREY)
    c.line(7, 1, 7, 13, GREY)
    c.ellipse(7, 7, 3, 3, RED, RED)


def pcs_manager(c, ink):
    c.rect(1, 1, 14, 13, ink, WHITE)
    for y in (4, 7, 10):
        c.line(3, y, 12, y, ink)


# Part program run and editing.
def run(c, ink):
    c.poly([(4, 2), (12, 7), (4, 12)], ink, GREEN)


def stop(c, ink):
    c.rect(3, 3, 11, 11, ink, RED)


def pause(c, ink):
    c.rect(3, 2, 5, 12, ink, ink)
    c.rect(9, 2, 11, 12, ink, ink)


def single_step(c, ink):
    c.poly([(2, 2), (9, 7), (2, 12)], ink, GREEN)
    c.rect(11, 2, 12, 12, ink, ink)


def recall(c, ink):
    c.rect(2, 1, 11, 13, ink, WHITE)
    c.line(4, 4, 9, 4, GREY)
    c.line(4, 7, 9, 7, GREY)
    c.arrow(14, 10, 7, 10, RED)


def insert(c, ink):
    c.rect(2, 1, 11, 13, ink, WHITE)
    c.line(4, 4, 9, 4, GREY)
    c.line(4, 10, 9, 10, GREY)
    c.line(1, 7, 13, 7, RED)
    c.line(7, 5, 7, 9, RED)


def move(c, ink):
    c.rect(2, 1, 11, 13, ink, WHITE)
    c.line(4, 4, 9, 4, GREY)
    c.arrow(13, 11, 13, 3, RED)


MEASURED = BLACK
AUTO = GREEN
CAD = TEAL
CONSTRUCTED = PURPLE

GLYPHS = {
    10050: (point, MEASURED), 10052: (line, MEASURED), 10054: (circle, MEASURED), 10056: (plane, MEASURED),
    10058: (sphere, MEASURED), 10060: (cylinder, MEASURED), 10062: (cone, MEASURED),
    149: (surface_points, MEASURED), 10121: (undo, NAVY), 40230: (auto_direction, NAVY),
    953: (line, CAD), 915: (plane, CAD), 954: (circle, CAD), 918: (sphere, CAD), 916: (cylinder, CAD),
    917: (cone, CAD), 57345: (empty, BLACK),
    10073: (line, CONSTRUCTED), 10074: (circle, CONSTRUCTED), 10075: (plane, CONSTRUCTED),
    380: (cylinder, CONSTRUCTED), 379: (cone, CONSTRUCTED), 378: (sphere, CONSTRUCTED),
    10067: (bisector, CONSTRUCTED), 10068: (distance, CONSTRUCTED), 10070: (intersect, CONSTRUCTED),
    10071: (angle, CONSTRUCTED),
    10125: (view_xy, NAVY), 10126: (view_zx, NAVY), 10127: (view_yz, NAVY), 10128: (view_iso, NAVY),
    10130: (view_mcs, NAVY), 10136: (zoom_in, NAVY), 10137: (zoom_out, NAVY), 10138: (pan, NAVY),
    10139: (zoom_fit, NAVY),
    505: (quick_pcs, BLACK), 10041: (orient, RED), 10042: (align, BLACK), 10043: (origin, BLACK),
    10047: (pcs_manager, RED),
    10013: (run, BLACK), 10188: (stop, BLACK), 798: (pause, NAVY), 903: (single_step, BLACK),
    10080: (recall, BLACK), 10119: (insert, BLACK), 10207: (move, BLACK),
}

# The buttons of each picture strip, as the frame's bars list them (0 is a gap).
FEATURES = [10050, 10052, 10056, 10054, 10058, 10060, 10062, 149, 10121, 40230]
CONSTRUCTIONS = [10073, 10074, 10075, 380, 379, 378, 0, 10067, 10068, 10070, 10071]
STRIPS = {
    879: [10125, 10126, 10127, 10128, 10130, 0, 10136, 10137, 10138, 10139],
    308: [505, 0, 10041, 10042, 10043, 10047],
    310: FEATURES,
    341: FEATURES,
    881: [953, 915, 954, 918, 916, 917, 10121, 57345, 57345, 57345],
    312: CONSTRUCTIONS,
    880: CONSTRUCTIONS,
    314: [10013, 10188, 798, 903],
    316: [10080, 10119, 10207, 10121],
}
# The automatic-direction image of the feature bar shows its glyphs in green.
INK_OVERRIDE = {341: AUTO, 880: CAD}


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def strip(bar_id, buttons):
    cells = []
    for button in buttons:
        if button == 0:
            continue
        glyph, ink = GLYPHS[button]
        if bar_id in INK_OVERRIDE and ink in (MEASURED, CONSTRUCTED):
            ink = INK_OVERRIDE[bar_id]
        cell = Cell()
        glyph(cell, ink)
        cells.append(cell)
    rows = [[px for cell in cells for px in cell.px[y]] for y in range(H)]
    return png(W * len(cells), H, rows)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "toolbars")
    out = sys.argv[1] if len(sys.argv) > 1 else root
    os.makedirs(out, exist_ok=True)
    for bar_id, buttons in STRIPS.items():
        with open(os.path.join(out, "bar_%d.png" % bar_id), "wb") as f:
            f.write(strip(bar_id, buttons))


if __name__ == "__main__":
    main()

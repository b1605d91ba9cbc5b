#!/usr/bin/python3
"""Draws every picture, icon and cursor of Tagwise into art/images/.

Run with Debian's python3 and python3-pil (tools/install-deps.sh --dev):

    tools/art/generate.py                      # rewrite art/images/ and art/icons/
    tools/art/generate.py --contact-sheet x.png  # also a x3 overview to look at

art/images/ is embedded into the program; art/icons/ holds the application
icon for the desktop's icon theme at the larger sizes and as SVG, drawn from
the same design as the 32 x 32 icon.

The output is committed; the build only embeds it. The same fonts and the
same Pillow give the same bytes on every run: nothing here depends on time,
locale or a random seed. The GIF, ICO and CUR files are written by this
script itself, so their headers are exactly what the program expects (Pillow
would add extension blocks to a GIF and writes icons as PNG or 32-bit).
"""

import argparse
import io
import math
import re
import struct
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "art" / "images"
ICONS_OUT = ROOT / "art" / "icons"
THEME_ICON_SIZES = (48, 64, 128, 256)
CATALOGUE = ROOT / "navigation" / "catalogue.h"

# Fonts, all from Debian packages: fonts-liberation and fonts-dancingscript.
ITALIC = "/usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf"
BOLD = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
SCRIPT = "/usr/share/fonts/opentype/dancingscript/DancingScript-Bold.otf"

MAKER_NAME = "Tagwise Learnware"

# The standard 16-colour palette, in the order of the 4-bit icon palette.
BLACK, MAROON, GREEN, OLIVE = (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0)
NAVY, PURPLE, TEAL, SILVER = (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192)
GREY, RED, LIME, YELLOW = (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0)
BLUE, FUCHSIA, AQUA, WHITE = (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)
PALETTE16 = [BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER,
             GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE]


# --- small colour helpers ---------------------------------------------------

def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def ramp(stops, v):
    """Colour at v along [(position, colour), ...], positions ascending."""
    if v <= stops[0][0]:
        return stops[0][1]
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if v <= p1:
            return lerp(c0, c1, (v - p0) / (p1 - p0))
    return stops[-1][1]


class Canvas:
    """A float RGB picture: drawn pixel by pixel, then rounded once."""

    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.px = [[tuple(map(float, colour)) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, colour, alpha):
        if alpha <= 0:
            return
        self.px[y][x] = lerp(self.px[y][x], colour, min(alpha, 1.0))

    def text(self, string, font_path, size, colour, baseline, centre_x=None):
        """Antialiased text; the ink is centred about centre_x (or the canvas)."""
        font = ImageFont.truetype(font_path, size)
        left, top, right, bottom = font.getbbox(string, anchor="ls")
        ink_width = right - left
        centre = (self.width - 1) / 2 if centre_x is None else centre_x
        x0 = round(centre - (ink_width - 1) / 2) - left
        mask = Image.new("L", (self.width, self.height), 0)
        ImageDraw.Draw(mask).text((x0, baseline + 1), string, font=font, fill=255, anchor="ls")
        data = mask.load()
        for y in range(self.height):
            for x in range(self.width):
                self.blend(x, y, colour, data[x, y] / 255)
        return mask

    def image(self):
        img = Image.new("RGB", (self.width, self.height))
        img.putdata([tuple(int(round(clamp(c, 0, 255))) for c in p) for row in self.px for p in row])
        return img


def rounded_box_distance(px, py, x0, y0, x1, y1, radius):
    """Signed distance from a point to a rounded rectangle covering pixels x0..x1, y0..y1."""
    cx, cy = (x0 + x1 + 1) / 2, (y0 + y1 + 1) / 2
    hx, hy = (x1 + 1 - x0) / 2, (y1 + 1 - y0) / 2
    qx = abs(px - cx) - hx + radius
    qy = abs(py - cy) - hy + radius
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - radius


# --- section button: a glossy yellow capsule --------------------------------

SECTION_SIZE = (117, 34)
SECTION_SURROUND = (255, 255, 175)
HALO_OUTER = (255, 248, 160)
HALO_INNER = (240, 240, 159)
CAPTION_TEAL = (0, 64, 64)


def section_body(x, y):
    # Lit from above: rim, glare, body, darker lower edge.
    colour = ramp([
        (2, (191, 192, 96)), (3, (214, 208, 94)), (4, (223, 215, 95)), (6.5, (236, 232, 130)),
        (8, (255, 255, 255)), (9.5, (255, 255, 228)), (11, (255, 255, 175)),
        (12.5, (223, 220, 108)), (14, (207, 208, 80)), (21, (207, 208, 80)),
        (23, (207, 199, 64)), (24.5, (176, 182, 63)), (26, (160, 166, 56)),
    ], y)
    # The right end turns away from the light.
    colour = lerp(colour, (95, 95, 15), 0.85 * smoothstep(99, 113.5, x))
    colour = lerp(colour, (176, 182, 63), 0.35 * (1 - smoothstep(3, 7, x)))
    return colour


def draw_section(caption):
    w, h = SECTION_SIZE
    c = Canvas(w, h, SECTION_SURROUND)
    for y in range(h):
        for x in range(w):
            fx, fy = x + 0.5, y + 0.5
            d = rounded_box_distance(fx, fy, 3, 2, 113, 26, 5)
            # Halo: only along the long edges, so the corners stay pure.
            edge = smoothstep(1, 7, x) * (1 - smoothstep(109, 115, x))
            if y in (0, h - 1):
                c.blend(x, y, HALO_OUTER, edge)
            elif y in (1, h - 2):
                c.blend(x, y, HALO_INNER, edge)
            # Soft shadow under the bar.
            shadow = 0.0 if y < 27 else ramp([(27, (1.0,) * 3), (28, (0.62,) * 3), (29, (0.32,) * 3),
                                              (30, (0.12,) * 3), (31, (0.0,) * 3)], y)[0]
            shadow *= smoothstep(3, 8, x) * (1 - smoothstep(110, 116, x))
            c.blend(x, y, (128, 128, 48), shadow)
            coverage = clamp(0.5 - d)
            if coverage > 0:
                body = section_body(x, y)
                # A darker line just inside the outline gives the bar its edge.
                rim = 1 - smoothstep(0.0, 1.4, -d)
                body = lerp(body, (191, 192, 96) if y < 14 else (150, 156, 50), 0.6 * rim)
                c.blend(x, y, body, coverage)
    c.text(caption, ITALIC, 14, CAPTION_TEAL, baseline=18, centre_x=56)
    return c.image()


# --- step buttons: a lime ellipse with a drop shadow -------------------------

STEP_SIZE = (117, 40)
STEP_SURROUND = (255, 254, 175)


def ellipse_distance(px, py, cx, cy, a, b):
    """Signed distance in pixels to an ellipse, to first order near its outline."""
    nx, ny = (px - cx) / a, (py - cy) / b
    k = math.hypot(nx, ny)
    if k < 1e-9:
        return -min(a, b)
    gradient = math.hypot(nx / a, ny / b) / k
    return (k - 1) / gradient


def draw_step(caption):
    w, h = STEP_SIZE
    c = Canvas(w, h, STEP_SURROUND)
    cx, cy, a, b = 57.5, 17.0, 53.5, 15.0  # x 4..110, rows 2..31
    for y in range(h):
        for x in range(w):
            fx, fy = x + 0.5, y + 0.5
            # Drop shadow: the ellipse moved down and a little right, heavier
            # (reaching further down) under the right half.
            heavy = smoothstep(20, 95, fx)
            sd = ellipse_distance(fx, fy, cx + 1.5, cy + 2.0 + 2.5 * heavy, a - 1, b)
            if fy > cy:
                colour = ramp([(0, (32, 33, 16)), (1, (63, 63, 47)), (2.5, (192, 194, 128)),
                               (4, (255, 248, 160)), (5.5, STEP_SURROUND)], sd + 1.2 * (1 - heavy))
                c.blend(x, y, colour, 1.0)
            d = ellipse_distance(fx, fy, cx, cy, a, b)
            coverage = clamp(0.5 - d)
            if coverage > 0:
                t = (fy - (cy - b)) / (2 * b)
                body = ramp([(0.0, (175, 224, 0)), (0.45, (159, 208, 0)), (0.75, (143, 192, 0)),
                             (0.9, (103, 152, 0)), (1.0, (63, 112, 0))], t)
                # Glare across the upper half.
                gk = math.hypot((fx - cx) / (a * 0.82), (fy - (cy - b * 0.45)) / (b * 0.42))
                body = lerp(body, (252, 252, 182), clamp((1 - gk) * 2.2) * 0.92)
                # A darker rim at the lower edge.
                rim = clamp(1 + d / 1.6)
                body = lerp(body, (63, 112, 0) if fy > cy else (143, 192, 0), rim * 0.8)
                c.blend(x, y, body, coverage)
    c.text(caption, BOLD, 12, BLACK, baseline=20, centre_x=57)
    return c.image()


# --- plates: About and the banner -------------------------------------------

def draw_plate(size, box, surround, halo, caption, font_size, baseline):
    w, h = size
    x0, y0, x1, y1 = box
    lean = 2.0  # the sides lean outwards towards the base
    radius = 4.0
    height = y1 + 1 - y0
    c = Canvas(w, h, surround)

    def plate_distance(px, py):
        t = clamp((py - y0) / height)
        left = x0 + lean * (1 - t)
        right = x1 + 1 - lean * (1 - t)
        d = max(left - px, px - right, y0 - py, py - (y1 + 1))
        # Rounded top corners.
        if py < y0 + radius:
            for ccx in (left + radius, right - radius):
                if (px < ccx and ccx == left + radius) or (px > ccx and ccx == right - radius):
                    d = max(d, math.hypot(px - ccx, py - (y0 + radius)) - radius)
        return d

    for y in range(h):
        for x in range(w):
            fx, fy = x + 0.5, y + 0.5
            # Halo along the top and bottom, away from the corners.
            span = smoothstep(x0 + 2, x0 + 8, fx) * (1 - smoothstep(x1 - 7, x1 - 1, fx))
            if y < y0:
                c.blend(x, y, halo, span * (0.55 + 0.45 * (y + 1) / y0))
            below = y - y1
            if below > 0:
                c.blend(x, y, halo, span)
                shade = ramp([(1, (111, 111, 79)), (2, (144, 151, 96)), (3, (191, 184, 127)),
                              (4.5, halo)], below)
                if below < 4.5:
                    c.blend(x, y, shade, smoothstep(x0, x0 + 4, fx) * (1 - smoothstep(x1 - 1, x1 + 3, fx)))
            d = plate_distance(fx, fy)
            coverage = clamp(0.5 - d)
            if coverage <= 0:
                continue
            inside = -d
            ty = y - y0
            face = ramp([(0, (80, 80, 80)), (1.5, (128, 128, 128)), (3, (232, 232, 232)),
                         (height * 0.35, (255, 255, 255)), (height - 4, (192, 192, 192)),
                         (height - 3, (208, 215, 208)), (height - 1.5, (208, 215, 208)),
                         (height - 1, (176, 176, 176))], ty)
            # Brushed streaks across the face.
            if 4 <= ty < height - 4 and ty % 4 == 1:
                face = lerp(face, (240, 240, 240), 0.7 * clamp(math.sin(x * 0.13 + ty * 1.7) + 0.3))
            # Bevelled sides: lit on the left, shaded on the right.
            if inside < 1.5 and 2 <= ty < height - 3:
                side = (128, 128, 128) if fx > (x0 + x1) / 2 else (160, 160, 160)
                face = lerp(face, side, 0.7 * (1 - inside / 1.5))
            c.blend(x, y, face, coverage)
    c.text(caption, BOLD, font_size, BLACK, baseline=baseline, centre_x=(x0 + x1) / 2)
    return c.image()


# --- logo mark: the monogram "T" in four flat colours ------------------------

def draw_logo_mark():
    img = Image.new("RGB", (60, 59), WHITE)
    d = ImageDraw.Draw(img)
    d.rectangle((5, 4, 54, 54), outline=BLACK)
    # Each stroke: black outline, 3 yellow, 3 green, black outline.
    bar = (14, 13, 45, 20)
    stem = (26, 20, 33, 46)
    d.rectangle(bar, fill=BLACK)
    d.rectangle(stem, fill=BLACK)
    d.rectangle((bar[0] + 1, bar[1] + 1, bar[2] - 1, bar[1] + 3), fill=YELLOW)
    d.rectangle((bar[0] + 1, bar[1] + 4, bar[2] - 1, bar[1] + 6), fill=GREEN)
    # The stem's stripes run up into the bar's green stripe, so the T reads as one shape.
    d.rectangle((stem[0] + 1, bar[1] + 4, stem[0] + 3, stem[3] - 1), fill=YELLOW)
    d.rectangle((stem[0] + 4, bar[1] + 7, stem[0] + 6, stem[3] - 1), fill=GREEN)
    return img


# --- maker's logo: script lettering with a soft shadow -----------------------

def draw_maker_logo():
    w, h = 335, 60
    font = ImageFont.truetype(SCRIPT, 44)
    left, top, right, bottom = font.getbbox(MAKER_NAME, anchor="ls")
    # Ink over x 9.., rows 8..: place the bounding box there.
    origin = (9 - left, 8 - top)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).text(origin, MAKER_NAME, font=font, fill=255, anchor="ls")
    shadow = Image.new("L", (w, h), 0)
    shadow.paste(mask, (3, 3))
    shadow = shadow.filter(ImageFilter.GaussianBlur(1.6))
    out = Image.new("L", (w, h), 255)
    s, m, o = shadow.load(), mask.load(), out.load()
    for y in range(h):
        for x in range(w):
            grey = 255 - 0.55 * s[x, y]
            grey = grey * (1 - m[x, y] / 255)
            o[x, y] = int(round(grey))
    return out


# --- 16-colour icons and the cursor ----------------------------------------

class Icon:
    """A 32 x 32 picture in the 16 standard colours; None is transparent."""

    def __init__(self):
        self.px = [[None] * 32 for _ in range(32)]

    def set(self, x, y, colour):
        if 0 <= x < 32 and 0 <= y < 32:
            self.px[y][x] = colour

    def get(self, x, y):
        return self.px[y][x] if 0 <= x < 32 and 0 <= y < 32 else None


def disc(cx, cy, r):
    return {(x, y) for y in range(32) for x in range(32) if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r}


def boundary(pixels):
    return {(x, y) for (x, y) in pixels
            if any((x + dx, y + dy) not in pixels for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))}


def segment_distance(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy))
    return math.hypot(px - (ax + t * vx), py - (ay + t * vy))


def draw_exit():
    icon = Icon()
    face = disc(15.0, 15.0, 15.0)  # x 0..29, rows 0..29
    shadow = {(x + 2, y + 2) for x, y in face}
    for x, y in shadow - face:
        icon.set(x, y, GREY)
    for x, y in face:
        icon.set(x, y, RED)
    for x, y in boundary(face):
        icon.set(x, y, MAROON)
    for y in range(7, 23):
        for x in range(7, 23):
            if abs(x - y) <= 2 or abs(x + y - 29) <= 2:
                icon.set(x, y, WHITE)
    return icon


def draw_close():
    icon = Icon()
    for x in range(11, 22):
        icon.set(x, 30, GREY)  # the shadow under the rim
    # Black rim (the disc is x 2..29, rows 2..29), then grey and silver
    # smoothing into the white face.
    for radius, colour in ((14.0, BLACK), (11.9, GREY), (11.4, SILVER), (10.9, WHITE)):
        for x, y in disc(16.0, 16.0, radius):
            icon.set(x, y, colour)
    for y in range(32):
        for x in range(32):
            px, py = x + 0.5, y + 0.5
            if min(segment_distance(px, py, 10.5, 18.5, 14.5, 25.0),
                   segment_distance(px, py, 14.5, 25.0, 22.5, 8.5)) <= 1.35:
                icon.set(x, y, RED)
    return icon


def draw_app_icon():
    icon = Icon()
    # The sheet, x 0..23, rows 0..29, with its top-right corner folded over.
    fold = 6
    for y in range(30):
        for x in range(24):
            if x - (23 - fold) > y:
                continue
            icon.set(x, y, WHITE)
    for y in range(30):
        icon.set(0, y, GREY)
        if y > fold:
            icon.set(23, y, BLACK)
    for x in range(24 - fold):
        icon.set(x, 0, GREY)
    for x in range(24):
        icon.set(x, 29, BLACK)
    for i in range(fold + 1):  # the folded corner: a small triangle with a dark crease
        for j in range(i + 1):
            icon.set(23 - fold + j, i, SILVER)
        icon.set(23 - fold + i, i, BLACK)
        icon.set(23 - fold, i, GREY)
    icon.set(23 - fold, fold, BLACK)
    for k in range(fold + 1):
        icon.set(23 - fold + k, fold, BLACK)
    # Nine lines of text, the first one short.
    for n in range(9):
        y = 4 + 2 * n
        end = 11 if n == 0 else 20
        for x in range(3, end + 1):
            if icon.get(x, y) == WHITE:
                icon.set(x, y, SILVER)
    # The house over the lower right: x 13..31, rows 14..31; walls x 15..29.
    peak_x, peak_y = 22, 14
    for y in range(peak_y, 32):
        for x in range(15, 30):
            if y >= peak_y + abs(x - peak_x):
                icon.set(x, y, WHITE)
    for y in range(22, 32):
        icon.set(15, y, BLACK)
        icon.set(29, y, BLACK)
    for x in range(15, 30):
        icon.set(x, 31, BLACK)
    # The chimney on the right slope, its foot hidden by the roof.
    for x in range(25, 29):
        icon.set(x, 14, BLACK)
    for x, colour in ((25, BLACK), (26, MAROON), (27, MAROON), (28, BLACK)):
        for y in range(15, peak_y + abs(x - peak_x)):
            icon.set(x, y, colour)
    # The roof: an inverted V two pixels thick, outlined underneath.
    for x in range(13, 32):
        eave = peak_y + abs(x - peak_x)
        icon.set(x, eave, YELLOW)
        icon.set(x, eave + 1, YELLOW)
        if 15 < x < 29:
            icon.set(x, eave + 2, BLACK)
    # Door 3 wide, x 21..23, rows 25..30.
    for y in range(24, 31):
        icon.set(20, y, BLACK)
        icon.set(24, y, BLACK)
    for x in range(20, 25):
        icon.set(x, 24, BLACK)
    for y in range(25, 31):
        for x in range(21, 24):
            icon.set(x, y, YELLOW)
    return icon


# The application icon as shapes on the same 32 x 32 grid (a unit is one
# pixel of the small icon, x and y its edges), for the icon theme's larger
# sizes and its scalable SVG. Painted in order, each one over the last.
APP_ICON_SHAPES = [
    # the sheet: grey left and top edges, black right and bottom edges
    (WHITE, [(0, 0), (17, 0), (24, 7), (24, 30), (0, 30)]),
    (GREY, [(0, 0), (18, 0), (18, 1), (1, 1), (1, 30), (0, 30)]),
    (BLACK, [(23, 7), (24, 7), (24, 30), (0, 30), (0, 29), (23, 29)]),
    # the folded corner and its crease
    (SILVER, [(17, 0), (24, 7), (17, 7)]),
    (GREY, [(17, 0), (18, 1), (18, 6), (17, 6)]),
    (BLACK, [(17, 0), (18, 0), (24, 6), (24, 7), (17, 7), (17, 6), (23, 6)]),
] + [
    # nine lines of text, the first one short
    (SILVER, [(3, y), (end, y), (end, y + 1), (3, y + 1)])
    for y, end in ((4 + 2 * n, 12 if n == 0 else 21) for n in range(9))
] + [
    # the house: white walls under the roof, the chimney's foot behind it
    (WHITE, [(15, 21.5), (22.5, 14), (30, 21.5), (30, 32), (15, 32)]),
    (BLACK, [(25, 14), (29, 14), (29, 21), (25, 17)]),
    (MAROON, [(26, 15), (28, 15), (28, 20), (26, 18)]),
    (BLACK, [(16, 22.5), (22.5, 16), (29, 22.5), (29, 23.5), (22.5, 17), (16, 23.5)]),
    (YELLOW, [(13, 23.5), (22.5, 14), (32, 23.5), (32, 25.5), (22.5, 16), (13, 25.5)]),
    (BLACK, [(15, 22), (16, 22), (16, 31), (29, 31), (29, 22), (30, 22), (30, 32), (15, 32)]),
    # the door
    (BLACK, [(20, 24), (25, 24), (25, 31), (20, 31)]),
    (YELLOW, [(21, 25), (24, 25), (24, 31), (21, 31)]),
]

SUPERSAMPLE = 8


def app_icon_png(size):
    """The shapes at size x size: painted large, then every pixel the average
    of the pixels it covers, so edges are smoothed by their coverage."""
    big = size * SUPERSAMPLE
    scale = big / 32
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    for colour, points in APP_ICON_SHAPES:
        # Pillow fills pixels whose centres lie inside the outline.
        draw.polygon([(x * scale - 0.5, y * scale - 0.5) for x, y in points], fill=colour + (255,))
    return img.convert("RGBa").reduce(SUPERSAMPLE).convert("RGBA")


def app_icon_svg():
    def number(v):
        return f"{v:g}"
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">',
             '  <title>Tagwise</title>']
    for colour, points in APP_ICON_SHAPES:
        path = " ".join(f"{number(x)},{number(y)}" for x, y in points)
        lines.append(f'  <polygon fill="#{colour[0]:02x}{colour[1]:02x}{colour[2]:02x}" points="{path}"/>')
    lines.append("</svg>")
    return ("\n".join(lines) + "\n").encode("ascii")


def png_bytes(img):
    out = io.BytesIO()
    img.save(out, "PNG", optimize=True)
    return out.getvalue()

HAND = [
    # x: 0         1         2         3
    #    01234567890123456789012345678901
    "................................",  # 0
    "............GG..................",  # 1
    "...........GWWK.................",  # 2
    "...........GWWK.................",  # 3
    "...........GWWK.................",  # 4
    "...........GWWK.................",  # 5
    "...........GWWK.................",  # 6
    "...........GWWKGG...............",  # 7
    "...........GWWKWWK..............",  # 8
    "...........GWWSWWKGG............",  # 9
    "...........GWWSWWSWWKGG.........",  # 10
    ".....GG....GWWSWWSWWSWWK........",  # 11
    ".....GWWG..GWWWWWSWWSWWK........",  # 12
    ".....GWWWG.GWWWWWWWWSWWK........",  # 13
    "......GWWWGGWWWWWWWWWWWK........",  # 14
    ".......GWWWWWWWWWWWWWWWK........",  # 15
    "........GWWWWWWWWWWWWWWK........",  # 16
    ".........GWWWWWWWWWWWWSK........",  # 17
    ".........GWWWWWWWWWWWWSK........",  # 18
    ".........GWWWWWWWWWWWWSK........",  # 19
    "..........GWWWWWWWWWWSK.........",  # 20
    "..........GWWWWWWWWWWSK.........",  # 21
    "..........GWWWWWWWWWWSK.........",  # 22
    "...........GWWWWWWWWSK..........",  # 23
    "...........KKKKKKKKKKK..........",  # 24
    "...........NBBNNNNNNNK..........",  # 25
    "...........NBBNNNNNNNK..........",  # 26
    "...........NBBNNNNNNNK..........",  # 27
    "...........NBBNNNNNNNK..........",  # 28
    "...........NBBNNNNNNNK..........",  # 29
    "................................",  # 30
    "................................",  # 31
]
HAND_KEY = {".": None, "K": BLACK, "G": GREY, "S": SILVER, "W": WHITE, "N": NAVY, "B": BLUE}
HOT_SPOT = (12, 1)


def draw_hand():
    icon = Icon()
    for y, row in enumerate(HAND):
        assert len(row) == 32, y
        for x, ch in enumerate(row):
            icon.set(x, y, HAND_KEY[ch])
    return icon


# --- file writers -------------------------------------------------------------

def lzw(indices, min_code_size):
    """GIF's variable-length LZW, with a clear code whenever the table fills."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out = bytearray()
    acc = bits = 0

    def emit(code, size):
        nonlocal acc, bits
        acc |= code << bits
        bits += size
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8

    size = min_code_size + 1
    table = {}
    next_code = end + 1
    emit(clear, size)
    prefix = indices[0]
    for symbol in indices[1:]:
        key = (prefix, symbol)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix, size)
        if next_code < 4096:
            table[key] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table = {}
            next_code = end + 1
            size = min_code_size + 1
        prefix = symbol
    emit(prefix, size)
    emit(end, size)
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif_bytes(indices, width, height, palette, version, table_bits):
    """One frame, a global colour table of 2**table_bits entries, no local table."""
    entries = 1 << table_bits
    assert len(palette) <= entries
    out = bytearray(version.encode("ascii"))
    out += struct.pack("<HHBBB", width, height, 0x80 | (7 << 4) | (table_bits - 1), 0, 0)
    for r, g, b in list(palette) + [(0, 0, 0)] * (entries - len(palette)):
        out += bytes((r, g, b))
    if version == "GIF89a":
        # Graphic Control Extension: no disposal, no delay, no transparent colour.
        out += bytes((0x21, 0xF9, 4, 0, 0, 0, 0, 0))
    out += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    min_code_size = max(2, table_bits)
    data = lzw(indices, min_code_size)
    out.append(min_code_size)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out += b"\x00\x3b"
    return bytes(out)


def exact_palette(img):
    """The picture's own colours when they fit, in first-seen order."""
    colours = {}
    for p in img.getdata():
        colours.setdefault(p, len(colours))
    return colours


def shared_palette(images, pinned):
    """One median-cut palette for pictures of one design, so that what they
    share maps to the same colours in each (quantized one by one, the same
    pixel could land on colours far apart). The pinned colours, the pure
    surround among them, are kept exactly."""
    images = [img.convert("RGB") for img in images]
    strip = Image.new("RGB", (max(i.width for i in images), sum(i.height for i in images)))
    y = 0
    for img in images:
        strip.paste(img, (0, y))
        y += img.height
    cut = strip.quantize(colors=256 - len(pinned), method=Image.Quantize.MEDIANCUT,
                         dither=Image.Dither.NONE)
    colours = [tuple(cut.getpalette()[3 * i:3 * i + 3]) for i in range(256 - len(pinned))]
    colours = list(pinned) + [c for c in colours if c not in pinned]
    colours += [colours[-1]] * (256 - len(colours))
    palette = Image.new("P", (1, 1))
    palette.putpalette([v for c in colours for v in c])
    return palette


def picture_gif(img, palette_image=None, pinned=(), version="GIF87a"):
    """A 256-entry table holding the exact colours when they fit, else the
    nearest of palette_image's (or the picture's own median cut)."""
    img = img.convert("RGB")
    colours = exact_palette(img)
    if len(colours) <= 256 and palette_image is None:
        palette = list(colours)
        indices = [colours[p] for p in img.getdata()]
    else:
        if palette_image is None:
            palette_image = shared_palette([img], pinned)
        # Nearest colour by hand: Pillow's own mapping is approximate and
        # would move even a colour that is in the palette.
        flat = palette_image.getpalette()[:768]
        table = [tuple(flat[i:i + 3]) for i in range(0, 768, 3)]
        nearest = {c: min(range(256), key=lambda i: sum((a - b) ** 2 for a, b in zip(c, table[i])))
                   for c in colours}
        used = sorted(set(nearest.values()))
        remap = {old: new for new, old in enumerate(used)}
        palette = [table[i] for i in used]
        indices = [remap[nearest[p]] for p in img.getdata()]
    return gif_bytes(indices, img.width, img.height, palette, version, 8)


def logo_mark_gif(img):
    order = [WHITE, BLACK, GREEN, YELLOW]
    index = {c: i for i, c in enumerate(order)}
    return gif_bytes([index[p] for p in img.getdata()], img.width, img.height, order, "GIF89a", 2)


def grey_gif(img):
    palette = [(i, i, i) for i in range(256)]
    return gif_bytes(list(img.getdata()), img.width, img.height, palette, "GIF89a", 8)


def icon_bytes(icon, hot_spot=None):
    """An ICO (or, with a hot spot, a CUR) holding one 32 x 32, 4-bit image.

    Transparent pixels are AND 1 with XOR colour black, so they show the screen
    unchanged; no pixel is AND 1 over another colour, which would invert it."""
    index = {c: i for i, c in enumerate(PALETTE16)}
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(32)):  # bottom-up
        row = [icon.px[y][x] for x in range(32)]
        for x in range(0, 32, 2):
            hi = index[row[x]] if row[x] is not None else 0
            lo = index[row[x + 1]] if row[x + 1] is not None else 0
            xor.append((hi << 4) | lo)
        for x in range(0, 32, 8):
            byte = 0
            for bit in range(8):
                if row[x + bit] is None:
                    byte |= 0x80 >> bit
            mask.append(byte)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE16)
    image = header + palette + bytes(xor) + bytes(mask)
    kind = 1 if hot_spot is None else 2
    field1, field2 = (1, 4) if hot_spot is None else hot_spot
    directory = struct.pack("<HHH", 0, kind, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 16, 0, field1, field2, len(image), 6 + 16)
    return directory + entry + image


def icon_image(icon):
    img = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    for y in range(32):
        for x in range(32):
            if icon.px[y][x] is not None:
                img.putpixel((x, y), icon.px[y][x] + (255,))
    return img


# --- the catalogue ------------------------------------------------------------

def section_captions():
    text = CATALOGUE.read_text(encoding="utf-8")
    rows = re.findall(r'\{(\d+), "(\d\d)", "(\w+)", (\d+), "([^"]+)"\}', text)
    if len(rows) != 14:
        sys.exit(f"generate.py: expected 14 sections in {CATALOGUE}, found {len(rows)}")
    return [(code, caption) for _, code, _, _, caption in rows]


def build():
    """Every output file: name -> (bytes, preview image)."""
    files = {}
    sections = [(code, draw_section(caption)) for code, caption in section_captions()]
    palette = shared_palette([img for _, img in sections],
                             [SECTION_SURROUND, HALO_OUTER, HALO_INNER, CAPTION_TEAL])
    for code, img in sections:
        files[f"section{code}.gif"] = (picture_gif(img, palette), img)
    steps = [(name, draw_step(caption)) for name, caption in (("previous", "<< Previous"), ("next", "Next >>"))]
    palette = shared_palette([img for _, img in steps], [STEP_SURROUND, (255, 248, 160), BLACK])
    for name, img in steps:
        files[f"{name}.gif"] = (picture_gif(img, palette), img)
    img = draw_plate((77, 37), (4, 4, 70, 30), (255, 255, 160), (240, 247, 159), "About", 11, 20)
    files["about.gif"] = (picture_gif(img, pinned=[(255, 255, 160), BLACK, WHITE]), img)
    img = draw_plate((224, 52), (4, 4, 217, 45), (255, 255, 175), (240, 247, 160), "Tagwise 1.0", 24, 32)
    files["banner.gif"] = (picture_gif(img, pinned=[(255, 255, 175), BLACK, WHITE]), img)
    img = draw_logo_mark()
    files["logo_mark.gif"] = (logo_mark_gif(img), img)
    img = draw_maker_logo()
    files["maker_logo.gif"] = (grey_gif(img), img.convert("RGB"))
    for name, icon in (("exit", draw_exit()), ("close", draw_close()), ("app_icon", draw_app_icon())):
        files[f"{name}.ico"] = (icon_bytes(icon), icon_image(icon))
    hand = draw_hand()
    files["hand.cur"] = (icon_bytes(hand, HOT_SPOT), icon_image(hand))
    return files


def build_theme_icons():
    """The icon theme's files: name -> (bytes, preview image)."""
    files = {}
    for size in THEME_ICON_SIZES:
        img = app_icon_png(size)
        files[f"tagwise-{size}.png"] = (png_bytes(img), img)
    files["tagwise.svg"] = (app_icon_svg(), app_icon_png(32))
    return files


def contact_sheet(files, path, scale=3, width=1500):
    """Everything at x3 on one sheet, the icons over a checkerboard."""
    pad, label = 12, 16
    label_font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12)
    placed, x, y, row_height = [], pad, pad, 0
    for name, (_, img) in files.items():
        w, h = img.width * scale, img.height * scale
        if x + w > width and x > pad:
            x, y, row_height = pad, y + row_height + pad, 0
        placed.append((name, img, x, y))
        x += w + pad
        row_height = max(row_height, h + label)
    sheet = Image.new("RGB", (width, y + row_height + pad), (255, 255, 168))
    draw = ImageDraw.Draw(sheet)
    for name, img, x, y in placed:
        big = img.resize((img.width * scale, img.height * scale), Image.NEAREST)
        if big.mode == "RGBA":
            board = Image.new("RGB", big.size)
            bd = ImageDraw.Draw(board)
            for by in range(0, big.height, 2 * scale):
                for bx in range(0, big.width, 2 * scale):
                    shade = 200 if (bx // (2 * scale) + by // (2 * scale)) % 2 else 150
                    bd.rectangle((bx, by, bx + 2 * scale - 1, by + 2 * scale - 1), fill=(shade, shade, 255))
            board.paste(big, (0, 0), big)
            big = board
        sheet.paste(big, (x, y + label))
        draw.text((x, y), name, font=label_font, fill=(0, 0, 0))
    sheet.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--contact-sheet", metavar="PNG", help="also write an overview at x3")
    parser.add_argument("--out", default=str(OUT), help="folder for the images (default art/images)")
    parser.add_argument("--icons-out", default=str(ICONS_OUT),
                        help="folder for the icon theme's files (default art/icons)")
    args = parser.parse_args()
    files = build()
    icons = build_theme_icons()
    for folder, contents in ((Path(args.out), files), (Path(args.icons_out), icons)):
        folder.mkdir(parents=True, exist_ok=True)
        for name, (data, _) in contents.items():
            (folder / name).write_bytes(data)
        print(f"generate.py: wrote {len(contents)} files to {folder}")
    if args.contact_sheet:
        contact_sheet({**files, **icons}, args.contact_sheet)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the skin pictures of the dialog frame and the skinned controls into
resources/Skins, in the program's palette, with the standard library only.

Strip layouts (what the controls expect):
  button.bmp    four push-button faces stacked top to bottom (normal, hot,
                pressed, disabled), RGB(255,0,255) outside the rounded corners
  checkbox.bmp  eight 13 x 13 boxes side by side: unchecked/checked pairs for
                normal, hot, pressed, disabled (copied opaque)
  radiobox.bmp  the same for radio buttons, RGB(255,0,255) round the circle
  combobox.bmp  four 15 x 16 drop buttons: normal, hot, pressed, disabled
  dialogTL/frameTL/frameTM/frameTR.bmp  the 30-pixel caption band pieces
  frameL/frameR.bmp  the side edges (3 wide, stretched), frameB.bmp the bottom
  closeBtn/maxBtn/minBtn/restoreBtn.bmp  caption buttons: three 21-pixel wide
                states side by side (normal, hot, pressed)

Run: python3 scripts/draw_control_skins.py [output folder]
"""

import math
import os
import struct
import sys

FRAME = (134, 153, 211)
DARK_BLUE = (7, 57, 130)
LIGHT_BLUE = (184, 220, 254)
ORANGE = (252, 165, 36)
WHITE = (255, 255, 255)
DISABLED_FACE = (233, 233, 233)
GREY = (128, 128, 128)
KEY = (255, 0, 255)

CAPTION_HEIGHT = 30
EDGE = 3


class Picture:
    def __init__(self, width, height, fill=WHITE):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def set(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = color

    def get(self, x, y):
        return self.pixels[y][x]

    def fill(self, left, top, right, bottom, color):
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                self.pixels[y][x] = color

    def paste(self, other, x0, y0):
        for y in range(other.height):
            for x in range(other.width):
                self.set(x0 + x, y0 + y, other.get(x, y))

    def save(self, path):
        row_size = (self.width * 3 + 3) & ~3
        image_size = row_size * self.height
        header = struct.pack('<2sIHHI', b'BM', 54 + image_size, 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.width, self.height, 1, 24, 0, image_size, 2835, 2835, 0, 0)
        rows = []
        for y in range(self.height - 1, -1, -1):
            row = bytearray()
            for (r, g, b) in self.pixels[y]:
                row += bytes((b, g, r))
            row += b'\0' * (row_size - len(row))
            rows.append(bytes(row))
        with open(path, 'wb') as f:
            f.write(header + info + b''.join(rows))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def band_color(y):
    """The caption band's colour on row y: an outline, a highlight, then a gradient."""
    if y == 0:
        return DARK_BLUE
    if y == 1:
        return mix(FRAME, WHITE, 0.45)
    return mix(mix(FRAME, DARK_BLUE, 0.15), mix(FRAME, DARK_BLUE, 0.75), (y - 2) / (CAPTION_HEIGHT - 3))


def caption_piece(width, left_outline=False, right_outline=False):
    p = Picture(width, CAPTION_HEIGHT)
    for y in range(CAPTION_HEIGHT):
        p.fill(0, y, width, y + 1, band_color(y))
    if left_outline:
        p.fill(0, 0, 1, CAPTION_HEIGHT, DARK_BLUE)
    if right_outline:
        p.fill(width - 1, 0, width, CAPTION_HEIGHT, DARK_BLUE)
    return p


def side_edge(outer_left):
    p = Picture(EDGE, 8)
    for x in range(EDGE):
        outer = (x == 0) if outer_left else (x == EDGE - 1)
        p.fill(x, 0, x + 1, 8, DARK_BLUE if outer else FRAME)
    return p


def bottom_edge():
    p = Picture(26, EDGE, FRAME)
    p.fill(0, EDGE - 1, 26, EDGE, DARK_BLUE)
    p.fill(0, 0, 1, EDGE, DARK_BLUE)
    p.fill(25, 0, 26, EDGE, DARK_BLUE)
    return p


# --- caption buttons -------------------------------------------------------------

BUTTON_W = 21
BUTTON_H = 18
BUTTON_TOP = 5   # where the button sits in the caption band


def rounded_inside(x, y, w, h, radius):
    """Whether (x, y) lies inside a w x h rectangle with rounded corners."""
    cx = min(max(x, radius), w - 1 - radius)
    cy = min(max(y, radius), h - 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius + 0.5


def glyph_close(p, ox, oy, color):
    for i in range(8):
        for t in (0, 1):
            p.set(ox + i + t, oy + i, color)
            p.set(ox + 7 - i + t, oy + i, color)


def glyph_max(p, ox, oy, color):
    p.fill(ox, oy, ox + 9, oy + 2, color)
    p.fill(ox, oy, ox + 1, oy + 8, color)
    p.fill(ox + 8, oy, ox + 9, oy + 8, color)
    p.fill(ox, oy + 7, ox + 9, oy + 8, color)


def glyph_min(p, ox, oy, color):
    p.fill(ox + 1, oy + 6, ox + 8, oy + 8, color)


def glyph_restore(p, ox, oy, color):
    # A window behind and one in front.
    p.fill(ox + 2, oy, ox + 9, oy + 2, color)
    p.fill(ox + 8, oy, ox + 9, oy + 5, color)
    p.fill(ox, oy + 3, ox + 7, oy + 5, color)
    p.fill(ox, oy + 3, ox + 1, oy + 9, color)
    p.fill(ox + 6, oy + 3, ox + 7, oy + 9, color)
    p.fill(ox, oy + 8, ox + 7, oy + 9, color)


def caption_button(glyph, hot_face):
    strip = Picture(3 * BUTTON_W, BUTTON_H)
    for state in range(3):
        ox = state * BUTTON_W
        for y in range(BUTTON_H):
            strip.fill(ox, y, ox + BUTTON_W, y + 1, band_color(BUTTON_TOP + y))
        if state == 0:
            face, border, mark = None, mix(LIGHT_BLUE, WHITE, 0.3), WHITE
        elif state == 1:
            face, border, mark = hot_face, WHITE, (WHITE if hot_face == ORANGE else DARK_BLUE)
        else:
            face, border, mark = DARK_BLUE, LIGHT_BLUE, WHITE
        for y in range(BUTTON_H):
            for x in range(BUTTON_W):
                if not rounded_inside(x, y, BUTTON_W, BUTTON_H, 3):
                    continue
                edge = not (rounded_inside(x - 1, y, BUTTON_W, BUTTON_H, 3) and rounded_inside(x + 1, y, BUTTON_W, BUTTON_H, 3)
                            and rounded_inside(x, y - 1, BUTTON_W, BUTTON_H, 3) and rounded_inside(x, y + 1, BUTTON_W, BUTTON_H, 3))
                if edge:
                    strip.set(ox + x, y, border)
                elif face is not None:
                    strip.set(ox + x, y, mix(face, WHITE, 0.25 * (1 - y / BUTTON_H)))
        shift = 1 if state == 2 else 0
        glyph(strip, ox + 6 + shift, 5 + shift, mark)
    return strip


# --- control strips ---------------------------------------------------------------

PUSH_W = 75
PUSH_H = 23
PUSH_RADIUS = 3

PUSH_STATES = [
    # border, face top, face bottom
    (FRAME, WHITE, mix(LIGHT_BLUE, WHITE, 0.55)),
    (ORANGE, WHITE, LIGHT_BLUE),
    (DARK_BLUE, LIGHT_BLUE, mix(LIGHT_BLUE, FRAME, 0.5)),
    ((190, 190, 190), DISABLED_FACE, DISABLED_FACE),
]


def push_strip():
    strip = Picture(PUSH_W, PUSH_H * 4, KEY)
    for state, (border, top, bottom) in enumerate(PUSH_STATES):
        oy = state * PUSH_H
        for y in range(PUSH_H):
            for x in range(PUSH_W):
                if not rounded_inside(x, y, PUSH_W, PUSH_H, PUSH_RADIUS):
                    continue
                inner = (rounded_inside(x - 1, y, PUSH_W, PUSH_H, PUSH_RADIUS) and rounded_inside(x + 1, y, PUSH_W, PUSH_H, PUSH_RADIUS)
                         and rounded_inside(x, y - 1, PUSH_W, PUSH_H, PUSH_RADIUS) and rounded_inside(x, y + 1, PUSH_W, PUSH_H, PUSH_RADIUS))
                strip.set(x, oy + y, mix(top, bottom, y / (PUSH_H - 1)) if inner else border)
    return strip


BOX = 13

# border, fill, mark for normal, hot, pressed, disabled
BOX_STATES = [
    (FRAME, WHITE, DARK_BLUE),
    (ORANGE, mix(LIGHT_BLUE, WHITE, 0.6), DARK_BLUE),
    (DARK_BLUE, LIGHT_BLUE, DARK_BLUE),
    (GREY, DISABLED_FACE, GREY),
]

CHECK_MARK = [(3, 6), (4, 7), (5, 8), (6, 7), (7, 6), (8, 5), (9, 4)]


def check_strip():
    strip = Picture(8 * BOX, BOX)
    for state, (border, fill, mark) in enumerate(BOX_STATES):
        for checked in (0, 1):
            ox = (2 * state + checked) * BOX
            strip.fill(ox, 0, ox + BOX, BOX, border)
            strip.fill(ox + 1, 1, ox + BOX - 1, BOX - 1, fill)
            if checked:
                for (x, y) in CHECK_MARK:
                    for dy in (0, 1, 2):
                        strip.set(ox + x, y - 1 + dy, mark)
    return strip


def radio_strip():
    strip = Picture(8 * BOX, BOX, KEY)
    c = (BOX - 1) / 2
    for state, (border, fill, mark) in enumerate(BOX_STATES):
        for checked in (0, 1):
            ox = (2 * state + checked) * BOX
            for y in range(BOX):
                for x in range(BOX):
                    d = math.hypot(x - c, y - c)
                    if d <= 6.3:
                        color = border if d > 5.0 else fill
                        if checked and d <= 2.6:
                            color = mark
                        strip.set(ox + x, y, color)
    return strip


DROP_W = 15
DROP_H = 16

DROP_STATES = [
    # face top, face bottom, arrow
    (mix(LIGHT_BLUE, WHITE, 0.5), LIGHT_BLUE, DARK_BLUE),
    (mix(ORANGE, WHITE, 0.6), ORANGE, DARK_BLUE),
    (FRAME, mix(FRAME, DARK_BLUE, 0.3), WHITE),
    (DISABLED_FACE, DISABLED_FACE, GREY),
]


def drop_strip():
    strip = Picture(4 * DROP_W, DROP_H)
    for state, (top, bottom, arrow) in enumerate(DROP_STATES):
        ox = state * DROP_W
        for y in range(DROP_H):
            strip.fill(ox, y, ox + DROP_W, y + 1, mix(top, bottom, y / (DROP_H - 1)))
        strip.fill(ox, 0, ox + 1, DROP_H, FRAME if state != 3 else GREY)
        for row in range(4):
            strip.fill(ox + 4 + row, 6 + row, ox + 11 - row, 7 + row, arrow)
    return strip


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'resources', 'Skins')
    os.makedirs(out, exist_ok=True)
    pictures = {
        'button.bmp': push_strip(),
        'checkbox.bmp': check_strip(),
        'radiobox.bmp': radio_strip(),
        'combobox.bmp': drop_strip(),
        'dialogTL.bmp': caption_piece(8, left_outline=True),
        'frameTL.bmp': caption_piece(8, left_outline=True),
        'frameTM.bmp': caption_piece(8),
        'frameTR.bmp': caption_piece(8, right_outline=True),
        'frameL.bmp': side_edge(outer_left=True),
        'frameR.bmp': side_edge(outer_left=False),
        'frameB.bmp': bottom_edge(),
        'closeBtn.bmp': caption_button(glyph_close, ORANGE),
        'maxBtn.bmp': caption_button(glyph_max, LIGHT_BLUE),
        'minBtn.bmp': caption_button(glyph_min, LIGHT_BLUE),
        'restoreBtn.bmp': caption_button(glyph_restore, LIGHT_BLUE),
    }
    for name, picture in pictures.items():
        picture.save(os.path.join(out, name))


if __name__ == '__main__':
    main()

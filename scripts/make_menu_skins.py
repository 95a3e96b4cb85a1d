#!/usr/bin/env python3
"""Draws the skin pictures of the menu bar and the toolbars into
resources/Skins, in the program's palette, with the standard library only.

  Bkgnd_Menu.bmp  10 x 25: the menu bar's background, copied every 10 pixels
                  across the bar: white at the top fading to light blue, a
                  frame-blue line at the bottom
  toolbarBk.bmp   10 x 64: the toolbars' background, copied every 10 pixels
                  across a toolbar (as high as the toolbar): white fading to
                  light blue

Run: python3 scripts/make_menu_skins.py [output folder]
"""

import os
import struct
import sys

WHITE = (255, 255, 255)
PALE_BLUE = (232, 242, 254)      # between white and the palette's light blue
LIGHT_BLUE = (184, 220, 254)
FRAME = (134, 153, 211)

TILE_WIDTH = 10
MENU_BAR_HEIGHT = 25
TOOLBAR_HEIGHT = 64


def blend(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def gradient_rows(height, top, bottom):
    return [blend(top, bottom, y / max(height - 1, 1)) for y in range(height)]


def write_bmp(path, width, rows):
    """A 24-bit bottom-up BMP; rows[y] is the colour of row y (top first)."""
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for colour in reversed(rows):
        r, g, b = colour
        line = bytes((b, g, r)) * width
        data += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, len(rows), 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "Skins")
    os.makedirs(out, exist_ok=True)
    menu = gradient_rows(MENU_BAR_HEIGHT - 1, WHITE, PALE_BLUE) + [FRAME]
    write_bmp(os.path.join(out, "Bkgnd_Menu.bmp"), TILE_WIDTH, menu)
    toolbar = gradient_rows(TOOLBAR_HEIGHT, WHITE, LIGHT_BLUE)
    write_bmp(os.path.join(out, "toolbarBk.bmp"), TILE_WIDTH, toolbar)


if __name__ == "__main__":
    main()

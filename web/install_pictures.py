#!/usr/bin/env python3
"""Writes the pictures the install manifest names, from the program's own pictures: a maskable
icon (the icon drawn small enough for any mask, on its own ground colour) and screenshots
of a wide and a narrow screen.

  install_pictures.py ICON_288_PNG DOCS_DIR SITE
"""
import os
import sys

from indexed_png import read_png, write_png

MASKABLE = 512


def main():
    if len(sys.argv) != 4:
        sys.exit('usage: install_pictures.py ICON_288_PNG DOCS_DIR SITE')
    icon, docs, site = sys.argv[1:]
    # Within the mask's safe circle (80% of the side): a centred 288 square's corners reach
    # 0.566 * 512 / 2 * sqrt(2) = 204 pixels out, inside its radius of 205.
    width, height, colours, pixels = read_png(icon)
    background = max(set(pixels), key=pixels.count)  # the icon's own ground
    out = [background] * (MASKABLE * MASKABLE)
    left, top = (MASKABLE - width) // 2, (MASKABLE - height) // 2
    for y in range(height):
        out[(top + y) * MASKABLE + left:(top + y) * MASKABLE + left + width] = \
            pixels[y * width:(y + 1) * width]
    os.makedirs(os.path.join(site, 'icons'), exist_ok=True)
    write_png(os.path.join(site, 'icons', 'maskable-512x512.png'), MASKABLE, MASKABLE, colours, out)

    # Wide: the menu. Narrow: the menu above a puzzle, as a phone in portrait shows them.
    os.makedirs(os.path.join(site, 'screenshots'), exist_ok=True)
    menu = read_png(os.path.join(docs, 'menu.png'))
    puzzle = read_png(os.path.join(docs, 'puzzle-chess.png'))
    write_png(os.path.join(site, 'screenshots', 'menu-640x480.png'), *menu)
    width, height, colours, top_pixels = menu
    index = {colour: i for i, colour in enumerate(colours)}
    if any(colour not in index for colour in puzzle[2]):
        sys.exit('install_pictures.py: the puzzle has a colour the menu has not')
    bottom = [index[puzzle[2][pixel]] for pixel in puzzle[3]]
    write_png(os.path.join(site, 'screenshots', 'play-640x960.png'), width, height * 2, colours,
              top_pixels + bottom)


main()

#!/usr/bin/env python3
"""Writes the menu's picture as a script the page paints before the program has loaded.

  menu_picture.py MENU_PNG OUTPUT_JS

MENU_PNG is the program's own drawing of its menu (an indexed PNG of 4 bits a pixel, as the
render tool writes it); the script holds its colours and its pixels as runs, as text one
character a byte (byte_text.py): a run is a byte with the colour index in its low 4 bits and its length less one in its high 4
bits, 15 there meaning that the length less 16 follows, 7 bits a byte, low first.
"""
import sys

from byte_text import text_of_bytes
from indexed_png import read_png


def runs_of(pixels):
    out, start = bytearray(), 0
    while start < len(pixels):
        end = start
        while end < len(pixels) and pixels[end] == pixels[start]:
            end += 1
        extra = end - start - 1
        out.append(pixels[start] | min(extra, 15) << 4)
        if extra >= 15:
            rest = extra - 15
            while True:
                out.append(rest & 127 | (128 if rest > 127 else 0))
                rest >>= 7
                if not rest:
                    break
        start = end
    return bytes(out)


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: menu_picture.py MENU_PNG OUTPUT_JS')
    width, height, colours, pixels = read_png(sys.argv[1])
    colour_list = ', '.join(f"0x{c.hex()}" for c in colours)
    runs = text_of_bytes(runs_of(pixels))
    with open(sys.argv[2], 'w', encoding='utf-8') as file:
        file.write('// The menu as the program draws it, painted by the page while the program loads;\n'
                   '// written by web/menu_picture.py from docs/menu.png.\n'
                   f'export const menu_picture = {{ width: {width}, height: {height},\n'
                   f'  colours: [{colour_list}],\n'
                   f"  runs: '{runs}' }};\n")


main()

#!/usr/bin/env python3
"""Writes the menu's picture as a script the page paints before the program has loaded.

  menu_picture.py MENU_PNG OUTPUT_JS

MENU_PNG is the program's own drawing of its menu (an indexed PNG of 4 bits a pixel, as the
render tool writes it); the script holds its colours and its pixels as runs, base64 encoded:
a run is a byte with the colour index in its low 4 bits and its length less one in its high 4
bits, 15 there meaning that the length less 16 follows, 7 bits a byte, low first.
"""
import base64
import struct
import sys
import zlib


def read_png(name):
    with open(name, 'rb') as file:
        data = file.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{name}: not a PNG file')
    position, compressed, colours = 8, b'', None
    while position < len(data):
        length, kind = struct.unpack('>I4s', data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour_type, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if (depth, colour_type, interlace) != (4, 3, 0):
                sys.exit(f'{name}: not an indexed picture of 4 bits a pixel')
        elif kind == b'PLTE':
            colours = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            compressed += body
    raw = zlib.decompress(compressed)
    stride = (width + 1) // 2
    rows, previous = [], bytes(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            left = row[x - 1] if x else 0
            up = previous[x]
            corner = previous[x - 1] if x else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - corner), 2, corner))[2]
                row[x] = (row[x] + near) & 255
        previous = bytes(row)
        rows.append(previous)
    pixels = []
    for row in rows:
        for x in range(width):
            pixels.append(row[x // 2] >> 4 if x % 2 == 0 else row[x // 2] & 15)
    return width, height, colours, pixels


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
    runs = base64.b64encode(runs_of(pixels)).decode('ascii')
    with open(sys.argv[2], 'w', encoding='ascii') as file:
        file.write('// The menu as the program draws it, painted by the page while the program loads;\n'
                   '// written by web/menu_picture.py from docs/menu.png.\n'
                   f'export const menu_picture = {{ width: {width}, height: {height},\n'
                   f'  colours: [{colour_list}],\n'
                   f"  runs: '{runs}' }};\n")


main()

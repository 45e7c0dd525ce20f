"""Reads and writes the program's pictures: indexed PNGs of 4 bits a pixel, not interlaced, as
the render tool and the icon generator write them."""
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


def write_png(name, width, height, colours, pixels):
    """Writes pixels (palette indices, row by row) with colours (3 bytes each) as the same kind."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        line = pixels[y * width:(y + 1) * width]
        for x in range(0, width, 2):
            rows.append(line[x] << 4 | (line[x + 1] if x + 1 < width else 0))

    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body +
                struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))
    with open(name, 'wb') as file:
        file.write(b'\x89PNG\r\n\x1a\n' +
                   chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 4, 3, 0, 0, 0)) +
                   chunk(b'PLTE', b''.join(colours)) +
                   chunk(b'IDAT', zlib.compress(bytes(rows), 9)) + chunk(b'IEND', b''))

"""Bytes as text that a page holds as it is, one character a byte (web/kerval_byte_text.js reads
it back): the bytes below 0x5F as the printable ASCII character 0x20 higher, one byte of UTF-8,
and all others as the character 0x100 higher, two bytes of UTF-8 whose second carries the
byte's low bits. So brotli packs the page nearly as well as the bytes themselves (a wasm within
5%, where base64 costs 32%). The characters that could end a script or a string in it ('<', a
quote, a backslash) are never written. A program's bytes go as ranked text: the most frequent
bytes get the one-byte characters, told by a key of 256 characters before the text (the
character of byte 0, of byte 1, ...), which packs them 2% smaller again.
"""
from collections import Counter

NEVER_WRITTEN = {ord('<'), ord("'"), ord('"'), ord('\\')}


def text_of_bytes(data):
    return ''.join(chr(byte + 0x20) if byte < 0x5F and byte + 0x20 not in NEVER_WRITTEN
                   else chr(byte + 0x100) for byte in data)


def ranked_text_of_bytes(data):
    counts = Counter(data)
    ranked = sorted(range(256), key=lambda byte: (-counts[byte], byte))
    singles = [code for code in range(0x20, 0x7F) if code not in NEVER_WRITTEN]
    character = [''] * 256
    for rank, byte in enumerate(ranked):
        character[byte] = chr(singles[rank]) if rank < len(singles) else chr(byte + 0x100)
    return ''.join(character) + ''.join(character[byte] for byte in data)

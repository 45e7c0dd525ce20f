"""Bytes as text that a page holds as it is, one character a byte (web/kerval_byte_text.js reads
it back): the bytes below 0x5F as the printable ASCII character 0x20 higher, one byte of UTF-8,
and all others as the character 0x100 higher, two bytes of UTF-8 whose second carries the
byte's low bits. So brotli packs the page nearly as well as the bytes themselves (a wasm within
5%, where base64 costs 32%). The characters that could end a script or a string in it ('<', a
quote, a backslash) are never written.
"""

NEVER_WRITTEN = {ord('<'), ord("'"), ord('"'), ord('\\')}


def text_of_bytes(data):
    return ''.join(chr(byte + 0x20) if byte < 0x5F and byte + 0x20 not in NEVER_WRITTEN
                   else chr(byte + 0x100) for byte in data)

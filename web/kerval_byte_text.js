// Bytes back from the text the build writes them as (web/byte_text.py): a character below 0x100
// is its byte 0x20 higher, any other its byte 0x100 higher.

export function bytes_of_text(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) {
    const code = text.charCodeAt(i);
    bytes[i] = code < 0x100 ? code - 0x20 : code - 0x100;
  }
  return bytes;
}

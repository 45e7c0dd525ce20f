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

// Bytes back from ranked text (ranked_text_of_bytes): its first 256 characters are the
// characters of byte 0, 1, ..., and the bytes follow.
export function bytes_of_ranked_text(text) {
  const byte_of = new Uint8Array(0x200);
  for (let byte = 0; byte < 256; ++byte) byte_of[text.charCodeAt(byte)] = byte;
  const bytes = new Uint8Array(text.length - 256);
  for (let i = 0; i < bytes.length; ++i) bytes[i] = byte_of[text.charCodeAt(256 + i)];
  return bytes;
}

// Where the 640x480 canvas stands in the room the page's layout leaves it: the scale and the
// place, on whole device pixels. A pure function of the room's measures.

export const screen_width = 640;
export const screen_height = 480;

// room: { width, height } in CSS pixels (height: what the layout gives, or Infinity where the
// room grows with the canvas); ratio: device pixels per CSS pixel; bar: the height of the line
// under the canvas; portrait: the game stands at the top, with no band above it.
//
// Where device pixels are large (fewer than two a CSS pixel, a desk's screen) a screen pixel of
// two widths shows, so the canvas keeps the largest whole factor that fits unless that leaves
// it smaller than half the room both ways. Where they are small (a phone, a HiDPI screen) the
// whole factor is kept only while it fills two thirds of the room one way, otherwise the
// largest factor that fits. Returns CSS pixels: width, height, left, top, and the scale in
// device pixels per screen pixel.
export function canvas_fit({ width, height, ratio, bar, portrait }) {
  const room_x = width * ratio;
  const room_y = Math.max(0, height - bar) * ratio;
  const fits = Math.min(room_x / screen_width, room_y / screen_height);
  const whole = Math.floor(fits);
  const share = ratio < 2 ? 1 / 2 : 2 / 3;
  const fills = screen_width * whole >= room_x * share ||
    (Number.isFinite(room_y) && screen_height * whole >= room_y * share);
  const scale = whole >= 1 && fills ? whole : fits;
  const device_width = Math.floor(screen_width * scale);
  const device_height = Math.floor(screen_height * scale);
  // The browser may put a canvas on whole CSS pixels: where a CSS pixel is a whole number of
  // device pixels, the place is on whole CSS pixels.
  const step = Number.isInteger(ratio) ? ratio : 1;
  const place = (free) => Math.floor(Math.max(0, free) / 2 / step) * step;
  const top = portrait || !Number.isFinite(room_y) ? 0 : place(room_y - device_height);
  return {
    scale,
    width: device_width / ratio,
    height: device_height / ratio,
    left: place(room_x - device_width) / ratio,
    top: top / ratio,
  };
}

// True where the canvas is drawn below its own size in CSS pixels: its text is then too small
// to read, and the page says the waiting line as text of its own.
export function shrunk(fit) {
  return fit.width < screen_width;
}

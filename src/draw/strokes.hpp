// Strokes, the unit of every glyph and icon, and the one routine that draws a list of them.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>

namespace kerval {

// The display operation behind a stroke. RowLines and ColumnLines are the stacked-line
// notation of the icons, kept as one stroke so the tables read like their drawings.
enum class StrokeKind : std::uint8_t { Bar, Line, Dot, RowLines, ColumnLines };

// One stroke with pen-relative coordinates. For Bar and Line, a..d are x1, y1, x2, y2; for
// Dot, a and b are x and y. For RowLines, a and b are the first and last row, p-q the x span
// on row a and r-s the span on row b; ColumnLines is the same with columns and y spans.
struct Stroke {
  StrokeKind kind = StrokeKind::Dot;
  std::int8_t a = 0, b = 0, c = 0, d = 0, p = 0, q = 0, r = 0, s = 0;
};

// bar x1,y1-x2,y2: fill_box between the corners, both included.
constexpr Stroke bar(int x1, int y1, int x2, int y2) {
  return {StrokeKind::Bar, std::int8_t(x1), std::int8_t(y1), std::int8_t(x2), std::int8_t(y2)};
}

// line x1,y1-x2,y2: draw_line between the end points, both included.
constexpr Stroke line(int x1, int y1, int x2, int y2) {
  return {StrokeKind::Line, std::int8_t(x1), std::int8_t(y1), std::int8_t(x2), std::int8_t(y2)};
}

// dot x,y: one plot.
constexpr Stroke dot(int x, int y) { return {StrokeKind::Dot, std::int8_t(x), std::int8_t(y)}; }

namespace detail {

// A stack must move each end by a whole number of pixels per line; anything else is a typing
// slip in a table, so it stops the build (a throw in a constant expression does not compile).
constexpr Stroke stack(StrokeKind kind, int a, int b, int p, int q, int r, int s) {
  const int steps = a < b ? b - a : a - b;
  if (steps == 0 ? (p != r || q != s) : ((r - p) % steps != 0 || (s - q) % steps != 0)) {
    throw std::logic_error("stacked lines whose ends do not move evenly");
  }
  // clang-format off
  return {kind, std::int8_t(a), std::int8_t(b), 0, 0,
          std::int8_t(p), std::int8_t(q), std::int8_t(r), std::int8_t(s)};
  // clang-format on
}

}  // namespace detail

// lines rows a to b, x p-q to r-s: a horizontal line on every row from a to b.
constexpr Stroke lines_rows(int a, int b, int p, int q, int r, int s) {
  return detail::stack(StrokeKind::RowLines, a, b, p, q, r, s);
}

// lines columns a to b, y p-q to r-s: a vertical line on every column from a to b.
constexpr Stroke lines_columns(int a, int b, int p, int q, int r, int s) {
  return detail::stack(StrokeKind::ColumnLines, a, b, p, q, r, s);
}

// Room for the longest list of any glyph or icon, so tables stay plain constexpr data.
inline constexpr int max_strokes = 40;

// The strokes of one glyph or icon, in table order.
struct StrokeList {
  std::array<Stroke, max_strokes> strokes{};
  int count = 0;

  constexpr StrokeList(std::initializer_list<Stroke> list) {
    if (list.size() > strokes.size()) throw std::logic_error("too many strokes");
    for (const Stroke& stroke : list) strokes[count++] = stroke;
  }
  constexpr const Stroke* begin() const { return strokes.data(); }
  constexpr const Stroke* end() const { return strokes.data() + count; }
};

// Draws every stroke of the list at the pen (pen_x, pen_y added to each coordinate) in the
// colour; the pen is left as it was.
void draw_strokes(const StrokeList& strokes, int colour);

}  // namespace kerval

// Drawing stroke lists at the pen: the one routine behind every glyph and icon.
#include "draw/pen.hpp"

#include "draw/strokes.hpp"
#include "platform/screen.hpp"

namespace kerval {

namespace {

// The per-line move of one end of a stack; the tables guarantee it is whole.
int stack_step(int first, int last, int lines) {
  return lines == 1 ? 0 : (last - first) / (lines - 1);
}

// Expands a stack of parallel lines: line i runs from p + i * step to q + i * step.
void draw_stack(const Stroke& s, int colour) {
  const int direction = s.a <= s.b ? 1 : -1;
  const int lines = (s.b - s.a) * direction + 1;
  const int low_step = stack_step(s.p, s.r, lines);
  const int high_step = stack_step(s.q, s.s, lines);
  for (int i = 0; i < lines; ++i) {
    const int at = s.a + i * direction;
    const int from = s.p + i * low_step;
    const int to = s.q + i * high_step;
    if (s.kind == StrokeKind::RowLines) {
      draw_line(pen_x + from, pen_y + at, pen_x + to, pen_y + at, colour);
    } else {
      draw_line(pen_x + at, pen_y + from, pen_x + at, pen_y + to, colour);
    }
  }
}

}  // namespace

void draw_strokes(const StrokeList& strokes, int colour) {
  for (const Stroke& s : strokes) {
    switch (s.kind) {
      case StrokeKind::Bar:
        fill_box(pen_x + s.a, pen_y + s.b, pen_x + s.c, pen_y + s.d, colour);
        break;
      case StrokeKind::Line:
        draw_line(pen_x + s.a, pen_y + s.b, pen_x + s.c, pen_y + s.d, colour);
        break;
      case StrokeKind::Dot: plot(pen_x + s.a, pen_y + s.b, colour); break;
      case StrokeKind::RowLines:
      case StrokeKind::ColumnLines: draw_stack(s, colour); break;
    }
  }
}

}  // namespace kerval

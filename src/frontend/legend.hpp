// The piece legend in the menu's four panels.
#pragma once

namespace kerval {

// Draws every legend column's framed cells, icons and names; sets icon_colour to 7 first.
void draw_legend();

}  // namespace kerval

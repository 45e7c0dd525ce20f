// Whether the program plays in the terminal it was started from, and how it shows the game
// there; set from the command line before the display opens.
#pragma once

#include <array>
#include <string_view>

namespace kerval {

// How the terminal shows the game: asked of the terminal, or named on the command line.
enum class TerminalWay { Ask, Sixel, Kitty, Text };

// The ways a command line may name, by name.
struct TerminalWayName {
  std::string_view name;
  TerminalWay way;
};
inline constexpr std::array<TerminalWayName, 3> terminal_way_names = {{
    {"sixel", TerminalWay::Sixel},
    {"kitty", TerminalWay::Kitty},
    {"text", TerminalWay::Text},
}};

// The terminal was asked for even where a display exists; and the way it was asked to show.
inline bool terminal_wanted = false;
inline TerminalWay terminal_way = TerminalWay::Ask;

}  // namespace kerval

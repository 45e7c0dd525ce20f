// The verdict: whether the player's placement explains the counts shown.
#pragma once

#include "board/board.hpp"

namespace kerval {

// Whether the player's pieces stand on distinct squares and attack every square exactly as
// often as the shown counts say: the counts do not always pin down one placement, so any
// placement that explains them is a right answer.
bool placement_explains_counts(Variant variant);

}  // namespace kerval

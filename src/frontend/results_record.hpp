// Keeping the result of each finished puzzle, and the share text of a daily one.
#pragma once

#include <ctime>

#include "puzzle/puzzle_code.hpp"
#include "results/result_line.hpp"

namespace kerval {

// The puzzle now played and when its board appeared, as start_result noted them.
inline PuzzleCode result_code{};
inline std::time_t result_started = 0;

// Notes the puzzle now played, from the moment its board appeared.
void start_result(PuzzleCode code);

// The verdict of the puzzle started last: appends its result to the journal and, for a daily
// puzzle, tells its share text.
void record_result(Outcome outcome);

}  // namespace kerval

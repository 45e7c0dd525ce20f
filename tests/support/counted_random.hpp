// The real random source handed out one random_unit call at a time, counted: how many draws a
// puzzle takes, for the measurements of generation.
#pragma once

#include "platform/random.hpp"

namespace kerval {

// The draws taken through counted_random_unit since the counter was last set.
inline long counted_draws = 0;

// random_unit, counted; installed as scripted_random_unit, it steps aside for the real call.
inline double counted_random_unit() {
  ++counted_draws;
  scripted_random_unit = nullptr;
  const double u = random_unit();
  scripted_random_unit = counted_random_unit;
  return u;
}

}  // namespace kerval

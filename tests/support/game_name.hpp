// Test names for suites run once per game: "Chess", "Makruk", "Xiangqi", "Shogi".
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "board/board.hpp"

namespace kerval {

inline std::string game_name(const ::testing::TestParamInfo<Variant>& info) {
  return variant_name(info.param);
}

}  // namespace kerval

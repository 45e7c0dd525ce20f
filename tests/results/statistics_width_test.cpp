// The --stats table in a language of wide characters and combining marks: every column still
// lines up, measured in terminal columns.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text_width.hpp"
#include "platform/translation.hpp"
#include "puzzle/daily.hpp"
#include "results/dates.hpp"
#include "results/statistics.hpp"

namespace kerval {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The display column where each run of non-spaces ends, left to right.
std::vector<std::size_t> field_ends(const std::string& line) {
  std::vector<std::size_t> ends;
  std::size_t column = 0;
  bool in_field = false;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t length = 1;
    while (i + length < line.size() &&
           (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80)
      ++length;
    const std::string character = line.substr(i, length);
    const bool space = character == " ";
    if (in_field && space) ends.push_back(column);
    in_field = !space;
    column += display_width(character);
    i += length;
  }
  if (in_field) ends.push_back(column);
  return ends;
}

TEST(StatisticsWidth, ColumnsLineUpInWideAndCombiningScripts) {
  std::ifstream file(TEST_CATALOGUE, std::ios::binary);
  ASSERT_TRUE(add_catalogue("ja", {std::istreambuf_iterator<char>(file), {}}));
  const std::int64_t today = parse_date("2026-12-25").value();
  Result solved{};
  solved.ended = (today * 86400) + 3600;
  solved.code = daily_puzzle(today, Variant::Chess);
  solved.daily = today;
  solved.outcome = Outcome::Solved;
  solved.seconds = 75;
  const std::vector<Result> results = {solved};
  const std::vector<std::string> lines =
      lines_of(format_statistics(compute_statistics(results, today), today));
  reset_translations();
  ASSERT_GE(lines.size(), 14u);
  // The table of tallies: the heading, a row per game and the total, every value's right edge
  // under its heading's.
  const std::vector<std::size_t> heading = field_ends(lines[0]);
  ASSERT_EQ(heading.size(), 10u) << lines[0];
  for (std::size_t row = 1; row <= 5; ++row) {
    std::vector<std::size_t> ends = field_ends(lines[row]);
    ASSERT_EQ(ends.size(), 10u) << lines[row];
    // The names are the left column; the others align right.
    for (std::size_t column = 1; column < 10; ++column)
      EXPECT_EQ(ends[column], heading[column]) << lines[row] << "\n" << lines[0];
  }
  // The week: the dates' row, then a row per game and the solved counts.
  const std::vector<std::size_t> dates = field_ends(lines[8]);
  ASSERT_EQ(dates.size(), 7u) << lines[8];
  for (std::size_t row = 9; row <= 13; ++row) {
    std::vector<std::size_t> ends = field_ends(lines[row]);
    ASSERT_EQ(ends.size(), 8u) << lines[row];
    for (std::size_t day = 0; day < 7; ++day)
      EXPECT_EQ(ends[day + 1], dates[day]) << lines[row] << "\n" << lines[8];
  }
}

}  // namespace
}  // namespace kerval

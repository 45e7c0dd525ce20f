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

// Rows first to last of a table under the heading row: each row is a name and a value under
// each of the heading's last `values` runs (the names are the left column; the values align
// right), and the heading has `heading_runs` runs.
void expect_values_under_headings(const std::vector<std::string>& lines, std::size_t heading_row,
                                  std::size_t heading_runs, std::size_t first, std::size_t last,
                                  std::size_t values) {
  const std::vector<std::size_t> heading = field_ends(lines[heading_row]);
  ASSERT_EQ(heading.size(), heading_runs) << lines[heading_row];
  for (std::size_t row = first; row <= last; ++row) {
    const std::vector<std::size_t> ends = field_ends(lines[row]);
    ASSERT_EQ(ends.size(), values + 1) << lines[row];
    for (std::size_t value = 1; value <= values; ++value)
      EXPECT_EQ(ends[value], heading[heading_runs - values - 1 + value]) << lines[row] << "\n"
                                                                         << lines[heading_row];
  }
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
  expect_values_under_headings(lines, 0, 10, 1, 5, 9);
  // The week: the dates' row, then a row per game and the solved counts.
  expect_values_under_headings(lines, 8, 7, 9, 13, 7);
}

}  // namespace
}  // namespace kerval

// The text view's price per changed screen: describing a puzzle and writing it as JSON and as
// terminal lines, beside converting the screen through the palette, which the page does at
// every present anyway.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "frontend/menu.hpp"
#include "frontend/puzzle_choice.hpp"
#include "frontend/screen_description.hpp"
#include "platform/headless.hpp"
#include "platform/platform.hpp"
#include "puzzle/puzzle_code.hpp"

namespace kerval {
namespace {

// A Xiangqi puzzle (the largest board) waiting at its figure prompt.
void open_puzzle() {
  reset_headless_platform();
  opening_puzzle = read_puzzle_code("X-ZVEBN63P9").code;
  try {
    run_program();
  } catch (const ScriptExhausted&) {}
}

void BM_DescribePuzzle(benchmark::State& state) {
  open_puzzle();
  for (auto _ : state) {
    describe_program_screen();
    benchmark::DoNotOptimize(text_view);
  }
}
BENCHMARK(BM_DescribePuzzle)->Unit(benchmark::kMicrosecond);

void BM_PuzzleAsJson(benchmark::State& state) {
  open_puzzle();
  for (auto _ : state) benchmark::DoNotOptimize(text_view_json());
}
BENCHMARK(BM_PuzzleAsJson)->Unit(benchmark::kMicrosecond);

void BM_PuzzleAsTerminalLines(benchmark::State& state) {
  open_puzzle();
  for (auto _ : state) benchmark::DoNotOptimize(text_view_lines());
}
BENCHMARK(BM_PuzzleAsTerminalLines)->Unit(benchmark::kMicrosecond);

// The reference: every pixel through the palette into 32-bit colours, as a present on the page.
void BM_ScreenThroughPalette(benchmark::State& state) {
  open_puzzle();
  static std::array<std::uint32_t, screen_width * screen_height> pixels;
  for (auto _ : state) {
    for (std::size_t i = 0; i < screen.size(); ++i) pixels[i] = palette_rgb[screen[i] & 15];
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScreenThroughPalette)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kerval

BENCHMARK_MAIN();

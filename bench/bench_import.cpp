// An import's planning and a journal's reading at 10k to 1M lines, beside the planner as it was
// (a search of every result known for each line, at the sizes it finishes) and beside a plain
// pass over the same text, which any reader pays.
//   build-rel/bench/bench_import --benchmark_filter=Import
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "results/journal.hpp"

namespace kerval {
namespace {

// A journal of `count` different results, a line each, ended a minute apart from
// 2026-01-01T00:00:00Z.
std::string journal_of(std::int64_t count) {
  const PuzzleCode code = read_puzzle_code("C-3MP3PJJSQ").code.value();
  std::string text;
  for (std::int64_t i = 0; i < count; ++i)
    text +=
        format_result_line({1767225600 + 60 * i, code, std::nullopt, Outcome::Solved, i % 900}) +
        "\n";
  return text;
}

// The planner before this one: each line's result looked for among every result known.
std::size_t searching_plan(std::string_view text) {
  std::vector<Result> known;
  std::size_t taken = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const ResultReading reading = read_result_line(text.substr(0, end));
    if (reading.result && std::find(known.begin(), known.end(), *reading.result) == known.end()) {
      known.push_back(*reading.result);
      ++taken;
    }
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return taken;
}

void BM_ImportPlan(benchmark::State& state) {
  const std::string text = journal_of(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(plan_import({}, text).new_count);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ImportPlanAsItWas(benchmark::State& state) {
  const std::string text = journal_of(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(searching_plan(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same text merged into a journal that holds all of it: every line a duplicate.
void BM_ImportPlanIntoItself(benchmark::State& state) {
  const std::string text = journal_of(state.range(0));
  const std::vector<Result> existing = read_journal(text).results;
  for (auto _ : state) benchmark::DoNotOptimize(plan_import(existing, text).duplicates);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ImportReadJournal(benchmark::State& state) {
  const std::string text = journal_of(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(read_journal(text).results.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The reference: one pass that finds every newline of the same text.
void BM_ImportLinesOnly(benchmark::State& state) {
  const std::string text = journal_of(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '\n'));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void sizes(benchmark::internal::Benchmark* bench, std::int64_t largest) {
  for (std::int64_t lines : {10'000, 20'000, 40'000, 80'000, 160'000, 1'000'000})
    if (lines <= largest) bench->Arg(lines);
  bench->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

BENCHMARK(BM_ImportPlan)->Apply([](auto* bench) { sizes(bench, 1'000'000); });
BENCHMARK(BM_ImportPlanAsItWas)->Apply([](auto* bench) { sizes(bench, 160'000); }) -> Iterations(1);
BENCHMARK(BM_ImportPlanIntoItself)->Apply([](auto* bench) { sizes(bench, 1'000'000); });
BENCHMARK(BM_ImportReadJournal)->Apply([](auto* bench) { sizes(bench, 1'000'000); });
BENCHMARK(BM_ImportLinesOnly)->Apply([](auto* bench) { sizes(bench, 1'000'000); });

}  // namespace
}  // namespace kerval

BENCHMARK_MAIN();

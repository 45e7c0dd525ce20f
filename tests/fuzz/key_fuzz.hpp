// The key fuzzer: streams of keys of every kind through the whole program, from the menu, with
// the program's state checked against a model of the dialogue every time it waits for a key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/board.hpp"

namespace kerval::fuzz {

// Where the driver's choices come from; next(bound) is a value below bound.
class ChoiceSource {
 public:
  virtual ~ChoiceSource() = default;
  virtual std::uint32_t next(std::uint32_t bound) = 0;
  // False once the source has nothing more to give (a fuzzer's input is used up).
  virtual bool has_more() const = 0;
};

// Choices from a seeded generator, without end; the run stops at its key limit.
class SeededChoices final : public ChoiceSource {
 public:
  explicit SeededChoices(std::uint64_t seed) : state_(seed) {}
  std::uint32_t next(std::uint32_t bound) override;
  bool has_more() const override { return true; }

 private:
  std::uint64_t state_;
};

// Choices read from a fuzzer's bytes, one byte each (two for bounds above 256).
class ByteChoices final : public ChoiceSource {
 public:
  ByteChoices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint32_t next(std::uint32_t bound) override;
  bool has_more() const override { return position_ < size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// Where the dialogue stands, as the program's documented behaviour has it.
enum class Phase { Menu, Figure, Column, Row, Verdict, Ended };

// The model of the dialogue that every key advances and every wait is checked against.
struct Dialogue {
  Phase phase = Phase::Menu;
  Variant game = Variant::Chess;
  int selected = 0;
  PlayerPlacement placement{};
  bool revealed = false;         // Enter was pressed at a prompt of this puzzle
  bool verdict_counted = false;  // the verdict of this puzzle was read off the screen
};

// What a run went through, so that a test can see that it got deep.
struct FuzzStats {
  std::uint64_t keys = 0;                  // keys handed to the program, burst keys included
  std::uint64_t waits = 0;                 // waits at which the whole state was checked
  std::uint64_t bursts = 0;                // times more keys than the queue holds came at once
  std::uint64_t dropped = 0;               // keys pushed out of the full queue by later ones
  std::uint64_t programs = 0;              // fresh programs started
  std::array<std::uint64_t, 4> puzzles{};  // puzzles started, per game
  std::uint64_t placed = 0;                // pieces put on the board
  std::uint64_t reveals = 0;               // Enter at a prompt
  std::uint64_t successes = 0;             // right-answer verdicts seen
  std::uint64_t failures = 0;              // wrong-answer verdicts seen
  std::uint64_t menu_exits = 0;            // Esc at the menu: the program ended with status 0
  std::uint64_t prompt_exits = 0;          // Esc at a column or row prompt: the program ended
  std::uint64_t figure_escapes = 0;        // Esc at the figure prompt: back to the menu
};

// A state check that failed: what was wrong, where the dialogue stood, and the keys since the
// program started.
struct StateFault {
  std::string message;
};

// Advances the model by one key that the program consumed.
void step(Dialogue& dialogue, const std::string& key, FuzzStats& stats);

// Checks the program's whole state at a wait against the model; throws StateFault.
void check_state(Dialogue& dialogue, FuzzStats& stats);

// Plays keys chosen from the source into fresh programs from the menu, checking the state at
// every wait and that every end of the program was an Esc where one ends it, with status 0.
// Stops after key_limit keys or when the source runs dry; throws StateFault. With hang_seconds
// above 0 it aborts, printing the keys so far, when the program asks for no key for that long.
FuzzStats run_key_stream(ChoiceSource& source, std::uint64_t key_limit, int hang_seconds = 0);

// A key as a C string literal, for fault reports.
std::string quoted(const std::string& key);

}  // namespace kerval::fuzz

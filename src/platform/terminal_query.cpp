// Reading the terminal's replies to the queries: plain scanning, no regular expressions.
#include "platform/terminal_query.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace kerval {

namespace {

// The numbers of "Esc [ prefix n;n;... final" that starts at begin, if one does.
bool read_control(std::string_view text, std::size_t begin, std::string_view prefix, char final,
                  std::vector<int>& numbers) {
  const std::string head = "\x1b[" + std::string(prefix);
  if (text.substr(begin, head.size()) != head) return false;
  numbers.assign(1, 0);
  for (std::size_t i = begin + head.size(); i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      numbers.back() = numbers.back() * 10 + (c - '0');
      if (numbers.back() > largest_answer) return false;
    } else if (c == ';') {
      numbers.push_back(0);
    } else {
      return c == final;
    }
  }
  return false;
}

}  // namespace

TerminalAnswers read_terminal_answers(std::string_view replies) {
  TerminalAnswers answers;
  std::vector<int> numbers;
  for (std::size_t at = replies.find('\x1b'); at != std::string_view::npos;
       at = replies.find('\x1b', at + 1)) {
    if (replies.substr(at, 10) == "\x1b_Gi=31;OK") answers.kitty = true;
    if (read_control(replies, at, "?", 'c', numbers)) {
      answers.answered = true;
      for (std::size_t i = 1; i < numbers.size(); ++i) answers.sixel |= numbers[i] == 4;
    }
    if (read_control(replies, at, "4;", 't', numbers) && numbers.size() == 2) {
      answers.pixel_height = numbers[0];
      answers.pixel_width = numbers[1];
    }
    // "Esc [ ? 2 ; 0 ; width ; height S": the sixel geometry, read with success.
    if (read_control(replies, at, "?2;0;", 'S', numbers) && numbers.size() == 2) {
      answers.graphics_width = numbers[0];
      answers.graphics_height = numbers[1];
    }
  }
  return answers;
}

}  // namespace kerval

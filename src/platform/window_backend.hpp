// The SDL window's procedures, which the desktop's dispatcher calls when the program plays in
// a window (see backend.hpp for what each does).
#pragma once

#include <string_view>

namespace kerval {

void window_open();
void window_present();
void window_pump_events();
void window_wait_for_event();
void window_set_title(std::string_view title);
void window_show_puzzle_code(std::string_view code);
[[noreturn]] void window_end_program();

}  // namespace kerval

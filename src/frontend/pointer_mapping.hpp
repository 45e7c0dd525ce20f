// A press on the screen as the keys a player would type there at that moment.
#pragma once

#include <string>
#include <vector>

namespace kerval {

// The keys a press at screen pixel (x, y) stands for at the prompt now waiting: a game's
// panel at the menu gives its game key; a figure's cell not yet placed, at the figure prompt,
// its figure number; a board square at the column prompt its column letter and its row digit;
// anywhere after the verdict one key. Everything else gives no key.
std::vector<std::string> keys_at(int x, int y);

// Queues the keys of a press, as if they had been typed; the frontend's pointer_pressed. A
// press while keys still wait in the queue is dropped.
void press_pointer(int x, int y);

}  // namespace kerval

// For the browser page, which offers buttons by the prompt: "none", "menu", "figure",
// "column", "row" or "verdict".
extern "C" const char* kerval_dialogue_prompt();

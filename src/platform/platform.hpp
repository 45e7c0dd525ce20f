// Everything the rest of the program uses of the platform, in one include.
#pragma once

#include "display.hpp"
#include "keyboard.hpp"
#include "random.hpp"
#include "screen.hpp"
#include "text.hpp"
#include "text_view.hpp"

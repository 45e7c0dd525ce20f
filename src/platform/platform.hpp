// Everything the rest of the program uses of the platform, in one include.
#pragma once

#include "platform/display.hpp"
#include "platform/keyboard.hpp"
#include "platform/random.hpp"
#include "platform/screen.hpp"
#include "platform/text.hpp"
#include "platform/text_view.hpp"

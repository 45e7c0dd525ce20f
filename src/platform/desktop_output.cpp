// What the desktop tells outside its display, in the window and the terminal alike: a refused
// start on standard error.
#include <cstdlib>

#include <string>

#include "platform/backend.hpp"
#include "platform/journal_storage.hpp"
#include "platform/standard_streams.hpp"
#include "platform/translation.hpp"

namespace kerval {

void backend_refuse_start(std::string_view message) {
  tell_error(fill(tr("%s (try 'kerval --help')"), {message}));
  std::exit(2);
}

}  // namespace kerval

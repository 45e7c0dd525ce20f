// What the journal files of every system do alike but for the system's calls: the warnings of
// appends, told once, and the journal's text from the bounded reader's. Appends are cut into
// writes of whole lines in platform/whole_line_writes.hpp.
#pragma once

#include <cstddef>
#include <string>

#include "platform/bounded_file.hpp"
#include "platform/journal_storage.hpp"

namespace kerval {

// Warns about an append once in the program's run: a journal that cannot be written would
// otherwise warn after every puzzle.
void warn_about_appends_once(const std::string& message);

// Whether the system names a place for the journal; when it does not, the results are told
// once not to be kept, and why (journal_place_problem).
bool journal_place_named();

// The journal's text from what the bounded reader gave for it, shown as `shown` in an error:
// none for a journal not there yet, the refusal of one that is no file of results.
JournalText journal_text_of(FileText read, const std::string& shown);

}  // namespace kerval

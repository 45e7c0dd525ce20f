// The journal files' warnings and reading, alike on every system.
#include "platform/journal_file_shared.hpp"

#include <cerrno>
#include <utility>

#include "platform/translation.hpp"

namespace kerval {

namespace {

// Turns journal trouble into text for the player: a refused read becomes the error in JournalText,
// while append warnings share one flag that lets a single message through.
bool append_warned = false;

}  // namespace

void warn_about_appends_once(const std::string& message) {
  if (append_warned) return;
  append_warned = true;
  warn_about_journal(message);
}

bool journal_place_named() {
  const std::string problem = journal_place_problem();
  if (problem.empty()) return true;
  // This uses up the run's one append warning, so a later failed append stays silent.
  warn_about_appends_once(fill(tr("results are not kept: %s"), {problem}));
  return false;
}

JournalText journal_text_of(FileText read, const std::string& shown) {
  JournalText journal;
  // An absent journal returns here with empty text and no error, before any refusal is looked at.
  if (read.error == ENOENT) return journal;
  if (!read.refusal.empty()) journal.error = fill(tr("the journal %s %s"), {shown, read.refusal});
  journal.text = std::move(read.text);
  return journal;
}

}  // namespace kerval

// The page's address as the program's command line, and the words for an address refused.

// The program's arguments from the address's fragment: #daily, #daily-DATE, #CODE, or none.
export function arguments_of_address(hash) {
  const written = hash.replace(/^#/, '');
  let text = written;
  try {
    text = decodeURIComponent(written);
  } catch {
    // not percent-encoded text: the program reads it as it stands and refuses it
  }
  // An argument ends at a NUL: such an address goes to the program as it was written, to be
  // refused for what it holds rather than taken for an empty one.
  if (text.includes('\0')) text = written;
  if (text === '') return [];
  // A code or a day pasted with white space around it.
  const wanted = text.trim();
  if (wanted.toLowerCase() === 'daily') return ['--daily'];
  const past_day = /^daily-(.*)$/i.exec(wanted);
  if (past_day) return ['--daily=' + past_day[1]];
  return ['--puzzle', text];
}

// The notice for an address the program refused, in the page's words, not the command line's,
// and in the player's language where tr (kerval_language.js's translator) is given.
export function address_refusal(message, tr = (pattern, [value]) => pattern.replace('%s', value)) {
  return tr('This address names no puzzle: %s', [message.replace(/^--(puzzle|daily): /, '')]);
}

// The address of a puzzle's page.
export function link_of(href, code) {
  return href.replace(/#.*$/, '') + '#' + code;
}

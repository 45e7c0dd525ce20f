// What the Results panel makes of the program's answers and of the journal's lines: the
// storage key of a line, the import plan read line by line, the words of the summary and of
// the next daily puzzles. Pure functions, tested without a browser.

export const key_prefix = 'kerval-result ';

// A 53-bit hash of a text as 14 hex digits (two 32-bit multiplicative mixes of its UTF-16 units).
export function text_hash(text) {
  let h1 = 0xdeadbeef;
  let h2 = 0x41c6ce57;
  for (let i = 0; i < text.length; ++i) {
    const unit = text.charCodeAt(i);
    h1 = Math.imul(h1 ^ unit, 2654435761);
    h2 = Math.imul(h2 ^ unit, 1597334677);
  }
  h1 = Math.imul(h1 ^ (h1 >>> 16), 2246822507) ^ Math.imul(h2 ^ (h2 >>> 13), 3266489909);
  h2 = Math.imul(h2 ^ (h2 >>> 16), 2246822507) ^ Math.imul(h1 ^ (h1 >>> 13), 3266489909);
  return (4294967296 * (2097151 & h2) + (h1 >>> 0)).toString(16).padStart(14, '0');
}

// The storage key of a line: its moment (the line's second field, which sorts as the journal
// does) and a hash of the whole line. The same line always has the same key, so two tabs that
// write it at once write one entry, and an append never replaces another line. Keys of older
// builds (a millisecond count) sort before these.
export function line_key(line) {
  const moment = line.split(' ')[1] ?? '';
  return key_prefix + (/^\d{4}-\d\d-\d\dT[\d:]+Z$/.test(moment) ? moment : '~') + ' ' +
    text_hash(line);
}

// The program's answer to an import, one line each: "new LINE", "refused WHY", "whole WHY",
// "summary TEXT".
export function read_import_answer(answer) {
  const plan = { new_lines: [], refusals: [], whole: null, summary: '' };
  for (const line of answer.split('\n')) {
    const space = line.indexOf(' ');
    const kind = line.slice(0, space);
    const rest = line.slice(space + 1);
    if (kind === 'new') plan.new_lines.push(rest);
    else if (kind === 'refused') plan.refusals.push(rest);
    else if (kind === 'whole') plan.whole = rest;
    else if (kind === 'summary') plan.summary = rest;
  }
  return plan;
}

// The words of a message in the player's language (kerval_language.js's translator), or as
// they stand.
const untranslated = (message, values = []) => {
  let next = 0;
  return message.replace(/%s/g, () => String(values[next++]));
};

// The sentence under the import: the program's summary (in the player's language already) as a
// sentence, or how many of the new results storage could keep.
export function import_sentence(summary, kept, wanted, tr = untranslated) {
  if (kept < wanted) return tr('Only %s of %s new results could be kept.', [kept, wanted]);
  return summary === '' ? '' : tr('%s.', [summary[0].toUpperCase() + summary.slice(1)]);
}

// Today is the player's own date in the browser's zone, as the program takes it: the next
// daily puzzles come at its next midnight.
export function next_midnight(now) {
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
}

// The date of a moment in the browser's zone, YYYY-MM-DD.
export function local_date(now) {
  const two = (n) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}

// When the next daily puzzles come (next: that midnight), in the reader's time and in the
// page's language (its lang, where no locale is given).
export function next_daily_text(next, locale = undefined, tr = untranslated) {
  const page_language = typeof document === 'undefined' ? undefined : document.documentElement.lang;
  return tr('The next daily puzzles come %s, your time (midnight).', [next.toLocaleString(
    locale ?? page_language, {
      weekday: 'long', day: 'numeric', month: 'long', hour: '2-digit', minute: '2-digit',
    })]);
}

// The program's figures as lines: a plain line as {text}, a table's row (its cells ended by
// tabs) as {cells: [{text, heading}]}, each cell with the heading of its column, which the
// first row of each table gives. The cells keep their padding, so that the lines' text, tabs
// aside, is the program's table as it stands.
export function figure_lines(answer) {
  let headings = null;
  return answer.split('\n').map((line) => {
    if (!line.includes('\t')) {
      headings = null;
      return { text: line };
    }
    const texts = line.split('\t');
    const heading_row = headings === null;
    if (heading_row) headings = texts.map((text) => text.trim());
    return { heading_row, cells: texts.map((text, i) => ({ text, heading: headings[i] ?? '' })) };
  });
}

// The page in the player's language: the catalogue that msgfmt compiled for the program, read
// here as the program reads it; the language the player chose before, else the first of the
// browser's languages that a catalogue serves; the page's texts put in that language where
// the build marked them (web/page_texts.py); and lang set on them, so that a screen reader
// speaks each in its own voice. A pure module: it imports nothing.

// The catalogue's messages from msgfmt's bytes: a Map from "CONTEXT\u0004MESSAGE" (or
// "MESSAGE"; a plural's by its singular) to its translation, a plural's forms joined by NUL;
// null for bytes that are no catalogue, or not UTF-8.
export function read_catalogue(buffer) {
  const view = new DataView(buffer);
  if (view.byteLength < 28) return null;
  const magic = view.getUint32(0, true);
  const little = magic === 0x950412de;
  if (!little && magic !== 0xde120495) return null;
  const count = view.getUint32(8, little);
  const originals = view.getUint32(12, little);
  const translations = view.getUint32(16, little);
  const decoder = new TextDecoder('utf-8', { fatal: true });
  const string_at = (table, index) => {
    const length = view.getUint32(table + 8 * index, little);
    const offset = view.getUint32(table + 8 * index + 4, little);
    return decoder.decode(new Uint8Array(buffer, offset, length));
  };
  const messages = new Map();
  try {
    if (originals + 8 * count > view.byteLength || translations + 8 * count > view.byteLength) {
      return null;
    }
    for (let index = 0; index < count; ++index) {
      messages.set(string_at(originals, index).split('\0')[0], string_at(translations, index));
    }
  } catch {
    return null;  // a string past the end, or bytes that are no UTF-8
  }
  return messages;
}

// A catalogue's name as a language tag for the page: "zh_TW" is "zh-TW".
export function language_tag(name) {
  return name.replace('_', '-');
}

// The catalogue for what the browser asks ("fr-CA", "zh-Hant-HK"), among the names available
// ("fr", "zh_TW"); null where none serves it. Chinese goes by its script: Hant reads
// Traditional and Hans Simplified; without a script the regions that write Traditional (TW,
// HK, MO) read it, and every other Chinese reads Simplified.
export function catalogue_for(wanted, available) {
  const parts = wanted.toLowerCase().split(/[-_]/);
  const find = (name) => available.find((candidate) => candidate.toLowerCase() === name);
  if (parts[0] === 'zh') {
    const traditional = parts.includes('hant') ||
      (!parts.includes('hans') && parts.some((part) => ['tw', 'hk', 'mo'].includes(part)));
    return find(traditional ? 'zh_tw' : 'zh_cn') ?? null;
  }
  if (parts.length > 1) {
    const exact = find(parts[0] + '_' + parts[parts.length - 1]);
    if (exact) return exact;
  }
  return find(parts[0]) ?? null;
}

// The catalogue to use: the player's choice kept from before ('en' for English), else the
// first of the browser's languages that a catalogue serves, else null for English.
export function choose_catalogue(remembered, wanted, available) {
  if (remembered === 'en') return null;
  if (remembered && available.includes(remembered)) return remembered;
  for (const language of wanted) {
    if (language.toLowerCase().split(/[-_]/)[0] === 'en') return null;
    const found = catalogue_for(language, available);
    if (found) return found;
  }
  return null;
}

// Inner HTML as page_texts.py reads a text's message: its white space collapsed.
function message_of(html) {
  return html.replace(/\s+/g, ' ').trim();
}

function context_of(element) {
  return element.closest('[data-l10n-context]')?.dataset.l10nContext ?? 'page';
}

// Puts the marked texts under root in the catalogue's words, each text and attribute that the
// catalogue has; the rest stay English, with lang="en" on them. The translations of texts
// with markup have the English text's markup (page_texts.py check holds them to it), so that
// every element the scripts hold stays as it is.
export function translate_page(root, messages, tag) {
  const look_up = (context, message) => messages.get(context + '\u0004' + message);
  for (const element of root.querySelectorAll('[data-l10n]')) {
    const translation = look_up(context_of(element), message_of(element.innerHTML));
    if (translation) {
      element.innerHTML = translation;
    } else {
      element.lang = 'en';
    }
  }
  for (const element of root.querySelectorAll('[data-l10n-attributes]')) {
    for (const name of element.dataset.l10nAttributes.split(' ')) {
      const message = element.getAttribute(name);
      const translation = message && look_up(context_of(element), message_of(message));
      if (translation) element.setAttribute(name, translation);
    }
  }
  root.documentElement.lang = tag;
}

// A translator of the messages the page's scripts write, marked tr('...') for xgettext: the
// catalogue's words for the message (as the program's own are, without a context), with "%s"
// taking the values in turn and "%2$s" the second; English where the catalogue lacks it.
export function translator(messages) {
  return (message, values = []) => {
    const pattern = messages?.get(message) || message;
    let next = 0;
    return pattern.replace(/%(?:(\d+)\$)?s|%%/g, (match, place) => {
      if (match === '%%') return '%';
      const value = values[place ? Number(place) - 1 : next++];
      return value === undefined ? '' : String(value);
    });
  };
}

// The keys of the page as the desktop build makes them: what a key-down stands for, and which
// keys keep their browser meaning. Pure functions of the event's fields, tested without a browser.

// Keys that only change other keys: pressing one alone is no key press of its own.
const modifier_keys = new Set([
  'Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'CapsLock',
  'NumLock', 'ScrollLock', 'ModeChange', 'Fn', 'FnLock', 'Symbol', 'SymbolLock',
]);

// The USB usage of a key by its browser code (the desktop's scancode), for keys outside the
// program's table of extended codes; 0 for a key without one.
const usage_codes = {
  Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46,
  BracketLeft: 47, BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52, Backquote: 53,
  Comma: 54, Period: 55, Slash: 56, CapsLock: 57, PrintScreen: 70, ScrollLock: 71, Pause: 72,
  NumLock: 83, NumpadDivide: 84, NumpadMultiply: 85, NumpadSubtract: 86, NumpadAdd: 87,
  NumpadEnter: 88, Numpad0: 98, NumpadDecimal: 99, IntlBackslash: 100, ContextMenu: 101,
  Power: 102, NumpadEqual: 103, NumpadComma: 133, IntlRo: 135, KanaMode: 136, IntlYen: 137,
  Convert: 138, NonConvert: 139, Lang1: 144, Lang2: 145,
};

export function usage_code(code) {
  let match;
  if ((match = /^Key([A-Z])$/.exec(code))) return 4 + match[1].charCodeAt(0) - 65;
  if ((match = /^Digit([1-9])$/.exec(code))) return 29 + Number(match[1]);
  if (code === 'Digit0') return 39;
  if ((match = /^Numpad([1-9])$/.exec(code))) return 88 + Number(match[1]);
  if ((match = /^F([0-9]+)$/.exec(code)) && match[1] >= 13 && match[1] <= 24)
    return 91 + Number(match[1]);
  return usage_codes[code] ?? 0;
}

// The fields of a key-down that make its key, or null for one that is no key of the program's
// (a modifier alone, a step of an input method). Kept so while the program loads, and turned
// into its string once the program gives its table.
// A key an input method composes with is kept too, without its character: the game takes it
// by its place, so that no input method keeps the game's keys.
export function key_press(event) {
  if (modifier_keys.has(event.key)) return null;
  if (event.key === 'Enter' && event.altKey) return null;
  const composing = event.isComposing || event.key === 'Process';
  return { key: composing ? '' : event.key, code: event.code, alt: event.altKey,
           ctrl: event.ctrlKey, meta: event.metaKey, shift: event.shiftKey };
}

// The string a key press stands for: Enter, Esc, Backspace and Tab as their control
// characters; a typed key as by_place takes it (the program's key_by_place: the layout's
// character where it is a Latin letter or digit, else the US keyboard's at the key's place, as
// a character code, 0 for none), or, without by_place, a printable ASCII character as typed;
// any other key a 0 byte and then the program's extended code for it (extended_codes: browser
// code to code), or else its USB usage.
export function key_string(press, extended_codes, by_place = null) {
  const control = { Enter: '\r', Escape: '\x1b', Backspace: '\b', Tab: '\t' }[press.key];
  if (control) return control;
  const printable = press.key.length === 1 && press.key >= ' ' && press.key <= '~';
  // AltGr comes as Control with Alt and types the layout's character.
  if (press.ctrl && press.alt && printable) return press.key;
  // Control and Command type no character.
  const types = !press.meta && !(press.ctrl && !press.alt);
  if (types && by_place) {
    const typed = by_place([...press.key].length === 1 ? press.key : '', press.code, press.shift);
    if (typed > 0) return String.fromCharCode(typed);
  }
  if (types && !by_place && printable) return press.key;
  return '\0' + String.fromCharCode(extended_codes[press.code] ?? usage_code(press.code));
}

// Keys whose browser meaning stays: function keys (reload, full screen, tools), the Control
// and Command shortcuts, and Tab, which moves the focus. The program gets them all the same.
export function browser_keeps(event) {
  return /^F[0-9]+$/.test(event.code) || event.metaKey || (event.ctrlKey && !event.altKey) ||
    event.key === 'Tab';
}

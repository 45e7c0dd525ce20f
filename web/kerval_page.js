// The page side of the browser build: the canvas, the keyboard queue and the notice at the end.
'use strict';

var kerval_page = (function () {
  const screen_width = 640;
  const screen_height = 480;
  const canvas = document.getElementById('screen');
  const ended_notice = document.getElementById('ended');
  const context = canvas.getContext('2d', { alpha: false });

  // Keys as byte strings, oldest first, taken out by the program when it polls. Keys typed
  // while the program is still loading or drawing wait here, as they would in the keyboard
  // buffer. A ring of a few times the program's own 15 keys: a flood of keys pushes out the
  // oldest, and both ends take constant time.
  const key_capacity = 64;
  const keys = new Array(key_capacity);
  let first_key = 0;
  let key_count = 0;
  // Resolves the program's wait for the next key, while it waits.
  let wake_program = null;
  let running = true;

  function queue_key(key) {
    if (key_count === key_capacity) {
      first_key = (first_key + 1) % key_capacity;
      --key_count;
    }
    keys[(first_key + key_count) % key_capacity] = key;
    ++key_count;
    if (wake_program) {
      const wake = wake_program;
      wake_program = null;
      wake();
    }
  }

  // Keys without a character: a 0 byte, then the PC keyboard's extended code where the key
  // has one, otherwise the key's USB usage number (the desktop build's scancode), by position.
  const extended_codes = {
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
    F11: 133, F12: 134,
    Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79,
    ArrowDown: 80, PageDown: 81, Insert: 82, Delete: 83,
  };
  const usage_codes = {
    Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46,
    BracketLeft: 47, BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52, Backquote: 53,
    Comma: 54, Period: 55, Slash: 56, CapsLock: 57, PrintScreen: 70, ScrollLock: 71, Pause: 72,
    NumLock: 83, NumpadDivide: 84, NumpadMultiply: 85, NumpadSubtract: 86, NumpadAdd: 87,
    NumpadEnter: 88, Numpad0: 98, NumpadDecimal: 99, IntlBackslash: 100, ContextMenu: 101,
    Power: 102, NumpadEqual: 103, NumpadComma: 133, IntlRo: 135, KanaMode: 136, IntlYen: 137,
    Convert: 138, NonConvert: 139, Lang1: 144, Lang2: 145,
  };

  function usage_code(code) {
    let match;
    if ((match = /^Key([A-Z])$/.exec(code))) return 4 + match[1].charCodeAt(0) - 65;
    if ((match = /^Digit([1-9])$/.exec(code))) return 29 + Number(match[1]);
    if (code === 'Digit0') return 39;
    if ((match = /^Numpad([1-9])$/.exec(code))) return 88 + Number(match[1]);
    if ((match = /^F([0-9]+)$/.exec(code)) && match[1] >= 13 && match[1] <= 24)
      return 91 + Number(match[1]);
    return usage_codes[code] ?? 0;
  }

  // Keys that only change other keys: pressing one alone is no key press of its own.
  const modifiers = new Set([
    'Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'CapsLock',
    'NumLock', 'ScrollLock', 'ModeChange', 'Fn', 'FnLock', 'Symbol', 'SymbolLock',
  ]);

  // The string a key-down event stands for, as the desktop build makes it: Enter, Esc,
  // Backspace and Tab as their control characters; a printable ASCII character as typed;
  // any other key a 0 byte and a code. Null for modifiers and input-method steps.
  // Auto-repeat is not looked at here.
  function key_string(event) {
    if (event.isComposing || event.key === 'Process') return null;
    const key = event.key;
    if (key === 'Enter') return event.altKey ? null : '\r';
    if (key === 'Escape') return '\x1b';
    if (key === 'Backspace') return '\b';
    if (key === 'Tab') return '\t';
    if (modifiers.has(key)) return null;
    // Control and Command type no character; AltGr comes as Control with Alt and does.
    const types = !event.metaKey && !(event.ctrlKey && !event.altKey);
    if (types && key.length === 1 && key >= ' ' && key <= '~') return key;
    return '\0' + String.fromCharCode(extended_codes[event.code] ?? usage_code(event.code));
  }

  // Keys whose browser meaning stays: function keys (reload, full screen, tools) and the
  // Control and Command shortcuts. The program gets them all the same.
  function browser_keeps(event) {
    return /^F[0-9]+$/.test(event.code) || event.metaKey || (event.ctrlKey && !event.altKey);
  }

  // What the program gets for a key-down event: one entry per press, none for auto-repeat
  // (a held Esc must not leave a puzzle and then end the program).
  function key_for(event) {
    return event.repeat ? null : key_string(event);
  }

  // Every key the program takes, except those the browser keeps, neither scrolls the page nor
  // moves the focus.
  function on_key_down(event) {
    if (!running) return;
    if (event.key === 'Enter' && event.altKey) {
      if (!event.repeat) toggle_full_screen();
      event.preventDefault();
      return;
    }
    const key = key_string(event);
    if (key === null) return;
    if (!event.repeat) queue_key(key);
    if (!browser_keeps(event)) event.preventDefault();
  }

  function toggle_full_screen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen?.();
  }

  // The largest whole scale in device pixels that fits the window, and a place on whole device
  // pixels, so every screen pixel becomes a crisp square of device pixels.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room_x = window.innerWidth * ratio;
    const room_y = window.innerHeight * ratio;
    const scale = Math.max(1, Math.floor(Math.min(room_x / screen_width, room_y / screen_height)));
    canvas.style.width = screen_width * scale / ratio + 'px';
    canvas.style.height = screen_height * scale / ratio + 'px';
    canvas.style.left = Math.floor(Math.max(0, room_x - screen_width * scale) / 2) / ratio + 'px';
    canvas.style.top = Math.floor(Math.max(0, room_y - screen_height * scale) / 2) / ratio + 'px';
  }

  function open() {
    canvas.hidden = false;
    fit();
  }

  function present(rgba, width, height) {
    context.putImageData(new ImageData(rgba, width, height), 0, 0);
  }

  function take_key() {
    if (key_count === 0) return null;
    const key = keys[first_key];
    keys[first_key] = undefined;
    first_key = (first_key + 1) % key_capacity;
    --key_count;
    return key;
  }

  // Settles once a key waits: the program's wait for input, with no timer running meanwhile.
  function key_waiting() {
    if (key_count > 0) return Promise.resolve();
    return new Promise((resolve) => { wake_program = resolve; });
  }

  // The display handed back: the canvas goes, the notice with its way back comes.
  function end(notice = 'kerval has ended.') {
    running = false;
    key_count = 0;
    canvas.hidden = true;
    document.getElementById('ended-text').textContent = notice;
    ended_notice.hidden = false;
    document.getElementById('again').focus();
  }

  window.addEventListener('keydown', on_key_down);
  window.addEventListener('resize', fit);
  document.getElementById('again').addEventListener('click', () => location.reload());
  fit();

  return { open, present, take_key, key_waiting, end, key_for };
})();

// Settings for the Emscripten runtime, which reads them from this global when it starts. The
// program itself has no failures; this is for a browser that cannot run it.
var Module = {
  onAbort: () => kerval_page.end('kerval stopped: this browser could not run it.'),
};

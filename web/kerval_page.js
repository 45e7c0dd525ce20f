// The page side of the browser build: the canvas, the keyboard queue, the notice at the end, and
// the line under the canvas with the puzzle's code; the address (#CODE, #daily) is the command
// line.
'use strict';

var kerval_page = (function () {
  const screen_width = 640;
  const screen_height = 480;
  const canvas = document.getElementById('screen');
  const ended_notice = document.getElementById('ended');
  const context = canvas.getContext('2d', { alpha: false });
  const bar = document.getElementById('bar');
  const code_line = document.getElementById('code-line');
  const code_text = document.getElementById('code');
  const copy_state = document.getElementById('copy-state');
  const address_notice = document.getElementById('address-notice');
  const daily_links = document.getElementById('daily-links');

  // Room kept in the canvas's room under it for the line with the code, in CSS pixels.
  const bar_height = 40;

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
    input_arrived();
  }

  // Ends the program's wait for input, if it waits: a key came, or a press gave the program's
  // own queue keys.
  function input_arrived() {
    if (!wake_program) return;
    const wake = wake_program;
    wake_program = null;
    wake();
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

  // Keys whose browser meaning stays: function keys (reload, full screen, tools), the Control
  // and Command shortcuts, and Tab, which moves the focus to the page's buttons and the "How to
  // play" panel and away. The program gets them all the same.
  function browser_keeps(event) {
    return /^F[0-9]+$/.test(event.code) || event.metaKey || (event.ctrlKey && !event.altKey) ||
      event.key === 'Tab';
  }

  // Enter and Space on the heading of a panel (How to play, the game as text) open and close
  // it, and on a focused button or link press it; they are theirs, not the program's. Every
  // other key reaches the program with the panels open.
  function page_takes(event) {
    if (event.key !== 'Enter' && event.key !== ' ') return false;
    if (event.target instanceof HTMLButtonElement) return true;
    return !event.altKey && !event.ctrlKey && !event.metaKey && event.target instanceof Element &&
      event.target.closest('summary, a[href]') !== null;
  }

  // Tab from where nothing has the focus (the page, or the game as text being read) goes back
  // to the game, so that reading never loses it for good.
  function focus_returns(event) {
    if (event.key !== 'Tab' || event.shiftKey || canvas.hidden) return false;
    const focused = document.activeElement;
    return focused === null || focused === document.body ||
      document.getElementById('text-column').contains(focused) && focused.closest('summary') === null;
  }

  // What the program gets for a key-down event: one entry per press, none for auto-repeat
  // (a held Esc must not leave a puzzle and then end the program).
  function key_for(event) {
    return event.repeat ? null : key_string(event);
  }

  // Every key the program takes, except those the browser keeps, neither scrolls the page nor
  // moves the focus.
  function on_key_down(event) {
    if (!running || page_takes(event)) return;
    if (event.key === 'Enter' && event.altKey) {
      if (!event.repeat) toggle_full_screen();
      event.preventDefault();
      return;
    }
    const key = key_string(event);
    if (key === null) return;
    if (!event.repeat) queue_key(key);
    if (focus_returns(event)) {
      canvas.focus({ preventScroll: true });
      event.preventDefault();
    } else if (!browser_keeps(event)) {
      event.preventDefault();
    }
  }

  function toggle_full_screen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen?.();
  }

  // The scale in device pixels for the room the page's layout leaves the canvas. Where device
  // pixels are large (fewer than two a CSS pixel, a desk's screen) a screen pixel of two widths
  // shows, so the canvas keeps the largest whole factor that fits unless that leaves it smaller
  // than half the room both ways. Where they are small (a phone, a HiDPI screen) the whole
  // factor is kept only while it fills two thirds of the room one way, otherwise the largest
  // factor that fits. The place is on whole device pixels.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = canvas.parentElement;
    const room_x = room.clientWidth * ratio;
    const room_y = Math.max(0, room.clientHeight - bar_height) * ratio;
    const fits = Math.min(room_x / screen_width, room_y / screen_height);
    const whole = Math.floor(fits);
    const share = ratio < 2 ? 1 / 2 : 2 / 3;
    const fills = screen_width * whole >= room_x * share || screen_height * whole >= room_y * share;
    const scale = whole >= 1 && fills ? whole : fits;
    const device_width = Math.floor(screen_width * scale);
    const device_height = Math.floor(screen_height * scale);
    // The browser may put a canvas on whole CSS pixels: where a CSS pixel is a whole number of
    // device pixels, the place is on whole CSS pixels.
    const css = (device) => device / ratio + 'px';
    const step = Number.isInteger(ratio) ? ratio : 1;
    const place = (free) => Math.floor(Math.max(0, free) / 2 / step) * step;
    canvas.style.width = css(device_width);
    canvas.style.height = css(device_height);
    canvas.style.left = css(place(room_x - device_width));
    // In portrait the game stands at the top, with no band above it.
    const top = matchMedia('(orientation: portrait)').matches ? 0 : place(room_y - device_height);
    canvas.style.top = css(top);
    // The line with the code stands in the room under the canvas.
    bar.style.left = room.offsetLeft + 'px';
    bar.style.width = room.clientWidth + 'px';
    bar.style.top = room.offsetTop + (top + device_height) / ratio + 'px';
  }

  // ---- puzzle codes ----

  // The program's arguments from the address: #daily, #CODE, or none.
  function arguments_of_address(hash) {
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

  function set_title(title) {
    document.title = title;
  }

  // The puzzle now on, or none (empty) at the menu.
  function show_code(code) {
    code_text.textContent = code;
    copy_state.textContent = '';
    code_line.hidden = code === '';
  }

  // The address's code was refused: the message says why; the menu comes as usual.
  function refuse_address(message) {
    address_notice.textContent = 'This address names no puzzle: ' + message.replace(/^--(puzzle|daily): /, '');
    address_notice.hidden = false;
  }

  function link_of(code) {
    return location.href.replace(/#.*$/, '') + '#' + code;
  }

  // Where the clipboard cannot be written (an insecure page, a refusal) the link is shown to be
  // copied by hand.
  async function copy_link() {
    const link = link_of(code_text.textContent);
    try {
      await navigator.clipboard.writeText(link);
      copy_state.textContent = 'copied';
    } catch {
      copy_state.textContent = link;
    }
  }

  // Links to today's puzzle of each game, the games and the codes as the program gives them:
  // game 0, 1, ... in menu order, until the program names no more.
  function offer_daily_links(name_of_game, code_of_game) {
    for (let game = 0, name = name_of_game(0); name !== ''; name = name_of_game(++game)) {
      const code = code_of_game(game);
      const link = document.createElement('a');
      link.href = '#' + code;
      link.textContent = name;
      link.title = code;
      daily_links.append(' ', link);
    }
    daily_links.hidden = false;
  }

  // The game takes the focus, and the page shows it from its top, where the prompt and the
  // verdict are.
  function open() {
    canvas.hidden = false;
    fit();
    canvas.focus({ preventScroll: true });
    window.scrollTo(0, 0);
  }

  // Tells the page's other parts (the key buttons) that the program drew.
  function present(rgba, width, height) {
    context.putImageData(new ImageData(rgba, width, height), 0, 0);
    canvas.dispatchEvent(new Event('kerval-present'));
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

  // A page opened at the menu shows the menu at once, as the program draws it
  // (kerval_menu.js), while the program loads; keys typed meanwhile wait in the queue above and
  // reach the program in order. The program's own first picture is the same.
  function paint_menu(picture) {
    const rgba = new Uint8ClampedArray(picture.width * picture.height * 4);
    // Each pixel as one number in the machine's byte order, red first in memory.
    const pixels = new Uint32Array(rgba.buffer);
    const colours = picture.colours.map((colour) => {
      const bytes = new Uint8Array([colour >> 16, (colour >> 8) & 255, colour & 255, 255]);
      return new Uint32Array(bytes.buffer)[0];
    });
    const runs = atob(picture.runs);
    for (let i = 0, pixel = 0; i < runs.length; ) {
      const run = runs.charCodeAt(i++);
      let length = (run >> 4) + 1;
      if (length === 16) {
        for (let shift = 0, more = 128; more; shift += 7) {
          const next = runs.charCodeAt(i++);
          length += (next & 127) << shift;
          more = next & 128;
        }
      }
      pixels.fill(colours[run & 15], pixel, pixel + length);
      pixel += length;
    }
    context.putImageData(new ImageData(rgba, picture.width, picture.height), 0, 0);
  }

  // The display handed back: the canvas goes, the notice with its way back comes.
  function end(notice = 'kerval has ended.') {
    running = false;
    key_count = 0;
    canvas.hidden = true;
    code_line.hidden = true;
    document.getElementById('ended-text').textContent = notice;
    ended_notice.hidden = false;
    document.getElementById('again').focus();
  }

  // A reload or a new address starts at the game, not where the page was scrolled to.
  history.scrollRestoration = 'manual';
  window.addEventListener('keydown', on_key_down);
  new ResizeObserver(fit).observe(canvas.parentElement);
  document.getElementById('again').addEventListener('click', () => location.reload());
  // A new address is a new start, as if it had been opened.
  window.addEventListener('hashchange', () => location.reload());
  document.getElementById('copy-link').addEventListener('click', (event) => {
    event.currentTarget.blur();  // the keys stay the game's
    copy_link();
  });
  fit();
  if (arguments_of_address(location.hash).length === 0 && typeof kerval_menu_picture === 'object')
    paint_menu(kerval_menu_picture);

  return {
    open, present, take_key, key_waiting, input_arrived, end, key_for, set_title, show_code,
    refuse_address, arguments_of_address, offer_daily_links,
  };
})();

// Settings for the Emscripten runtime, which reads them from this global when it starts. The
// program itself has no failures; this is for a browser that cannot run it.
var Module = {
  arguments: kerval_page.arguments_of_address(location.hash),
  onAbort: () => kerval_page.end('kerval stopped: this browser could not run it.'),
  // The links to today's puzzles come after the menu's first picture, which does not wait for
  // them: the program runs straight after this, up to its first wait for a key.
  onRuntimeInitialized: () => setTimeout(() =>
    kerval_page.offer_daily_links((game) => Module.UTF8ToString(Module._kerval_game_name(game)),
                                  (game) => Module.UTF8ToString(Module._kerval_daily_code(game)))),
};

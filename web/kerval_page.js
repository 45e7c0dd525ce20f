// The page's entry: paints the program's menu while the program loads, keeps the keys and taps
// made meanwhile in order, lays the canvas out, and then starts the program with the page's
// other parts, which the program's script after the first screen hands over (kerval_program.js),
// and the Results panel (kerval_results_panel.js). The build writes them into the page with the
// pure modules they import (web/build_site.py).
import { browser_keeps, key_press, key_string } from './kerval_keys.js';
import { address_refusal, arguments_of_address, link_of } from './kerval_address.js';
import { canvas_fit, screen_height, screen_width, shrunk } from './kerval_fit.js';
import { menu_picture } from './kerval_menu.js';
import { bytes_of_text } from './kerval_byte_text.js';
import { choose_catalogue, language_tag, read_catalogue, translate_page, translator }
  from './kerval_language.js';

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const stage = document.getElementById('stage');
const room = document.getElementById('room');
const bar = document.getElementById('bar');
const prompt_line = document.getElementById('prompt-line');
const code_line = document.getElementById('code-line');
const code_text = document.getElementById('code');
const copy_state = document.getElementById('copy-state');
const address_notice = document.getElementById('address-notice');
const daily_links = document.getElementById('daily-links');

// The program, compiling, its runtime and the page's parts it drives, from the program's script
// (kerval_program.js); the Results panel's start from the panel's script after it
// (kerval_results_panel.js), or null where the page ended without it.
let program_parts = null;
const results_start = new Promise((resolve) => {
  document.addEventListener('kerval-results', (event) => resolve(event.detail), { once: true });
  document.addEventListener('DOMContentLoaded', () => resolve(null), { once: true });
});
// The whole page read: the panels below the program's script are there.
const page_read = new Promise((resolve) => {
  document.addEventListener('DOMContentLoaded', resolve, { once: true });
});

// ---- the player's language ----

// The chooser's languages (the build writes one for each catalogue into its template), the one
// the player chose kept in local storage; else the first of the browser's languages that one
// serves. All three wait until the first frame is drawn, for each held it up (a trace of the
// load, bench/first_paint.sh): the first layout of a chooser (the browser's styles of form
// controls), the names in their scripts' fonts (Thai, Chinese and Japanese looked up), and the
// storage (opened on its first reading).
const language_choice = document.getElementById('language');
const language_choices = document.getElementById('language-choices').content;
const language_key = 'kerval-language';

function remembered_language() {
  try {
    return localStorage.getItem(language_key);
  } catch {
    return null;  // no storage: the browser's languages choose
  }
}

// The chosen catalogue ({ name, bytes, messages }), or null for English: fetched while the
// program's files load, and handed to the program before it starts.
let language_chosen;
const catalogue = new Promise((resolve) => { language_chosen = resolve; });

// The chooser shown whole, on the language the page is in (its room is kept from the start,
// kerval.css), and the catalogue of that language asked for.
function offer_languages() {
  const options = [...language_choices.children];
  const wanted = navigator.languages?.length ? navigator.languages : [navigator.language ?? ''];
  const name = choose_catalogue(remembered_language(), wanted,
                                options.map((option) => option.value));
  language_choice.append(language_choices);
  language_choice.value = name ?? 'en';
  language_choice.hidden = false;
  if (name === null) {
    language_chosen(null);
    return;
  }
  const file = options.find((option) => option.value === name).dataset.file;
  language_chosen(fetch(file, { credentials: 'same-origin' })
    .then((response) => (response.ok ? response.arrayBuffer() : null))
    .then((bytes) => {
      const messages = bytes && read_catalogue(bytes);
      return messages ? { name, bytes, messages } : null;
    })
    .catch(() => null));  // offline before it was kept: the page stays English
}

// The page's own words in the chosen language, English until its catalogue is read and the
// browser has read the whole page (the panels after the program's script too): the catalogue
// can come while the page is still being read, and the texts not read by then would stay
// English, one read halfway be marked English.
let tr = translator(null);
const translated = Promise.all([catalogue, page_read]).then(([chosen]) => {
  if (chosen === null) return null;
  tr = translator(chosen.messages);
  translate_page(document, chosen.messages, language_tag(chosen.name));
  return chosen;
});

// Another choice is kept and the page starts again in it.
language_choice.addEventListener('change', () => {
  try {
    localStorage.setItem(language_key, language_choice.value);
  } catch {
    // not kept: this visit's choice only
  }
  location.reload();
});
// Keys on the chooser are the chooser's, not the game's.
document.getElementById('languages').addEventListener('keydown', (event) => event.stopPropagation());

// ---- the queue of keys and taps ----

// Keys (as the fields of their press) and taps (as the screen pixel pressed), oldest first,
// taken by the program when it polls. What comes while the program loads or draws waits here,
// in order, as in the keyboard buffer. A ring of a few times the program's own 15 keys: a
// flood pushes out the oldest, and both ends take constant time.
const input_capacity = 64;
const inputs = new Array(input_capacity);
let first_input = 0;
let input_count = 0;
let wake_program = null;  // ends the program's wait for input, while it waits
let running = true;
let extended_codes = null;  // the program's codes of keys without a character, once it runs
let key_by_place = null;  // the program's reading of a key by its place, once it runs

function queue_input(input) {
  if (input_count === input_capacity) {
    first_input = (first_input + 1) % input_capacity;
    --input_count;
  }
  inputs[(first_input + input_count) % input_capacity] = input;
  ++input_count;
  if (!wake_program) return;
  const wake = wake_program;
  wake_program = null;
  wake();
}

// The oldest input: a key's string, a tap's { x, y }, or null when none waits. A tap waits
// behind keys the program has not taken yet, for it means what it means at the prompt those
// keys lead to.
function take_input(keys_waiting) {
  if (input_count === 0) return null;
  const input = inputs[first_input];
  if (input.tap && keys_waiting) return null;
  inputs[first_input] = undefined;
  first_input = (first_input + 1) % input_capacity;
  --input_count;
  return input.tap ?? key_string(input.press, extended_codes, key_by_place);
}

// Settles once input waits: the program's wait, with no timer running meanwhile.
function input_waiting() {
  if (input_count > 0) return Promise.resolve();
  return new Promise((resolve) => { wake_program = resolve; });
}

// ---- keys ----

// Enter and Space on the heading of a panel open and close it, and on a focused button or link
// press it; they are theirs, not the program's. Every other key reaches the program.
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

function toggle_full_screen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen?.();
}

// Every key the program takes, except those the browser keeps, neither scrolls the page nor
// moves the focus; one entry per press, none for auto-repeat (a held Esc must not leave a
// puzzle and then end the program).
function on_key_down(event) {
  if (!running || page_takes(event)) return;
  if (event.key === 'Enter' && event.altKey) {
    if (!event.repeat) toggle_full_screen();
    event.preventDefault();
    return;
  }
  const press = key_press(event);
  if (press === null) return;
  if (!event.repeat) queue_input({ press });
  if (focus_returns(event)) {
    // Focused as Tab focuses: scrolled into view, so that the game is never played unseen.
    canvas.focus();
    event.preventDefault();
  } else if (!browser_keeps(event)) {
    event.preventDefault();
  }
}

// A press on the canvas is the screen pixel under it (the canvas may be scaled by any factor),
// handed to the program in its turn with the keys; only the main button's.
function on_pointer_down(event) {
  if (event.button !== 0 || !running) return;
  event.preventDefault();
  const box = canvas.getBoundingClientRect();
  const x = Math.floor((event.clientX - box.left) * screen_width / box.width);
  const y = Math.floor((event.clientY - box.top) * screen_height / box.height);
  if (x < 0 || y < 0 || x >= screen_width || y >= screen_height) return;
  queue_input({ tap: { x, y } });
}

// ---- the canvas in its room ----

// The layout with the game as text beside the game (kerval.css), and the room it leaves the
// panels' headings under the game.
const desk_layout = '(orientation: landscape) and (min-width: 1200px) and (min-height: 600px)';
const headings_room = 9.5 * 16;

function fit() {
  const portrait = matchMedia('(orientation: portrait)').matches;
  const ratio = window.devicePixelRatio || 1;
  // At a desk the game takes as much more of the window's height as a larger whole scale
  // needs than the height left beside the panels' headings gives it.
  if (matchMedia(desk_layout).matches) {
    const whole = (height) =>
      Math.floor(canvas_fit({ width: room.clientWidth, height, ratio, bar: 40, portrait }).scale);
    const larger = whole(innerHeight);
    if (larger > whole(innerHeight - headings_room))
      stage.style.height = larger * screen_height / ratio + 40 + 'px';
    else stage.style.removeProperty('height');
  }
  bar.style.width = room.clientWidth + 'px';
  const measure = (shown) => {
    prompt_line.hidden = !shown;
    return canvas_fit({
      width: room.clientWidth,
      // In portrait the room grows with the canvas, up to the window less the buttons' bar.
      height: portrait ? innerHeight - 72 : room.clientHeight,
      ratio,
      bar: Math.max(40, bar.offsetHeight),
      portrait,
    });
  };
  // The waiting line as page text takes room only where the canvas is too small to read, in
  // portrait: in landscape the window has no height to spare for it.
  let place = measure(false);
  if (portrait && shrunk(place)) place = measure(true);
  canvas.style.width = place.width + 'px';
  canvas.style.height = place.height + 'px';
  canvas.style.left = place.left + 'px';
  canvas.style.top = place.top + 'px';
  const bar_height = Math.max(40, bar.offsetHeight);
  if (portrait) room.style.height = place.height + bar_height + 'px';
  else room.style.removeProperty('height');
  bar.style.left = room.offsetLeft + 'px';
  bar.style.top = room.offsetTop + place.top + place.height + 'px';
  canvas.style.visibility = bar.style.visibility = 'visible';
  document.documentElement.dataset.scale = String(place.scale);
}

// ---- the menu's picture while the program loads ----

// The picture as the program draws it (kerval_menu.js): runs of palette colours.
function paint_menu(picture) {
  const rgba = new Uint8ClampedArray(picture.width * picture.height * 4);
  // Each pixel as one number in the machine's byte order, red first in memory.
  const pixels = new Uint32Array(rgba.buffer);
  const colours = picture.colours.map((colour) => {
    const bytes = new Uint8Array([colour >> 16, (colour >> 8) & 255, colour & 255, 255]);
    return new Uint32Array(bytes.buffer)[0];
  });
  const runs = bytes_of_text(picture.runs);
  for (let i = 0, pixel = 0; i < runs.length; ) {
    const run = runs[i++];
    let length = (run >> 4) + 1;
    if (length === 16) {
      for (let shift = 0, more = 128; more; shift += 7) {
        const next = runs[i++];
        length += (next & 127) << shift;
        more = next & 128;
      }
    }
    pixels.fill(colours[run & 15], pixel, pixel + length);
    pixel += length;
  }
  context.putImageData(new ImageData(rgba, picture.width, picture.height), 0, 0);
}

// ---- what the program calls ----

// The program's own strings, which its calls hand over (Emscripten's UTF8ToString) decoded.
const page = {
  // The game takes the focus, and the page shows it from its top, where the prompt and the
  // verdict are.
  open() {
    canvas.hidden = false;
    fit();
    canvas.focus({ preventScroll: true });
    window.scrollTo(0, 0);
  },
  present(rgba, width, height) {
    context.putImageData(new ImageData(rgba, width, height), 0, 0);
    canvas.dispatchEvent(new Event('kerval-present'));
  },
  take_input,
  input_waiting,
  set_title(title) {
    document.title = title;
  },
  // The puzzle now on, or none (empty) at the menu.
  show_code(code) {
    code_text.textContent = code;
    copy_state.textContent = '';
    code_line.hidden = code === '';
  },
  // The address's code was refused: the notice says why; the menu comes as usual.
  refuse_address(message) {
    address_notice.textContent = address_refusal(message, tr);
    address_notice.hidden = false;
  },
  // The display handed back: the canvas goes, the notice with its way back comes.
  end(notice = tr('kerval has ended.')) {
    running = false;
    input_count = 0;
    canvas.hidden = true;
    code_line.hidden = true;
    prompt_line.hidden = true;
    document.getElementById('ended-text').textContent = notice;
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
  },
  // The line the game waits on, as the page's own text where the canvas is small.
  say_waiting_line(text) {
    const line = document.getElementById('prompt-text');
    if (line.textContent !== text) line.textContent = text;
  },
};

// Links to today's puzzle of each game, the games and codes as the program names them: game 0,
// 1, ... in menu order, until the program names no more.
function offer_daily_links(program) {
  const links = [];
  for (let game = 0; ; ++game) {
    const name = program.UTF8ToString(program._kerval_game_name(game));
    if (name === '') break;
    const link = document.createElement('a');
    link.href = '#' + program.UTF8ToString(program._kerval_daily_code(game));
    link.textContent = tr(name);
    link.title = link.hash.slice(1);
    links.push(' ', link);
  }
  daily_links.querySelector('span.games').replaceChildren(...links);
}

// Where the clipboard cannot be written (an insecure page, a refusal) the link is shown to be
// copied by hand.
async function copy_link() {
  const link = link_of(location.href, code_text.textContent);
  try {
    await navigator.clipboard.writeText(link);
    copy_state.textContent = tr('copied');
  } catch {
    copy_state.textContent = link;
  }
}

// ---- the start ----

// The program and the page's other parts; the runtime's settings name the page's parts its
// calls reach. A browser that cannot run the program gets a notice, not a broken page.
async function start_program() {
  const parts = program_parts;
  if (parts === null) throw new Error('the program is not in the page');
  parts.keep_offline();
  // English starts at once; a page in another language once it is translated whole.
  const chosen = (await catalogue) && await translated;
  const page_tr = (message, values) => tr(message, values);
  const journal = parts.open_journal(page_tr);
  const settings = {
    arguments: arguments_of_address(location.hash),
    page, text_view: parts.start_text_view(page), results: journal,
    instantiateWasm(imports, done) {
      parts.compiled
        .then((module) => WebAssembly.instantiate(module, imports)
          .then((instance) => done(instance, module)))
        .catch(stopped);
      return {};
    },
    onAbort: stopped,
    onRuntimeInitialized() {
      extended_codes = JSON.parse(settings.UTF8ToString(settings._kerval_key_codes()));
      key_by_place = (character, code, shift) => {
        const texts = [character, code].map((text) => {
          const size = settings.lengthBytesUTF8(text) + 1;
          const at = settings._malloc(size);
          settings.stringToUTF8(text, at, size);
          return at;
        });
        const taken = settings._kerval_key_by_place(texts[0], texts[1], shift ? 1 : 0);
        texts.forEach((at) => settings._free(at));
        return taken;
      };
      if (chosen) hand_over_catalogue(settings, chosen);
    },
  };
  const program = await parts.create_kerval(settings);
  // What the program has drawn (its menu, or the board of a key typed while it loaded) is
  // painted before the rest of the page's start, which it does not wait for.
  await after_next_paint();
  parts.start_touch(program);
  // The Results panel once its script at the page's end has run (a page cut short before it
  // plays on without the panel; the journal keeps the results all the same).
  const start_results = await results_start;
  if (start_results !== null) start_results(page_tr, journal).program_ready(program);
  // Each in a task of its own, so that no one task holds a tap or a key long.
  setTimeout(() => offer_daily_links(program));
}

// A task after the next frame; at once for a page out of sight, which draws no frame.
function after_next_paint() {
  return new Promise((resolve) => {
    if (document.visibilityState === 'visible') requestAnimationFrame(() => setTimeout(resolve));
    else setTimeout(resolve);
  });
}

// The program's own words in the page's language: the catalogue's bytes copied into its memory
// before its main starts.
function hand_over_catalogue(program, chosen) {
  const bytes = new Uint8Array(chosen.bytes);
  const name = program._malloc(chosen.name.length + 1);
  const data = program._malloc(bytes.length);
  program.stringToUTF8(chosen.name, name, chosen.name.length + 1);
  program.HEAPU8.set(bytes, data);
  program._kerval_use_catalogue(name, data, bytes.length);
  program._free(data);
  program._free(name);
}

function stopped(what) {
  // What stopped it, for whoever looks at the browser's console.
  console.error('kerval stopped:', what);
  // Memory the browser would not give is the one failure a journal of this size can meet:
  // the results stay in storage, as they are.
  const out_of_memory = /out of memory|OOM|Cannot enlarge memory|Out of bounds memory/i.test(String(what));
  page.end(out_of_memory
    ? tr('kerval stopped: this browser gave it too little memory. Your results are kept.')
    : tr('kerval stopped: this browser could not run it.'));
}

// A reload or a new address starts at the game, not where the page was scrolled to.
history.scrollRestoration = 'manual';
window.addEventListener('keydown', on_key_down);
canvas.addEventListener('pointerdown', on_pointer_down);
// The room's size, and the line under the canvas as what it shows changes.
const refit = new ResizeObserver(fit);
refit.observe(room);
refit.observe(bar);
document.getElementById('again').addEventListener('click', () => location.reload());
// A new address is a new start, as if it had been opened.
window.addEventListener('hashchange', () => location.reload());
document.getElementById('copy-link').addEventListener('click', (event) => {
  event.currentTarget.blur();  // the keys stay the game's
  copy_link();
});
fit();
if (arguments_of_address(location.hash).length === 0) paint_menu(menu_picture);
// The rest once the menu is on the screen (a frame has begun since it was painted, or the page
// is out of sight and draws none) and the program's script after the first screen has run, when
// the parts it drives find every element they hold: nothing the program does holds up the
// first picture. A page that ends without that script (cut short) says so once it is read.
const menu_shown = new Promise((resolve) => {
  if (document.visibilityState !== 'visible') resolve();
  document.addEventListener('visibilitychange', resolve, { once: true });
  requestAnimationFrame(() => requestAnimationFrame(resolve));
});
const load = () => menu_shown.then(start_program).catch(stopped);
document.addEventListener('kerval-program', (event) => {
  program_parts = event.detail;
  load();
}, { once: true });
document.addEventListener('DOMContentLoaded', () => {
  if (program_parts === null) load();
}, { once: true });
// The chooser's languages once the first frame is drawn (a task queued by the frame's callback
// runs after its layout and paint), or at once where no frame comes.
if (document.visibilityState === 'visible') requestAnimationFrame(() => setTimeout(offer_languages));
else offer_languages();

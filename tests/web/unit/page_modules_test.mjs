// The page's pure modules without a browser: key strings, addresses, the canvas's fit, what the
// Results panel makes of lines and answers, and bytes read back from the text the build writes.
// Oracles: the PC keyboard's extended codes and the USB HID usage tables for keys; the build's
// own writer of the bytes (web/byte_text.py) for those; the page's own rules for the rest.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { bytes_of_ranked_text, bytes_of_text } from '../../../web/kerval_byte_text.js';
import { browser_keeps, key_press, key_string } from '../../../web/kerval_keys.js';
import { address_refusal, arguments_of_address, link_of } from '../../../web/kerval_address.js';
import { canvas_fit, shrunk } from '../../../web/kerval_fit.js';
import {
  figure_lines, import_sentence, line_key, local_date, next_daily_text, next_midnight, read_import_answer,
  text_hash,
} from '../../../web/kerval_results_format.js';

// The extended codes of the IBM PC keyboard (the second byte after 0) for the keys the program
// names, as the program hands them to the page.
const pc_extended = {
  F1: 0x3b, F2: 0x3c, F3: 0x3d, F4: 0x3e, F5: 0x3f, F6: 0x40, F7: 0x41, F8: 0x42, F9: 0x43,
  F10: 0x44, F11: 0x85, F12: 0x86, Home: 0x47, ArrowUp: 0x48, PageUp: 0x49, ArrowLeft: 0x4b,
  ArrowRight: 0x4d, End: 0x4f, ArrowDown: 0x50, PageDown: 0x51, Insert: 0x52, Delete: 0x53,
};

const event = (fields) => ({ altKey: false, ctrlKey: false, metaKey: false, shiftKey: false,
                             repeat: false, isComposing: false, ...fields });

describe('keys', () => {
  test('a key-down is the string the desktop makes of it, or no key', () => {
    // [event fields, key string, or null for no key of the program's]
    const cases = [
      [{ key: 'a', code: 'KeyA' }, 'a'],
      [{ key: 'A', code: 'KeyA', shiftKey: true }, 'A'],
      [{ key: '5', code: 'Digit5' }, '5'],
      [{ key: '0', code: 'Numpad0' }, '0'],
      [{ key: ' ', code: 'Space' }, ' '],
      [{ key: '@', code: 'KeyQ', ctrlKey: true, altKey: true }, '@'],  // AltGr
      [{ key: 'Enter', code: 'Enter' }, '\r'],
      [{ key: 'Enter', code: 'NumpadEnter' }, '\r'],
      [{ key: 'Enter', code: 'Enter', ctrlKey: true }, '\r'],
      [{ key: 'Escape', code: 'Escape' }, '\x1b'],
      [{ key: 'Backspace', code: 'Backspace' }, '\b'],
      [{ key: 'Tab', code: 'Tab', shiftKey: true }, '\t'],
      [{ key: 'F1', code: 'F1' }, '\0\x3b'],
      [{ key: 'F12', code: 'F12' }, '\0\x86'],
      [{ key: 'ArrowUp', code: 'ArrowUp' }, '\0\x48'],
      [{ key: 'ArrowDown', code: 'ArrowDown' }, '\0\x50'],
      [{ key: 'Delete', code: 'Delete' }, '\0\x53'],
      // Outside the table: the USB usage (Keypad 8 is 0x60, A is 0x04, 2 is 0x1F, [ is 0x2F).
      [{ key: 'ArrowUp', code: 'Numpad8' }, '\0\x60'],
      [{ key: 'a', code: 'KeyA', ctrlKey: true }, '\0\x04'],
      [{ key: 'é', code: 'Digit2' }, '\0\x1f'],
      [{ key: 'Dead', code: 'BracketLeft' }, '\0\x2f'],
      [{ key: 'F13', code: 'F13' }, '\0\x68'],
      [{ key: 'Enter', code: 'Enter', altKey: true }, null],  // full screen
      [{ key: 'Shift', code: 'ShiftLeft', shiftKey: true }, null],
      [{ key: 'Control', code: 'ControlRight', ctrlKey: true }, null],
      [{ key: 'CapsLock', code: 'CapsLock' }, null],
      // An input method's key, without the program's key_by_place: no character of its own.
      [{ key: 'Process', code: 'KeyA', isComposing: true }, '\0\x04'],
    ];
    for (const [fields, want] of cases) {
      const press = key_press(event(fields));
      assert.equal(press && key_string(press, pc_extended), want, JSON.stringify(fields));
    }
  });

  test('a typed key goes to the program\'s reading by place with its character, code and Shift', () => {
    // [event fields, what by_place is asked (null: not asked), its answer, the key string]
    const cases = [
      [{ key: '\u0e1f', code: 'KeyA' }, ['\u0e1f', 'KeyA', false], 97, 'a'],
      [{ key: '&', code: 'Digit1', shiftKey: true }, ['&', 'Digit1', true], 49, '1'],
      [{ key: 'Process', code: 'KeyS', isComposing: true }, ['', 'KeyS', false], 115, 's'],
      [{ key: 'Dead', code: 'BracketLeft' }, ['', 'BracketLeft', false], 91, '['],
      [{ key: '\u00e9', code: 'IntlBackslash' }, ['\u00e9', 'IntlBackslash', false], 0, '\0\x64'],
      [{ key: '@', code: 'KeyQ', ctrlKey: true, altKey: true }, null, 0, '@'],  // AltGr
      [{ key: 'a', code: 'KeyA', ctrlKey: true }, null, 0, '\0\x04'],
      [{ key: 'Escape', code: 'Escape' }, null, 0, '\x1b'],
    ];
    for (const [fields, asked, answer, want] of cases) {
      let question = null;
      const by_place = (...args) => { question = args; return answer; };
      assert.equal(key_string(key_press(event(fields)), pc_extended, by_place), want,
                   JSON.stringify(fields));
      assert.deepEqual(question, asked, JSON.stringify(fields));
    }
  });

  test('function keys, the shortcuts and Tab keep their browser meaning; typing keys do not', () => {
    const cases = [
      [{ key: 'F5', code: 'F5' }, true], [{ key: 'c', code: 'KeyC', ctrlKey: true }, true],
      [{ key: 'v', code: 'KeyV', metaKey: true }, true], [{ key: 'Tab', code: 'Tab' }, true],
      [{ key: 'a', code: 'KeyA' }, false], [{ key: 'Escape', code: 'Escape' }, false],
      [{ key: ' ', code: 'Space' }, false], [{ key: '@', code: 'KeyQ', ctrlKey: true, altKey: true }, false],
    ];
    for (const [fields, want] of cases) assert.equal(browser_keeps(event(fields)), want, JSON.stringify(fields));
  });
});

describe('addresses', () => {
  test("a fragment is the program's command line", () => {
    const cases = [
      ['', []], ['#', []], ['#daily', ['--daily']], ['#DAILY', ['--daily']],
      ['#%20daily%20', ['--daily']], ['#daily-2026-12-20', ['--daily=2026-12-20']],
      ['#C-3MP3PJJSQ', ['--puzzle', 'C-3MP3PJJSQ']], ['#C-3MP3%20PJJSQ', ['--puzzle', 'C-3MP3 PJJSQ']],
      ['#%E0%A4', ['--puzzle', '%E0%A4']],  // not percent-encoded UTF-8: as it stands
      // A NUL cannot cross to the program's arguments: the address goes as it was written.
      ['#C-%00X', ['--puzzle', 'C-%00X']],
    ];
    for (const [hash, want] of cases) assert.deepEqual(arguments_of_address(hash), want, hash);
  });

  test("a refusal is in the page's words, and a link keeps the page's address", () => {
    assert.equal(address_refusal('--puzzle: not a code'), 'This address names no puzzle: not a code');
    assert.equal(address_refusal('--daily: there is no date 2026-02-30'),
                 'This address names no puzzle: there is no date 2026-02-30');
    assert.equal(link_of('https://example.org/k/#old', 'C-1'), 'https://example.org/k/#C-1');
    assert.equal(link_of('https://example.org/k/', 'C-1'), 'https://example.org/k/#C-1');
  });
});

describe('the canvas in its room', () => {
  // [room and device, the canvas's CSS width, its scale in device pixels a screen pixel]
  const cases = [
    // A desk: the largest whole factor; 2x at 1920x1080 once the room has 1000 px.
    [{ width: 1680, height: 1080, ratio: 1, bar: 40, portrait: false }, 1280, 2],
    [{ width: 1280, height: 700, ratio: 1, bar: 40, portrait: false }, 640, 1],
    // Below the whole factor's half of the room: the largest that fits, not 1x.
    [{ width: 1400, height: 560, ratio: 1, bar: 40, portrait: false }, 640, 1],
    // A phone at three device pixels a CSS pixel: the width, not a whole factor.
    [{ width: 390, height: Infinity, ratio: 3, bar: 40, portrait: true }, 390, 390 * 3 / 640],
    [{ width: 320, height: Infinity, ratio: 2, bar: 68, portrait: true }, 320, 1],
    // Too small for one screen pixel a device pixel: shrunk.
    [{ width: 500, height: 400, ratio: 1, bar: 40, portrait: false }, 480, 0.75],
  ];
  test('the scale and the size for each room', () => {
    for (const [room, css_width, scale] of cases) {
      const fit = canvas_fit(room);
      assert.ok(Math.abs(fit.width - css_width) < 1e-9, `${JSON.stringify(room)}: ${fit.width}`);
      assert.ok(Math.abs(fit.scale - scale) < 1e-9, `${JSON.stringify(room)}: scale ${fit.scale}`);
      assert.ok(Math.abs(fit.height * 4 - fit.width * 3) < 1, 'the canvas keeps its shape');
      assert.ok(fit.left + fit.width <= room.width + 1e-9, 'inside the room');
    }
  });

  test('the place is on whole device pixels, centred, and at the top in portrait', () => {
    const desk = canvas_fit({ width: 1001, height: 701, ratio: 1, bar: 40, portrait: false });
    assert.deepEqual([desk.left, desk.top], [180, 90]);
    const hidpi = canvas_fit({ width: 1001, height: 701, ratio: 2, bar: 40, portrait: false });
    assert.ok(Number.isInteger(hidpi.left) && Number.isInteger(hidpi.top), JSON.stringify(hidpi));
    assert.equal(canvas_fit({ width: 390, height: 900, ratio: 3, bar: 40, portrait: true }).top, 0);
  });

  test('shrunk below 640 CSS pixels, not at or above', () => {
    assert.equal(shrunk({ width: 639.9 }), true);
    assert.equal(shrunk({ width: 640 }), false);
    assert.equal(shrunk({ width: 1280 }), false);
  });
});

describe('results', () => {
  const line = 'kerval1 2026-12-25T03:22:58Z Xiangqi X-WQEXJ29EK 2026-12-25 solved 151';

  test('a line has one key, by its moment and a hash of it; keys sort in the journal order', () => {
    assert.equal(line_key(line), line_key(String(line)));
    assert.match(line_key(line), /^kerval-result 2026-12-25T03:22:58Z [0-9a-f]{14}$/);
    assert.notEqual(line_key(line), line_key(line.replace('151', '152')));
    const later = 'kerval1 2026-12-25T03:23:00Z Chess C-3MP3PJJSQ - solved 61';
    assert.ok(line_key(line) < line_key(later));
    // An older build's key, a count of milliseconds, sorts before every one of these.
    assert.ok('kerval-result 001700000000250 000000 abc' < line_key(line));
    assert.match(line_key('not a result line'), /^kerval-result ~ [0-9a-f]{14}$/);
  });

  test('the hash tells apart 100,000 lines that differ in one place', () => {
    const seen = new Set();
    for (let i = 0; i < 100000; ++i) seen.add(text_hash(line.replace('151', String(i))));
    assert.equal(seen.size, 100000);
  });

  test("the program's import answer, line by line", () => {
    const plan = read_import_answer(
      'new kerval1 a b\nnew kerval1 c d\nrefused line 3: why\nsummary imported 2 results; 0 were already there; 1 lines refused\n');
    assert.deepEqual(plan.new_lines, ['kerval1 a b', 'kerval1 c d']);
    assert.deepEqual(plan.refusals, ['line 3: why']);
    assert.equal(plan.whole, null);
    assert.equal(import_sentence(plan.summary, 2, 2),
                 'Imported 2 results; 0 were already there; 1 lines refused.');
    assert.equal(import_sentence(plan.summary, 1, 2), 'Only 1 of 2 new results could be kept.');
    assert.equal(read_import_answer('whole it is a binary file\n').whole, 'it is a binary file');
  });

  test("the figures' tables as rows of cells under their headings, the text as it stands", () => {
    // Two tables, each headed by its first row, between plain lines; a heading of two words
    // and a blank one.
    const answer = 'As of 2027-01-02\n\nGame \tSolved\t Best time\nChess \t     1\t      0:42\n' +
                   'Daily puzzles:\n      \t12-27\nChess \t  -\n';
    const lines = figure_lines(answer);
    assert.deepEqual(lines.map((line) => line.text ?? line.cells.map((cell) => cell.text).join('')),
                     answer.replaceAll('\t', '').split('\n'));
    assert.deepEqual(lines.map((line) => line.cells?.map((cell) => cell.heading) ?? null),
                     [null, null, ['Game', 'Solved', 'Best time'], ['Game', 'Solved', 'Best time'],
                      null, ['', '12-27'], ['', '12-27'], null]);
    assert.deepEqual(lines.map((line) => line.heading_row ?? null),
                     [null, null, true, false, null, true, false, null]);
  });

  test("the next daily puzzles come at the reader's next midnight", () => {
    // In the zone the test runs in: the same wall-clock figures whatever it is.
    const late = new Date(2026, 11, 31, 23, 59, 59);
    assert.deepEqual(next_midnight(late), new Date(2027, 0, 1));
    assert.deepEqual(next_midnight(new Date(2026, 1, 28, 0, 0, 0)), new Date(2026, 2, 1));
    assert.equal(local_date(late), '2026-12-31');
    assert.equal(next_daily_text(new Date(2027, 0, 1), 'en-GB'),
                 'The next daily puzzles come Friday 1 January at 00:00, your time (midnight).');
  });
});

describe('bytes in the page', () => {
  test("every byte comes back from the build's text of it, which holds nothing that ends a script or a string", () => {
    const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../web');
    // Every value, and the runs a program holds (zeros, a value repeated).
    const bytes = [...Array(256).keys(), 0, 0, 0, 255, 255, 0x1c, 0x1c];
    // [writer, reader, characters before the bytes (the ranked text's key)]
    const forms = [['text_of_bytes', bytes_of_text, 0], ['ranked_text_of_bytes', bytes_of_ranked_text, 256]];
    for (const [writer, reader, key] of forms) {
      const text = execFileSync('python3', ['-c',
        `import sys, byte_text; sys.stdout.buffer.write(byte_text.${writer}(bytes(map(int, sys.argv[1:]))).encode())`,
        ...bytes.map(String)], { cwd: web, encoding: 'utf8' });
      assert.equal(text.length, key + bytes.length, writer);
      assert.deepEqual([...reader(text)], bytes, writer);
      assert.doesNotMatch(text, /[<'"\\\x00-\x1f\x7f]/, writer);
    }
  });
});


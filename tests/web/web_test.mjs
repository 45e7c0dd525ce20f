// The browser build played in headless Chromium: the canvas against the headless screens, the
// keys as the desktop makes them, the end of the program, the network and the idle cost, the
// page at every size, and the game as text as a screen reader gets it.
import assert from 'node:assert/strict';
import { spawnSync, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import zlib from 'node:zlib';
import {
  deadline_ms, launch, new_context, serve, wait_for, width, height, palette, blue, green, cyan, brown, light_grey, fixed_seconds, reference_file, reference, keep_to_origin, note_errors, start_suite, read_canvas, differences, describe_differences, expect_screen, settled_canvas, at, before_program, page_in_two_parts,
} from './harness.mjs';

const site = process.env.KERVAL_WEB_SITE;
const reference_program = process.env.KERVAL_WEB_REFERENCE;
const require = createRequire(path.join(process.env.KERVAL_WEB_NODE_MODULES, 'x.js'));
const work = process.env.KERVAL_WEB_WORK;
const chromium_path = process.env.KERVAL_WEB_CHROMIUM;

// Run in the page: no horizontal scroll, and the game (canvas and buttons) inside the window
// without scrolling; the "How to play" panel below it may take the page further down.
function game_fits_the_window() {
  return [document.documentElement.scrollWidth <= innerWidth,
          document.getElementById('stage').getBoundingClientRect().bottom <= innerHeight + 0.5];
}

// ---- the cost of a page that waits ----

// A canvas of the program's size drawn once, and nothing else.
const idle_reference_page = `<!doctype html><title>drawn</title><link rel="icon" href="data:,">
<canvas id="screen" width="640" height="480"></canvas>
<script>
const context = document.getElementById('screen').getContext('2d', { alpha: false });
context.fillStyle = '#0000aa';
context.fillRect(0, 0, 640, 480);
</script>`;

// Over the given seconds of an idle page: the share of the time its main thread runs tasks,
// and the share of one core all Chromium's processes take (it runs as a child of this process).
async function idle_cost(context, page, seconds) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const task_seconds = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const ticks = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
  const chromium_cpu_seconds = () => descendants_cpu(process.pid) / ticks;
  await page.waitForTimeout(1000);  // the work just after loading is done
  const wall_start = Date.now();
  const task_start = await task_seconds();
  const cpu_start = chromium_cpu_seconds();
  await page.waitForTimeout(seconds * 1000);
  const wall = (Date.now() - wall_start) / 1000;
  const cost = { wall, page: (await task_seconds() - task_start) / wall,
                 chromium: (chromium_cpu_seconds() - cpu_start) / wall };
  await cdp.detach();
  return cost;
}

// ---- a PNG reader for screenshots (8-bit RGB or RGBA, not interlaced, as Chromium writes) ----

function decode_png(bytes) {
  let offset = 8;
  let image_width = 0;
  let image_height = 0;
  let channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const chunk = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      image_width = chunk.readUInt32BE(0);
      image_height = chunk.readUInt32BE(4);
      assert.equal(chunk[8], 8, 'bit depth');
      assert.equal(chunk[12], 0, 'interlace');
      channels = { 2: 3, 6: 4 }[chunk[9]];
      assert.ok(channels, `colour type ${chunk[9]}`);
    } else if (type === 'IDAT') {
      data.push(chunk);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = image_width * channels;
  const pixels = new Uint8Array(image_height * stride);
  for (let y = 0; y < image_height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? pixels[y * stride + i - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const up_left = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      let predictor = 0;
      if (filter === 1) predictor = left;
      else if (filter === 2) predictor = up;
      else if (filter === 3) predictor = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - up_left;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - up_left);
        predictor = pa <= pb && pa <= pc ? left : pb <= pc ? up : up_left;
      }
      pixels[y * stride + i] = (line[i] + predictor) & 255;
    }
  }
  return { width: image_width, height: image_height, channels, pixels };
}

// Nearest neighbour at any factor: every device pixel shows one of the 16 colours, none mixed.
function assert_palette_only(shot, what) {
  const colours = new Set(palette);
  let mixed = 0;
  for (let i = 0; i < shot.width * shot.height; ++i) {
    const o = i * shot.channels;
    if (!colours.has((shot.pixels[o] << 16) | (shot.pixels[o + 1] << 8) | shot.pixels[o + 2])) ++mixed;
  }
  assert.equal(mixed, 0, `${what}: ${mixed} device pixels show a colour outside the palette`);
}

// Every device pixel of the shot shows the colour of the screen pixel it stands for, with the
// screen scaled by a whole factor: nothing smoothed, nothing shifted.
function assert_crisp(shot, screen, scale) {
  assert.equal(shot.width, width * scale);
  assert.equal(shot.height, height * scale);
  let wrong = 0;
  let first = '';
  for (let y = 0; y < shot.height; ++y)
    for (let x = 0; x < shot.width; ++x) {
      const o = (y * shot.width + x) * shot.channels;
      const rgb = (shot.pixels[o] << 16) | (shot.pixels[o + 1] << 8) | shot.pixels[o + 2];
      const want = palette[at(screen, Math.floor(x / scale), Math.floor(y / scale))];
      if (rgb !== want) {
        if (!wrong) first = `device pixel (${x}, ${y}) is ${rgb.toString(16)}, not ${want.toString(16)}`;
        ++wrong;
      }
    }
  assert.equal(wrong, 0, `${wrong} device pixels off; ${first}`);
}

// ---- the board checks, from the board geometry ----

const boards = {
  chess: { columns: 8, rows: 8, left: 160, top: 80, light_squares: true },
  makruk: { columns: 8, rows: 8, left: 160, top: 80, light_squares: false },
};

// The board's grid lines are light grey, every square's inside is its board colour except
// for one blue count digit inside the digit's box (pen at origin + 15, glyph pen + 1 to + 10).
function assert_board_with_counts(screen, board) {
  const right = board.left + 40 * board.columns;
  const bottom = board.top + 40 * board.rows;
  for (let x = board.left; x <= right; x += 40)
    for (let y = board.top; y <= bottom; ++y)
      assert.equal(at(screen, x, y), light_grey, `vertical grid line at (${x}, ${y})`);
  for (let y = board.top; y <= bottom; y += 40)
    for (let x = board.left; x <= right; ++x)
      assert.equal(at(screen, x, y), light_grey, `horizontal grid line at (${x}, ${y})`);
  for (let c = 1; c <= board.columns; ++c)
    for (let d = 1; d <= board.rows; ++d) {
      const ox = board.left - 40 + 40 * c;
      const oy = bottom - 40 * d;
      const square = board.light_squares && (c + d) % 2 === 1 ? cyan : brown;
      let digit_pixels = 0;
      for (let y = oy + 1; y <= oy + 39; ++y)
        for (let x = ox + 1; x <= ox + 39; ++x) {
          const colour = at(screen, x, y);
          const in_digit_box = x >= ox + 16 && x <= ox + 25 && y >= oy + 16 && y <= oy + 25;
          if (colour === blue && in_digit_box) ++digit_pixels;
          else assert.equal(colour, square, `square ${c},${d} at (${x}, ${y})`);
        }
      assert.ok(digit_pixels > 0, `square ${String.fromCharCode(64 + c)}${d} has no count`);
    }
}

// ---- the run ----

describe('kerval in the browser', () => {
  const suite = start_suite({ pages: { '/idle-reference.html': idle_reference_page } });
  const { requests } = suite;
  let page;
  let menu;

  before(async () => {
    menu = reference('menu');
    [, page] = await suite.open({ viewport: { width: 1400, height: 1000 } });
  });

  test('the menu on the canvas is the headless menu, pixel for pixel', async () => {
    await expect_screen(page, menu, 'menu');
  });

  test('the canvas is scaled by a whole factor with square, unsmoothed pixels; 2x at 1920x1080', async () => {
    const rendering = await page.$eval('#screen', (c) => getComputedStyle(c).imageRendering);
    assert.equal(rendering, 'pixelated');
    const box = await page.locator('#screen').boundingBox();
    assert.deepEqual([box.width, box.height], [640, 480],
                     'largest whole scale in 1400x1000 beside the game as text');
    assert_crisp(decode_png(await page.screenshot({ clip: box })), menu, 1);
    fs.writeFileSync(path.join(work, 'web-menu.png'), await page.screenshot());

    // Other screens: the scale counts device pixels, and the picture sits on whole ones. Where
    // a CSS pixel is fewer than two device pixels, a whole factor that fills half the room
    // beside the key buttons one way is kept; where it is two or more, one that fills two
    // thirds; below that the canvas takes the largest factor that fits, still unsmoothed.
    // [viewport width, height, device pixels per CSS pixel, whole scale or 0 for none]
    const screens = [[1000, 800, 2, 2], [800, 1000, 1, 1], [700, 520, 2, 0], [1001, 701, 1.25, 1],
                     [1280, 800, 1, 1], [1920, 1080, 1, 2], [600, 400, 1.5, 1], [560, 400, 1, 0]];
    for (const [viewport_width, viewport_height, deviceScaleFactor, scale] of screens) {
      const what = `${viewport_width}x${viewport_height} at ${deviceScaleFactor}`;
      const [other_context, other] = await suite.open(
        { viewport: { width: viewport_width, height: viewport_height }, deviceScaleFactor }, '/',
        { watch: 'page', clock: false });
      await expect_screen(other, menu, `menu on ${what}`);
      const other_box = await other.locator('#screen').boundingBox();
      const room = await other.locator('#room').boundingBox();
      const device = (css) => Math.round(css * deviceScaleFactor);
      assert.ok(other_box.x >= room.x && other_box.y >= room.y &&
                other_box.x + other_box.width <= room.x + room.width + 0.01 &&
                other_box.y + other_box.height <= room.y + room.height + 0.01,
                `${what}: the canvas stays in its room`);
      const shot = decode_png(await other.screenshot({ clip: other_box }));
      if (scale) {
        assert.ok(Math.abs(other_box.width * deviceScaleFactor - width * scale) < 0.5, what);
        const share = deviceScaleFactor < 2 ? 1 / 2 : 2 / 3;
        assert.ok(width * scale >= device(room.width) * share ||
                  height * scale >= device(room.height) * share, `${what}: fills its share`);
        // A screenshot's clip is on whole CSS pixels: at a ratio that is no whole number it cuts
        // a device pixel off, so there only the colours are held.
        if (Number.isInteger(deviceScaleFactor)) assert_crisp(shot, menu, scale);
        else assert_palette_only(shot, what);
      } else {
        const fills_width = Math.abs(device(other_box.width) - device(room.width)) <= 1;
        const fills_height = Math.abs(device(other_box.height) - device(room.height)) <= 1;
        assert.ok(fills_width || fills_height, `${what}: the canvas fills its room one way`);
        assert_palette_only(shot, what);
      }
      assert.deepEqual(await other.evaluate(game_fits_the_window), [true, true],
                       `${what}: the game needs no scrolling`);
      await other_context.close();
    }
  });

  test('keys the menu ignores leave it alone and do not scroll or move the focus off the game', async () => {
    await page.evaluate(() => {
      window.seen_keys = [];
      window.addEventListener('keydown', (e) => window.seen_keys.push([e.key, e.defaultPrevented]));
    });
    const keys = ['Space', 'ArrowDown', 'PageDown', 'End', 'Backspace', 'Enter', 'x', '7', 'F2'];
    for (const key of keys) await page.keyboard.press(key);
    const seen = await page.evaluate(() => window.seen_keys);
    assert.deepEqual(seen.map(([, prevented]) => prevented),
                     keys.map((key) => key !== 'F2'), JSON.stringify(seen));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.deepEqual(differences(await settled_canvas(page), menu), []);
  });

  const placement = ['1', 'a', '1', '2', 'B', '1', '3', 'c', '1', '4', 'D', '1', '5', 'e', '1'];

  test('a game key shows the board with every count, as the headless run does', async () => {
    await page.keyboard.press('1');
    const board = await expect_screen(page, reference('play', String(fixed_seconds), '1'),
                                      'Chess puzzle seeded from the clock');
    assert_board_with_counts(board, boards.chess);
  });

  test('a typed placement gets its verdict on text row 2', async () => {
    for (const key of placement) await page.keyboard.press(key);
    const screen = await expect_screen(
      page, reference('play', String(fixed_seconds), '1', ...placement), 'verdict screen');
    const row_2 = screen.subarray(16 * width, 32 * width);
    assert.ok(row_2.includes(green), 'green text on row 2');
    const verdicts = reference('verdicts');
    const row_bytes = 16 * width;
    const matches = [0, 1].filter((v) =>
      differences(row_2, verdicts.subarray(v * row_bytes, (v + 1) * row_bytes)).length === 0);
    assert.equal(matches.length, 1, 'row 2 holds one of the two verdicts, exactly');
    fs.writeFileSync(path.join(work, 'web-verdict.png'), await page.screenshot());
  });

  test('every game played to its verdict by the keys\' places on AZERTY, Thai, Russian and Greek layouts', async () => {
    // What each layout types at a place: Thai (Kedmanee), Russian, Greek; AZERTY's letters
    // stand where it has them, its top row types signs unshifted.
    const thai = { KeyA: '\u0e1f', KeyB: '\u0e34', KeyC: '\u0e41', KeyD: '\u0e01',
      KeyE: '\u0e33', Digit1: '\u0e45', Digit2: '/', Digit3: '-', Digit4: '\u0e20',
      Digit5: '\u0e16' };
    const russian = { KeyA: '\u0444', KeyB: '\u0438', KeyC: '\u0441', KeyD: '\u0432',
      KeyE: '\u0443' };
    const greek = { KeyA: '\u03b1', KeyB: '\u03b2', KeyC: '\u03c8', KeyD: '\u03b4',
      KeyE: '\u03b5' };
    const azerty_digits = { Digit1: '&', Digit2: '\u00e9', Digit3: '"', Digit4: "'", Digit5: '(' };
    const us_code = (c) => (/[0-9]/.test(c) ? `Digit${c}` : `Key${c.toUpperCase()}`);
    const layouts = {
      th: (c) => ({ key: thai[us_code(c)] ?? c, code: us_code(c) }),
      ru: (c) => ({ key: russian[us_code(c)] ?? c, code: us_code(c) }),
      gr: (c) => ({ key: greek[us_code(c)] ?? c, code: us_code(c) }),
      fr: (c) => ({ key: azerty_digits[us_code(c)] ?? c,
                    code: { a: 'KeyQ', q: 'KeyA', z: 'KeyW', w: 'KeyZ' }[c] ?? us_code(c) }),
    };
    const context = await suite.context({ viewport: { width: 1400, height: 1000 } });
    // Each game on a page of its own, so that each is the first puzzle of its run.
    for (const [game, layout, figures] of [['1', 'fr', 5], ['2', 'th', 4], ['3', 'ru', 5],
                                           ['4', 'gr', 5]]) {
      const other = await suite.page(context, '/');
      await expect_screen(other, menu, `menu for the ${layout} layout`);
      const keys = [game];
      for (let f = 1; f <= figures; ++f) keys.push(String(f), 'abcde'[f - 1], '1');
      const press = (events) => other.evaluate((list) => {
        for (const e of list) window.dispatchEvent(new KeyboardEvent('keydown', e));
      }, events.map(layouts[layout]));
      // The game key, then the placement once its board is up.
      await press(keys.slice(0, 1));
      await expect_screen(other, reference('play', String(fixed_seconds), game),
                          `game ${game}'s board from the ${layout} layout`);
      await press(keys.slice(1));
      await expect_screen(other, reference('play', String(fixed_seconds), ...keys),
                          `game ${game} typed on the ${layout} layout`);
      await other.close();
    }
    await context.close();
  });

  test('a held Esc leaves the puzzle once and does not end the program', async () => {
    await page.keyboard.press('x');  // any key ends the wait after the verdict
    await expect_screen(page, menu, 'menu after the verdict');
    await page.keyboard.press('2');
    const makruk = await settled_canvas(page, menu);
    assert_board_with_counts(makruk, boards.makruk);
    await page.keyboard.down('Escape');
    await expect_screen(page, menu, 'menu after Esc at the figure prompt');
    await page.keyboard.down('Escape');  // the key is held: the browser repeats it
    await page.keyboard.down('Escape');
    await page.keyboard.up('Escape');
    assert.deepEqual(differences(await settled_canvas(page), menu), []);
    assert.equal(await page.locator('#ended').isVisible(), false);
  });

  test('a flood of 300,000 keys leaves the page answering at once', async () => {
    const answer_ms = await page.evaluate(async () => {
      for (let i = 0; i < 300000; ++i)
        window.dispatchEvent(new KeyboardEvent('keydown', { key: 'x', code: 'KeyX' }));
      const flooded = performance.now();
      await new Promise((resolve) => setTimeout(resolve, 0));
      return performance.now() - flooded;
    });
    console.log(`# after 300,000 keys the page answered in ${answer_ms.toFixed(1)} ms`);
    assert.ok(answer_ms < 100, `the page answered ${answer_ms} ms after the flood`);
    // The keys the menu ignores are gone; the next key is the program's as usual.
    await page.keyboard.press('1');
    assert_board_with_counts(await settled_canvas(page, menu), boards.chess);
    await page.keyboard.press('Escape');
    await expect_screen(page, menu, 'menu after the flood');
  });

  test('Esc at the menu ends the program with a notice and a way back', async () => {
    await page.keyboard.press('Escape');
    const notice = page.locator('#ended');
    await notice.waitFor({ state: 'visible', timeout: deadline_ms });
    assert.match(await notice.innerText(), /kerval has ended\./);
    assert.equal(await page.locator('#screen').isVisible(), false);
    await page.keyboard.press('1');  // nothing listens any more
    assert.equal(await notice.isVisible(), true);
    fs.writeFileSync(path.join(work, 'web-ended.png'), await page.screenshot());
    await Promise.all([page.waitForEvent('load'), page.getByRole('button', { name: 'Start again' }).click()]);
    await expect_screen(page, menu, 'menu after starting again');
  });

  // Beside the program waiting at its menu, a page that draws a canvas of the same size once and
  // does nothing else: the least a browser spends on an idle page, measured the same way just
  // after it. Both open in a context of their own, without the fixed clock, whose fake timers
  // wake a page ten times a second once it asks for the time.
  test('the menu waits without keeping a core busy, as a page drawn once does', async () => {
    const idle = await suite.context({ viewport: { width: 1400, height: 1000 } });
    const waiting = await suite.page(idle, '/', { clock: false });
    await expect_screen(waiting, menu, 'menu in a context without the fixed clock');
    const program = await idle_cost(idle, waiting, 3);
    await waiting.close();
    const drawn_once = await suite.page(idle, '/idle-reference.html', { clock: false });
    assert.equal(await drawn_once.evaluate(() => document.title), 'drawn');
    const reference = await idle_cost(idle, drawn_once, 3);
    await idle.close();
    const percent = (share) => `${(100 * share).toFixed(3)}%`;
    console.log(`# idle over ${program.wall.toFixed(1)} s each, page main thread busy: kerval at ` +
                `the menu ${percent(program.page)}, a canvas drawn once ` +
                `${percent(reference.page)}, ratio ${(program.page / reference.page).toFixed(2)}; ` +
                `all Chromium processes ${percent(program.chromium)} and ` +
                `${percent(reference.chromium)} of one core`);
    // Sanity only: timing is not asserted tightly.
    assert.ok(program.page < 0.5, `the page's main thread is busy ${program.page} of the time`);
    assert.ok(reference.page < 0.5, `the reference is busy ${reference.page} of the time`);
  });

  test('the page reached only this server, and brought the program in its own answer', () => {
    // No script or program of its own to fetch: a round trip each on a slow link.
    assert.deepEqual(requests.filter((url) => /\.(js|wasm)$/.test(url) && !url.endsWith('/service_worker.js')), []);
    suite.expect_only_this_server();
  });
});

// The "How to play" panel below the canvas: there, with real headings and pictures that load
// from the page's own site, opened by the keyboard without giving the game a key, and the
// game's keys still reach the game while it is open.
// The page paints the menu as the program draws it before the program has loaded; held here
// until the test lets the program's part of the page through.
describe('the menu before the program has loaded', () => {
  let page;
  const held = page_in_two_parts(path.resolve(site), before_program);
  // Declared before the suite's, so that this runs before its browser closes.
  after(() => held.release());
  const suite = start_suite({ pages: { '/held.html': held.answer } });

  before(async () => {
    [, page] = await suite.open({ viewport: { width: 1280, height: 800 } }, '/held.html',
                                { wait_until: 'commit' });
  });

  test("the page shows the program's menu, in its place, and keys typed meanwhile reach the program in order", async () => {
    const menu = await expect_screen(page, reference('menu'), 'menu before the program runs');
    assert.equal(await page.evaluate(() => document.getElementById('screen').dataset.prompt),
                 undefined, 'the program is still held');
    const box = await page.locator('#screen').boundingBox();
    // Chess, figure 2, column A: a key lost, or one out of turn, leaves another screen.
    const typed = ['1', '2', 'a'];
    for (const key of typed) await page.keyboard.press(key);
    held.release();
    await expect_screen(page, reference('play', String(fixed_seconds), ...typed),
                        'the row prompt after the keys typed while the program loaded');
    // Row 1 places the figure; Esc at the next figure prompt goes back to the menu.
    await page.keyboard.press('1');
    await page.keyboard.press('Escape');
    await expect_screen(page, menu, "the program's own menu");
    assert.deepEqual(await page.locator('#screen').boundingBox(), box, 'the canvas stays in place');
    suite.expect_only_this_server();
  });
});

describe('the How to play panel', () => {
  // The page's own requests: its service worker fetches the pictures for the offline copy.
  const suite = start_suite();
  const { blocked, requests } = suite;
  let page;

  before(async () => {
    [, page] = await suite.open({ viewport: { width: 1280, height: 1024 } }, '/', { watch: 'page' });
  });

  test('the panel is closed below the canvas, with its heading, tables and pictures', async () => {
    const panel = page.locator('details#how-to-play');
    assert.equal(await panel.count(), 1);
    assert.equal(await panel.evaluate((d) => d.open), false);
    await page.getByRole('heading', { level: 2, name: 'How to play' }).waitFor({ state: 'attached' });
    const games = await panel.locator('h4').allTextContents();
    assert.deepEqual(games, ['Chess', 'Makruk', 'Xiangqi', 'Shogi']);
    const canvas = await page.locator('#screen').boundingBox();
    const summary = await panel.locator('summary').boundingBox();
    assert.ok(summary.y >= canvas.y + canvas.height, 'the panel starts below the canvas');
    // The menu's first picture waits for none of the panel's.
    await expect_screen(page, reference('menu'), 'menu');
    assert.deepEqual(requests.filter((url) => url.includes('/pieces/')), [],
                     'pictures of the closed panel were fetched');
  });

  test('a key typed with the panel open reaches the game', async () => {
    await expect_screen(page, reference('menu'), 'menu');
    await page.keyboard.press('1');
    const puzzle = reference('play', String(fixed_seconds), '1');
    await expect_screen(page, puzzle, 'Chess puzzle');
    const canvas_before = await page.locator('#screen').boundingBox();

    // Tab to the panel's heading and open it with Enter: the panel's key, not the game's (the
    // game would show the solution).
    // Tab passes the puzzle's buttons and the code line's links on its way to the panel's heading.
    const on_summary = () => document.activeElement.closest('#how-to-play summary') !== null;
    for (let presses = 0; presses < 20 && !(await page.evaluate(on_summary)); ++presses)
      await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(on_summary), true);
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('#how-to-play').evaluate((d) => d.open), true);
    assert.deepEqual(differences(await settled_canvas(page), puzzle), [], 'Enter stayed with the panel');

    await page.keyboard.press('3');
    await expect_screen(page, reference('play', String(fixed_seconds), '1', '3'),
                        'figure 3 chosen with the panel open');
    // As the player sees it, scrolled to the panel's heading; then the whole page.
    fs.writeFileSync(path.join(work, 'panel-1280x1024.png'), await page.screenshot());
    await page.evaluate(() => window.scrollTo(0, 0));
    assert.deepEqual(await page.locator('#screen').boundingBox(), canvas_before,
                     'the panel moves no pixel of the canvas');
    fs.writeFileSync(path.join(work, 'panel-1280x1024-page.png'),
                     await page.screenshot({ fullPage: true }));

    // Space on the heading closes it again, still without reaching the game.
    await page.keyboard.press('Space');
    assert.equal(await page.locator('#how-to-play').evaluate((d) => d.open), false);
  });

  test('every picture loads from the site and has its alternative text', async () => {
    await page.locator('#how-to-play').evaluate((d) => { d.open = true; });
    // They load as they come near the window.
    for (const picture of await page.locator('#how-to-play img').all()) {
      await picture.scrollIntoViewIfNeeded();
      await picture.evaluate((i) => i.complete || new Promise((resolve) => { i.onload = i.onerror = resolve; }));
    }
    const pictures = await page.locator('#how-to-play img').evaluateAll((images) =>
      images.map((i) => ({ src: i.src, alt: i.alt, width: i.naturalWidth })));
    for (const picture of pictures) {
      assert.ok(picture.src.startsWith(`${suite.origin}/pieces/`), picture.src);
      assert.ok(picture.width > 0, `${picture.src} did not load`);
      assert.ok(picture.alt.length > 0, `${picture.src} has no alt text`);
    }
    // Every picture of the pieces in docs/ is on the page.
    const docs = fileURLToPath(new URL('../../docs/pieces/', import.meta.url));
    const committed = fs.readdirSync(docs).filter((f) => f.endsWith('.png')).sort();
    assert.deepEqual([...new Set(pictures.map((p) => path.basename(p.src)))].sort(), committed);
    assert.deepEqual(blocked, []);
  });
});

// CPU ticks (user and system) of all descendants of a process, from /proc, with those of their
// children that have ended and been waited for, so a process ending meanwhile takes none away.
function descendants_cpu(root) {
  const stats = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const text = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      // utime, stime, cutime, cstime
      const ticks = fields.slice(11, 15).reduce((sum, field) => sum + Number(field), 0);
      stats.set(Number(name), { parent: Number(fields[1]), ticks });
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  const pending = [root];
  while (pending.length) {
    const pid = pending.pop();
    for (const [child, stat] of stats)
      if (stat.parent === pid) {
        total += stat.ticks;
        pending.push(child);
      }
  }
  return total;
}

// ---- a phone: taps, the key buttons, the fit, the installed page offline ----

describe('kerval on a phone', () => {
  let served = path.resolve(site);
  const suite = start_suite({ folder: () => served });
  const { requests } = suite;
  let context;
  let page;
  let menu;

  // A phone's page in portrait or landscape: touch, three device pixels a CSS pixel.
  const phone_page = (viewport) =>
    suite.open({ viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });

  // A tap on screen pixel (x, y) of the canvas, wherever and however large the page shows it.
  async function tap(x, y) {
    const box = await page.locator('#screen').boundingBox();
    await page.touchscreen.tap(box.x + (x + 0.5) * box.width / width,
                               box.y + (y + 0.5) * box.height / height);
  }

  const prompt_now = () => page.evaluate(() => document.getElementById('screen').dataset.prompt);

  const wait_for_prompt = (name) => wait_for(page, prompt_now, (now) => now === name,
                                             (now) => `the ${name} prompt never came; still ${now}`, 20);

  // Which of the three buttons the page offers.
  const offered = () => page.evaluate(() =>
    ['key-solution', 'key-back', 'key-quit'].filter((id) => !document.getElementById(id).hidden));

  const figure_centre = (k) => [70, 102 + 69 * (k - 1)];
  const chess_centre = (column, row) => [160 + 40 * column - 20, 400 - 40 * row + 20];

  before(async () => {
    menu = reference('menu');
    [context, page] = await phone_page({ width: 390, height: 844 });
  });

  test('the menu fills the width of a 390x844 page, which does not scroll', async () => {
    await expect_screen(page, menu, 'menu on the phone');
    const box = await page.locator('#screen').boundingBox();
    assert.ok(Math.abs(box.width - 390) < 0.5, `the canvas is ${box.width} CSS pixels wide`);
    assert.ok(Math.abs(box.height / box.width - 0.75) < 0.01, 'the canvas keeps its shape');
    assert_palette_only(decode_png(await page.screenshot({ clip: box })), 'phone menu');
    assert.deepEqual(await page.evaluate(game_fits_the_window), [true, true],
                     'no horizontal scroll, and the canvas and its buttons need no vertical one');
    assert.equal(await page.$eval('#screen', (c) => getComputedStyle(c).touchAction), 'none');
    assert.deepEqual(await offered(), ['key-quit']);
    const quit = await page.locator('#key-quit').boundingBox();
    assert.ok(quit.width >= 44 && quit.height >= 44, `the Quit button is ${quit.width}x${quit.height}`);
    assert.ok(quit.y >= box.y + box.height, 'the buttons are below the canvas');
  });

  test('a puzzle by taps and the Solution button, to the verdict and back to the menu', async () => {
    await tap(60, 200);  // the Chess panel
    const board = await expect_screen(page, reference('play', String(fixed_seconds), '1'),
                                      'Chess puzzle after a tap on its panel');
    assert_board_with_counts(board, boards.chess);
    await wait_for_prompt('figure');
    assert.deepEqual(await offered(), ['key-solution', 'key-back']);
    // A square at the figure prompt is no figure, not even through its row digit.
    await tap(...chess_centre(1, 1));
    await tap(...chess_centre(2, 1));
    await page.waitForTimeout(300);
    await expect_screen(page, board, 'board after taps on A1 and B1 at the figure prompt');
    assert.equal(await prompt_now(), 'figure');
    await page.locator('#key-solution').tap();
    await expect_screen(page, reference('play', String(fixed_seconds), '1', 'Enter'),
                        'the solution after the Solution button');
    const keys = ['1', 'Enter'];
    for (let figure = 1; figure <= 5; ++figure) {
      await tap(...figure_centre(figure));
      await wait_for_prompt('column');
      assert.deepEqual(await offered(), ['key-solution']);
      if (figure === 1) {
        // The row prompt, which a tap on a square passes at once, comes after a typed column.
        await page.keyboard.press('a');
        await wait_for_prompt('row');
        assert.deepEqual(await offered(), ['key-solution'], 'the Solution button at the row prompt');
        await page.keyboard.press('1');
      } else {
        await tap(...chess_centre(figure, 1));
      }
      keys.push(String(figure), 'ABCDE'[figure - 1], '1');
      if (figure < 5) await wait_for_prompt('figure');
      if (figure === 3) fs.writeFileSync(path.join(work, 'phone-portrait.png'), await page.screenshot());
    }
    await wait_for_prompt('verdict');
    await expect_screen(page, reference('play', String(fixed_seconds), ...keys), 'verdict by taps');
    assert.deepEqual(await offered(), []);
    await tap(600, 470);
    await expect_screen(page, menu, 'menu after a tap at the verdict');
    assert.deepEqual(await offered(), ['key-quit']);
  });

  test('a right or middle press on the canvas is no tap', async () => {
    await expect_screen(page, menu, 'menu');
    const box = await page.locator('#screen').boundingBox();
    const [x, y] = [box.x + 60 * box.width / width, box.y + 200 * box.height / height];
    for (const button of ['right', 'middle']) {
      await page.mouse.click(x, y, { button });
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
      assert.equal(await prompt_now(), 'menu', `a ${button} press on the Chess panel`);
    }
    assert.deepEqual(differences(await settled_canvas(page), menu), []);
    await page.mouse.click(x, y);  // the left button is a tap
    await wait_for_prompt('figure');
    await page.locator('#key-back').tap();
    await expect_screen(page, menu, 'menu after Back');
  });

  test('Back at the figure prompt goes to the menu, Quit there ends the program', async () => {
    await tap(180, 100);  // the Makruk panel
    await wait_for_prompt('figure');
    const makruk = await settled_canvas(page, menu);
    assert_board_with_counts(makruk, boards.makruk);
    await page.locator('#key-back').tap();
    await expect_screen(page, menu, 'menu after Back');
    await page.locator('#key-quit').tap();
    await page.locator('#ended').waitFor({ state: 'visible', timeout: deadline_ms });
    assert.equal(await page.locator('#keys').isVisible(), false);
    await Promise.all([page.waitForEvent('load'), page.locator('#again').tap()]);
    await expect_screen(page, menu, 'menu after starting again');
  });

  test('the buttons stand beside the canvas in landscape; Tab reaches them', async () => {
    const [landscape_context, landscape] = await phone_page({ width: 844, height: 390 });
    await expect_screen(landscape, menu, 'menu in landscape');
    const box = await landscape.locator('#screen').boundingBox();
    assert.ok(Math.abs(box.width * 3 - 1280) < 0.5, `whole scale 2 fills two thirds: ${box.width}`);
    // 1280 device pixels are no whole number of 64ths of a CSS pixel at this ratio, and the
    // browser's compositor gives one screen column three device pixels somewhere: the colours
    // stay unmixed all the same.
    assert_palette_only(decode_png(await landscape.screenshot({ clip: box })), 'landscape menu');
    const quit = await landscape.locator('#key-quit').boundingBox();
    assert.ok(quit.x >= box.x + box.width, 'the buttons are beside the canvas');
    assert.deepEqual(await landscape.evaluate(game_fits_the_window), [true, true],
                     'the game needs no scrolling');
    await landscape.keyboard.press('1');
    await settled_canvas(landscape, menu);
    fs.writeFileSync(path.join(work, 'phone-landscape.png'), await landscape.screenshot());
    await landscape.keyboard.press('Tab');
    assert.equal(await landscape.evaluate(() => document.activeElement.id), 'key-solution');
    await landscape.keyboard.press('Tab');
    assert.equal(await landscape.evaluate(() => document.activeElement.id), 'key-back');
    await landscape.keyboard.press('Enter');  // presses Back, not Enter for the solution
    await expect_screen(landscape, menu, 'menu after Enter on the focused Back button');
    await landscape_context.close();
  });

  test('after its first visit the page reloads and plays with the network gone', async () => {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                               { timeout: deadline_ms });
    // The pictures of How to play, once seen, are kept for offline reading too.
    await page.locator('#how-to-play img').evaluateAll((images) =>
      Promise.all(images.map((i) => { i.loading = 'eager'; return i.decode(); })));
    await context.setOffline(true);
    try {
      await page.reload();
      await expect_screen(page, menu, 'menu offline');
      // The panel's pictures, fetched once the panel was open, are in the offline copy.
      const pictures = await page.locator('#how-to-play img').evaluateAll((images) =>
        Promise.all(images.map((i) => { i.loading = 'eager'; return i.decode().then(() => i.naturalWidth, () => 0); })));
      assert.ok(pictures.length > 0 && pictures.every((w) => w > 0), `offline pictures: ${pictures}`);
      await tap(500, 200);  // the Shogi panel
      await wait_for_prompt('figure');
      await settled_canvas(page, menu);
    } finally {
      await context.setOffline(false);
    }
  });

  test('a new build replaces the cached one on the next visit', async () => {
    const cache_names = () => page.evaluate(() => caches.keys());
    const [first] = await cache_names();
    assert.match(first, /^kerval-[0-9a-f]{16}$/);
    // The next build: one file changed, its worker written by the build's own step.
    const next = path.join(work, 'site-next');
    fs.rmSync(next, { recursive: true, force: true });
    fs.cpSync(path.resolve(site), next, { recursive: true });
    next_build(next, (sources) =>
      fs.appendFileSync(path.join(sources, 'kerval.css'), '/* the next build */\n'));
    served = next;
    await page.reload();
    await wait_for(page, cache_names, (names) => names.length === 1 && names[0] !== first,
                   (names) => `the caches are still ${names}`, 100);
    await page.reload();
    await expect_screen(page, menu, 'menu of the next build');
    const styles = await page.evaluate(() =>
      [...document.querySelectorAll('style')].map((style) => style.textContent).join(''));
    assert.match(styles, /the next build/);
  });

  test('the phone reached only this server', () => {
    assert.ok(requests.some((url) => url.endsWith('/service_worker.js')));
    suite.expect_only_this_server();
  });
});

// Writes the next build of the site into folder (a copy of a built site), by the build's own
// step, from the page's sources with change(sources folder) made to them.
function next_build(folder, change) {
  const web_dir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../web');
  const sources = path.join(work, 'sources-next');
  fs.rmSync(sources, { recursive: true, force: true });
  fs.cpSync(web_dir, sources, { recursive: true });
  change(sources);
  const build = path.resolve(site, '..');
  execFileSync('python3', [path.join(web_dir, 'build_site.py'), sources, path.join(build, 'program'),
                           path.join(build, 'web', 'kerval_menu.js'), folder]);
}

// A copy of the site as an old build on a plain static server: every file last changed long
// ago, so the browser's HTTP cache holds each for weeks without asking.
describe('a new build behind a plain static server', () => {
  let served;
  const suite = start_suite({ folder: () => served });

  before(() => {
    served = path.join(work, 'site-old');
    fs.rmSync(served, { recursive: true, force: true });
    fs.cpSync(path.resolve(site), served, { recursive: true });
    const long_ago = new Date('2025-01-01T00:00:00Z');
    for (const file of fs.readdirSync(served, { recursive: true }))
      fs.utimesSync(path.join(served, file), long_ago, long_ago);
  });

  test("the next visit runs the new build's script, not the copy the HTTP cache keeps", async () => {
    // Not kept to the server: a routed context has no HTTP cache. The requests are checked after.
    const [, page] = await suite.open({ viewport: { width: 1280, height: 800 } }, '/',
                                      { kept: false, clock: false });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                               { timeout: deadline_ms });
    await expect_screen(page, reference('menu'), 'menu of the old build');
    const [first] = await page.evaluate(() => caches.keys());
    const next = path.join(work, 'site-new');
    fs.rmSync(next, { recursive: true, force: true });
    fs.cpSync(served, next, { recursive: true });
    next_build(next, (sources) => fs.appendFileSync(path.join(sources, 'kerval_results.js'),
                                                    "globalThis.kerval_build = 'new';\n"));
    served = next;
    await page.reload();
    await wait_for(page, () => page.evaluate(() => caches.keys()),
                   (names) => names.length === 1 && names[0] !== first,
                   (names) => `the caches are still ${names}`, 100);
    await page.reload();
    await expect_screen(page, reference('menu'), 'menu of the new build');
    assert.equal(await page.evaluate(() => globalThis.kerval_build), 'new',
                 "the page runs the old build's script");
    suite.expect_only_this_server();
  });
});

// ---- the page around the game at every size ----

describe('the page at every size', () => {
  const suite = start_suite();
  let menu;

  before(() => {
    menu = reference('menu');
  });

  const open_page = (viewport, deviceScaleFactor, touch, address = '/') =>
    suite.open({ viewport, deviceScaleFactor, isMobile: touch, hasTouch: touch }, address);

  // Run in the page: the canvas's box and the tops and bottoms of the panels' headings (a
  // panel that opens and closes, or one always open).
  function boxes() {
    const box = (element) => {
      const { top, bottom, left, width, height } = element.getBoundingClientRect();
      return { top, bottom, left, width, height };
    };
    return { canvas: box(document.getElementById('screen')),
             headings: [...document.querySelectorAll('details > summary, body > section > h2')].map(box) };
  }

  test('no sideways scrolling with every panel open; square pixels at a desk', async () => {
    // [width, height, device pixels per CSS pixel, touch, whole scale at ratio 1 or 0]
    const sizes = [[320, 640, 2, true, 0], [390, 844, 3, true, 0], [768, 1024, 2, true, 0],
                   [1280, 800, 1, false, 1], [1920, 1080, 1, false, 2]];
    for (const [view_width, view_height, ratio, touch, scale] of sizes) {
      const what = `${view_width}x${view_height} at ${ratio}`;
      const [context, page] = await open_page({ width: view_width, height: view_height }, ratio, touch);
      await expect_screen(page, menu, `menu on ${what}`);
      // The page laid out whole: the program at its menu (the layout then stands still, as the
      // layout shift test holds).
      await page.waitForFunction(() => document.getElementById('screen').dataset.prompt === 'menu');
      const closed = await page.evaluate(boxes);
      if (scale) {
        assert.equal(closed.canvas.width, width * scale, `${what}: a whole scale`);
        assert_crisp(decode_png(await page.screenshot({ clip: {
          x: closed.canvas.left, y: closed.canvas.top, width: closed.canvas.width,
          height: closed.canvas.height } })), menu, scale);
        // Every panel's heading shows where the panel starts, in the window, unless the game
        // takes the window for a larger scale.
        if (scale === 1) for (const heading of closed.headings)
          assert.ok(heading.bottom <= view_height, `${what}: a heading ends at ${heading.bottom}`);
      }
      if (touch && view_width < view_height)
        assert.ok(closed.canvas.top <= 1, `${what}: ${closed.canvas.top} CSS pixels above the game`);
      await page.evaluate(() => document.querySelectorAll('details').forEach((d) => { d.open = true; }));
      // Every picture at its size, however far below the window.
      await page.locator('details img').evaluateAll((images) => Promise.all(images.map((image) => {
        image.loading = 'eager';
        return image.decode();
      })));
      await page.keyboard.press('3');  // the widest board in the game as text
      await settled_canvas(page, menu);
      // The page's width less the scroll bar's room, which the page keeps.
      const overflow = await page.evaluate(() => {
        const room = document.documentElement.clientWidth;
        return [document.documentElement.scrollWidth <= room, ...[...document.body.querySelectorAll('*')]
          .filter((e) => e.getBoundingClientRect().right > room + 0.5)
          .filter((e) => !e.closest('.table-frame') || e.classList.contains('table-frame'))
          .map((e) => e.id || e.tagName)];
      });
      assert.deepEqual(overflow, [true], `${what}: wider than the window`);
      if (view_width === 390)
        fs.writeFileSync(path.join(work, 'text-view-390x844.png'), await page.screenshot());
      await context.close();
    }
  });

  test("the game's top is in view after a reload and after a daily link", async () => {
    // A window short enough that the page scrolls with every panel closed.
    const [context, page] = await open_page({ width: 1280, height: 500 }, 1, false, '/#daily');
    await expect_screen(page, menu, 'menu of the daily run');
    const in_view = async (what) => {
      const { canvas } = await page.evaluate(boxes);
      assert.ok(canvas.top >= 0 && canvas.top < 500, `${what}: the game's top at ${canvas.top}`);
    };
    const scroll_down = async () => {
      await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
      assert.ok(await page.evaluate(() => scrollY) > 100, 'the page scrolls');
    };
    await scroll_down();
    await page.reload();
    await expect_screen(page, menu, 'menu after the reload');
    await in_view('after a reload');
    await scroll_down();
    // Followed where it stands, without scrolling to it first.
    await Promise.all([page.waitForEvent('load'),
                       page.locator('#daily-links a', { hasText: 'Shogi' }).evaluate((a) => a.click())]);
    await settled_canvas(page, menu);
    await in_view('after a daily link');
    await context.close();
  });

  test('the sizes reached only this server, without errors', () => {
    suite.expect_only_this_server();
  });
});

// ---- puzzle codes: the address opens a puzzle, the line under the canvas tells its code ----

describe('puzzle codes in the browser', () => {
  const suite = start_suite();
  let context;
  // Codes from the headless test's table, one of each game.
  const codes = ['C-3MP3PJJSQ', 'M-NF6YY093T', 'X-ZVEBN63P9', 'S-000001ZA7'];
  let menu;

  before(async () => {
    menu = reference('menu');
    context = await suite.context({ viewport: { width: 1400, height: 1000 } });
  });

  // A new page of the one context at this address, its clock standing at the fixed moment.
  const open = (address) => suite.page(context, '/' + address);

  test('an address with a code opens that puzzle as the desktop does and tells its code', async () => {
    // [address, code]: the codes as written, in lower case, and pasted with white space around.
    const addresses = [...codes.map((code) => [code, code]), [codes[2].toLowerCase(), codes[2]],
      [`%20${codes[0]}%20`, codes[0]], [`%09${codes[1]}%0A`, codes[1]],
      [` ${codes[3]}\t`, codes[3]]];
    for (const [address, code] of addresses) {
      const page = await open('#' + address);
      await expect_screen(page, reference('code', code), `puzzle ${address}`);
      assert.equal(await page.locator('#code').innerText(), code);
      assert.equal(await page.title(), `Kerval generator \u2014 ${code}`);
      assert.equal(await page.locator('#address-notice').isVisible(), false);
      await page.close();
    }
  });

  test('copy link gives the address with the code; the menu hides the code again', async () => {
    const page = await open('#' + codes[2]);
    await expect_screen(page, reference('code', codes[2]), 'puzzle');
    await page.evaluate(() => {
      window.copied = [];
      Object.defineProperty(navigator, 'clipboard', {
        value: { writeText: async (text) => { window.copied.push(text); } },
      });
    });
    await page.getByRole('button', { name: 'Copy link' }).click();
    await page.locator('#copy-state', { hasText: 'copied' }).waitFor({ timeout: deadline_ms });
    assert.deepEqual(await page.evaluate(() => window.copied), [`${suite.origin}/#${codes[2]}`]);
    fs.writeFileSync(path.join(work, 'page-code.png'), await page.screenshot());
    // The keys still go to the game: Esc at the figure prompt goes back to the menu.
    await page.keyboard.press('Escape');
    await expect_screen(page, menu, 'menu after Esc');
    assert.equal(await page.locator('#code-line').isVisible(), false);
    assert.equal(await page.title(), 'Kerval generator');
    await page.close();
  });

  test('changing the address to another code opens that puzzle', async () => {
    const page = await open('#' + codes[0]);
    await expect_screen(page, reference('code', codes[0]), 'first puzzle');
    await Promise.all([page.waitForEvent('load'),
                       page.evaluate((code) => { location.hash = '#' + code; }, codes[3])]);
    await expect_screen(page, reference('code', codes[3]), 'puzzle after the address changed');
    assert.equal(await page.locator('#code').innerText(), codes[3]);
    await page.close();
  });

  test('a bad code gets a notice beside the canvas and the menu as usual', async () => {
    // [address, what the notice says]
    const cases = [
      ['#X-ZVEBN63P8', /check character does not match/],
      ['#X-ZVEBN6P39', /check character does not match/],
      ['#Q-ZVEBN63P9', /starts with 'Q', not C, M, X or S/],
      ['#X-ZVEBN6UP9', /has 'U' at place 9/],
      ['#X-ZVEBN63P9' + 'A'.repeat(500), /too long/],
      ['#%E0%A4%A', /starts with '%'/],
      // A NUL, which no argument can hold: the code as it was written.
      ['#%00', /starts with '%'/],
      ['#X-%00ZVEBN', /has '%' at place 3/],
      ['#<b>x</b>', /starts with '<'/],
    ];
    for (const [address, says] of cases) {
      const page = await open(address);
      await expect_screen(page, menu, `menu for ${address.slice(0, 20)}`);
      const notice = page.locator('#address-notice');
      assert.equal(await notice.isVisible(), true, address);
      assert.match(await notice.innerText(), /^This address names no puzzle: the puzzle code/);
      assert.match(await notice.innerText(), says);
      assert.equal(await page.locator('#code-line').isVisible(), false);
      assert.equal(await page.locator('#address-notice b').count(), 0, 'text, not markup');
      await page.close();
    }
  });

  test("#daily gives today's puzzle of each game, whatever was played before", async () => {
    const daily = fs.readFileSync(reference_file('daily', String(fixed_seconds)), 'utf8')
      .trim().split('\n');
    assert.equal(daily.length, 4);
    const page = await open('#daily');
    await expect_screen(page, menu, 'menu of the daily run');
    await page.locator('#daily-links a', { hasText: 'Shogi' }).waitFor();
    const links = await page.locator('#daily-links a').evaluateAll(
      (anchors) => anchors.map((a) => [a.textContent, a.getAttribute('href')]));
    assert.deepEqual(links, [["Today's puzzles", '#daily'], ['Chess', `#${daily[0]}`],
      ['Makruk', `#${daily[1]}`], ['Xiangqi', `#${daily[2]}`], ['Shogi', `#${daily[3]}`]]);
    const xiangqi = reference('code', daily[2]);
    await page.keyboard.press('3');
    await expect_screen(page, xiangqi, "today's Xiangqi puzzle");
    assert.equal(await page.locator('#code').innerText(), daily[2]);
    // 1700000000 s after the epoch is 2023-11-14 22:13:20 UTC.
    assert.equal(await page.title(), `Kerval generator: daily 2023-11-14 \u2014 ${daily[2]}`);
    for (const key of ['Escape', '1']) await page.keyboard.press(key);
    await expect_screen(page, reference('code', daily[0]), "today's Chess puzzle");
    for (const key of ['Escape', '3']) await page.keyboard.press(key);
    await expect_screen(page, xiangqi, "today's Xiangqi puzzle after another game");
    await Promise.all([page.waitForEvent('load'), page.getByRole('link', { name: 'Xiangqi' }).click()]);
    await expect_screen(page, xiangqi, "today's Xiangqi puzzle from its link");
    await page.close();
  });

  test('the code pages reached only this server, without errors', () => {
    suite.expect_only_this_server();
  });
});

// ---- the game as text: what a screen reader gets ----

// The page as Chromium's accessibility tree gives it to a screen reader: nodes of role, name
// and children, where an ignored node gives way to its children.
async function accessibility_tree(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const by_id = new Map(nodes.map((node) => [node.nodeId, node]));
  const build = (node) => {
    const children = (node.childIds ?? []).map((id) => by_id.get(id)).filter(Boolean).flatMap(build);
    if (node.ignored) return children;
    return [{ role: node.role?.value, name: node.name?.value ?? '', dom: node.backendDOMNodeId,
              children }];
  };
  return build(nodes[0])[0];
}

// The tree as indented lines of role and name (or the text read out, for a line of text), for
// the record.
function tree_lines(node, depth = 0) {
  const shown = !['StaticText', 'InlineTextBox', 'ListMarker'].includes(node.role) &&
                !(node.role === 'generic' && !node.name);
  const text = node.name || (['paragraph', 'listitem', 'status'].includes(node.role) ? as_read(spoken(node)) : '');
  const line = `${'  '.repeat(depth)}${node.role}${text ? ` "${text}"` : ''}`;
  return [...(shown ? [line] : []),
          ...node.children.flatMap((child) => tree_lines(child, depth + (shown ? 1 : 0)))];
}

// The nodes in reading order.
const reading_order = (node) => [node, ...node.children.flatMap(reading_order)];
// The text a node reads out, list markers left out.
const spoken = (node) => node.role === 'StaticText' ? node.name :
  node.role === 'ListMarker' ? '' : node.children.map(spoken).join('');
// Runs of white space read as one.
const as_read = (text) => text.replace(/\s+/g, ' ').trim();

// What the game as text holds now, read from the tree: the live region's last news, each list
// by the heading before it, and the tables by their names.
function read_text_view(tree) {
  const column = reading_order(tree).find((n) => n.role === 'complementary' &&
                                                 n.name === 'The game as text');
  if (!column) return null;
  const view = { news: [], lists: {}, tables: {} };
  let heading = '';
  for (const node of reading_order(column)) {
    if (node.role === 'status') view.news = node.children.map((n) => as_read(spoken(n)));
    else if (node.role === 'heading') heading = as_read(spoken(node));
    else if (node.role === 'list')
      view.lists[heading] = node.children.filter((n) => n.role === 'listitem').map((n) => as_read(spoken(n)));
    else if (node.role === 'table') {
      const rows = reading_order(node).filter((n) => n.role === 'row');
      const columns = reading_order(rows[0]).filter((n) => n.role === 'columnheader').map((n) => n.name);
      const body = rows.slice(1).map((row) => ({
        header: row.children.find((n) => n.role === 'rowheader').name,
        cells: row.children.filter((n) => n.role === 'cell').map((n) => n.name),
      }));
      view.tables[node.name] = { columns, rows: body.map((r) => r.header), cells: body.map((r) => r.cells) };
    }
  }
  return view;
}

describe('the game as text, as a screen reader reads it', () => {
  const suite = start_suite();
  let page;
  let cdp;
  // The verdict in words, in the one line of news its key brings.
  const success = as_read('Congratulation!!!');
  const failure = as_read('Inaccuracy admitted...');

  before(async () => {
    let context;
    [context, page] = await suite.open({ viewport: { width: 1280, height: 800 } }, '/',
                                       { watch: 'page' });
    cdp = await context.newCDPSession(page);
  });

  // Reads the tree until what it shows passes the check, within the shared deadline.
  const read_until = (check, what) =>
    wait_for(page, async () => read_text_view(await accessibility_tree(cdp)),
             (view) => view && check(view), (view) => `${what} never came: ${JSON.stringify(view)}`);

  test('a puzzle of every game, answered right and wrong, from the tree alone', async () => {
    const at_menu = (view) => (view.lists.Games ?? []).length > 0;
    const menu = await read_until(at_menu, 'the menu');
    const games = menu.lists.Games.map((line) => /^(\S+) - (\S+)$/.exec(line).slice(1));
    assert.deepEqual(games.map(([, name]) => name), ['Chess', 'Makruk', 'Xiangqi', 'Shogi']);
    // The game itself, found and focused through the tree, takes the keys.
    const game = reading_order(await accessibility_tree(cdp)).find((n) => n.role === 'application');
    assert.match(game.name, /^kerval game/);
    await cdp.send('DOM.focus', { backendNodeId: game.dom });
    for (const [game_index, [key, name]] of games.entries()) {
      for (const right of [true, false]) {
        await page.keyboard.press(key);
        const board_name = `${name} board`;
        const puzzle = await read_until((view) => view.tables[board_name] &&
          (view.lists.Figures ?? []).every((line) => line.endsWith('not placed')), board_name);
        const board = puzzle.tables[board_name];
        if (game_index === 2 && right)  // as the tree reads, for the record
          fs.writeFileSync(path.join(work, 'accessibility-tree-xiangqi.txt'),
                           tree_lines(await accessibility_tree(cdp)).join('\n') + '\n');
        // A cell's value is its count; the rest would be notes on it.
        const rows = board.cells.map((cells) => cells.map((cell) => cell.split(', ')[0]).join(''));
        const answer = fs.readFileSync(reference_file('solve', String(game_index + 1), ...rows), 'utf8')
          .trim().split('\n').map((line) => line.split(' ').map(Number));
        const figures = puzzle.lists.Figures.map((line) => /^(\d+) /.exec(line)[1]);
        assert.equal(answer.length, figures.length, `${name}: one square per figure`);
        // The wrong answer swaps the first two figures' squares.
        const squares = right ? answer : [answer[1], answer[0], ...answer.slice(2)];
        for (const [i, figure] of figures.entries()) {
          const [column, row] = squares[i];
          for (const typed of [figure, board.columns[column - 1], board.rows[row - 1]])
            await page.keyboard.press(typed);
          const square = board.columns[column - 1] + board.rows[row - 1];
          if (i + 1 < figures.length)
            await read_until((view) => view.lists.Figures?.[i] === `${puzzle.lists.Figures[i].split(':')[0]}: placed at ${square}`,
                             `${name}: figure ${figure} placed at ${square}`);
        }
        const said = (view) => [success, failure].filter((words) =>
          view.news.some((line) => line.includes(words)));
        const verdict = await read_until((view) => said(view).length > 0, `${name}'s verdict`);
        assert.deepEqual(said(verdict), [right ? success : failure],
                         `${name}, the ${right ? 'right' : 'wrong'} answer: ${verdict.news}`);
        console.log(`# ${name}, the ${right ? 'right' : 'wrong'} answer ${squares.map(([c, r]) =>
          board.columns[c - 1] + board.rows[r - 1]).join(' ')}: the live region says ${verdict.news.join(' | ')}`);
        await page.keyboard.press('x');
        await read_until(at_menu, `the menu after ${name}`);
      }
    }
  });

  test('keys typed after reading the text reach the game; one Tab goes back to it', async () => {
    await read_until((view) => (view.lists.Games ?? []).length > 0, 'the menu');
    // A click on the text, as when reading it, leaves no element focused.
    await page.locator('#text-blocks li').first().click();
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'screen');
    await page.keyboard.press('2');
    await read_until((view) => view.tables['Makruk board'], 'the Makruk board');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    // The table read cell by cell with the focus elsewhere: the keys still go to the game.
    await page.locator('#text-blocks td').nth(5).click();
    await page.keyboard.press('Escape');
    await read_until((view) => (view.lists.Games ?? []).length > 0, 'the menu after Esc');
  });

  test('the live region says each new line once, and nothing for a key that changes nothing', async () => {
    await read_until((view) => (view.lists.Games ?? []).length > 0, 'the menu');
    await page.keyboard.press('1');
    await read_until((view) => view.tables['Chess board'], 'the Chess board');
    // Every change of the live region from here on, as the lines it then holds.
    await page.evaluate(() => {
      window.announced = [];
      new MutationObserver(() => window.announced.push(
        [...document.getElementById('news').children].map((line) => line.textContent)))
        .observe(document.getElementById('news'), { childList: true, subtree: true, characterData: true });
    });
    const announced = () => page.evaluate(() => window.announced);
    const announced_after = (count, what) =>
      wait_for(page, announced, (now) => now.length >= count,
               (now) => `${what}: announced ${JSON.stringify(now)}`, 20);
    await page.keyboard.press('2');
    await announced_after(1, 'figure 2 chosen');
    await page.keyboard.press('c');
    await announced_after(2, 'the column typed');
    // Keys this prompt ignores change no picture, so nothing is said.
    for (const key of ['x', '%', 'z']) await page.keyboard.press(key);
    await page.keyboard.press('4');
    const lines = await announced_after(3, 'the row typed');
    await settled_canvas(page);
    const all = await announced();
    assert.equal(all.length, 3, `one announcement a key that changed the screen: ${JSON.stringify(all)}`);
    all.slice(1).forEach((said, i) => assert.deepEqual(said.filter((line) => all[i].includes(line)), [],
                                                     `said again: ${JSON.stringify(all)}`));
    assert.deepEqual(lines.slice(0, 3).map((said) => said.filter((line) => /2 Queen/.test(line))),
                     [['2 Queen: chosen'], ['2 Queen: chosen, column C'], ['2 Queen: placed at C4']]);
    await page.keyboard.press('Escape');
    await read_until((view) => (view.lists.Games ?? []).length > 0, 'the menu after Esc');
  });

  test('axe finds nothing against WCAG 2.1 A and AA, in every state and with every panel open', async () => {
    const { AxeBuilder } = require('@axe-core/playwright');
    const check = async (what) => {
      const result = await new AxeBuilder({ page })
        .withTags(['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']).analyze();
      const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
      console.log(`# axe ${result.testEngine.version} ${what}: ${result.passes.length} rules pass, ` +
                  `${result.incomplete.length} need review, violations: ${found.join('; ') || 'none'}`);
      assert.deepEqual(found, [], what);
    };
    await read_until((view) => (view.lists.Games ?? []).length > 0, 'the menu');
    await check('at the menu');
    await page.keyboard.press('1');
    await read_until((view) => view.tables['Chess board'], 'the Chess board');
    await check('in a puzzle');
    fs.writeFileSync(path.join(work, 'text-view-1280x800.png'), await page.screenshot());
    for (const key of ['1', 'a', '1', '2', 'b', '1', '3', 'c', '1', '4', 'd', '1', '5', 'e', '1'])
      await page.keyboard.press(key);
    await read_until((view) => view.news.some((line) => /Congratulation|Inaccuracy/.test(line)), 'a verdict');
    await check('after the verdict');
    await page.evaluate(() => document.querySelectorAll('details').forEach((d) => { d.open = true; }));
    await check('with every panel open');
    await page.evaluate(() => document.querySelectorAll('details').forEach((d) => { d.open = false; }));
    await check('with every panel closed');
    await page.keyboard.press('x');
  });

  test('the game as text reached only this server, without errors', () => {
    suite.expect_only_this_server();
  });
});

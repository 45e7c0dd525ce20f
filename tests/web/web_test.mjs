// The browser build played in headless Chromium: the canvas against the headless screens, the
// keys as the desktop makes them, the end of the program, the network and the idle cost.
import assert from 'node:assert/strict';
import { spawnSync, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import zlib from 'node:zlib';

const site = process.env.KERVAL_WEB_SITE;
const reference_program = process.env.KERVAL_WEB_REFERENCE;
const work = process.env.KERVAL_WEB_WORK;
const chromium_path = process.env.KERVAL_WEB_CHROMIUM;
const require = createRequire(path.join(process.env.KERVAL_WEB_NODE_MODULES, 'x.js'));
const { chromium } = require('playwright-core');

const width = 640;
const height = 480;

// The standard 16 VGA colours, palette index to 0xRRGGBB.
const palette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
const blue = 1;
const green = 2;
const cyan = 3;
const brown = 6;
const light_grey = 7;

// The page's clock stands still at this moment, so the program seeds from these seconds.
const fixed_seconds = 1700000000;

// ---- reference screens from the headless build ----

function reference(mode, ...args) {
  const file = path.join(work, `reference-${mode}-${args.length}.raw`);
  const run = spawnSync(reference_program, [mode, file, ...args], { encoding: 'utf8' });
  assert.equal(run.status, 0, `web_reference_screens ${mode}: ${run.stderr}`);
  return fs.readFileSync(file);
}

// ---- a server for the built folder, on a free port of the loopback ----

const content_types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
};

function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname;
    const file = path.join(folder, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': content_types[path.extname(file)] ?? 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- reading the page ----

// The canvas as palette indices, one character a pixel ('a' is 0); '?' for a colour outside the
// palette.
async function read_canvas(page) {
  const letters = await page.evaluate((colours) => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const index = new Map(colours.map((rgb, i) => [rgb, String.fromCharCode(97 + i)]));
    const out = new Array(data.length / 4);
    for (let i = 0; i < out.length; ++i) {
      const rgb = (data[4 * i] << 16) | (data[4 * i + 1] << 8) | data[4 * i + 2];
      out[i] = data[4 * i + 3] === 255 ? index.get(rgb) ?? '?' : '?';
    }
    return out.join('');
  }, palette);
  return Uint8Array.from(letters, (c) => (c === '?' ? 255 : c.charCodeAt(0) - 97));
}

function differences(actual, expected) {
  const found = [];
  for (let i = 0; i < expected.length; ++i)
    if (actual[i] !== expected[i]) found.push(i);
  return found;
}

function describe_differences(actual, expected, found) {
  const shown = found.slice(0, 8).map((i) =>
    `(${i % width}, ${Math.floor(i / width)}) ${actual[i]} for ${expected[i]}`);
  return `${found.length} pixels differ, e.g. ${shown.join('; ')}`;
}

// Waits until the canvas shows exactly the expected screen: the program draws, then presents
// when it next finds no key waiting.
async function expect_screen(page, expected, what) {
  const deadline = Date.now() + 10000;
  let canvas;
  let found;
  do {
    canvas = await read_canvas(page);
    found = differences(canvas, expected);
    if (found.length === 0) return canvas;
    await page.waitForTimeout(50);
  } while (Date.now() < deadline);
  assert.fail(`${what}: ${describe_differences(canvas, expected, found)}`);
}

// The canvas once it has stopped changing for a moment, after it has left the screen given.
async function settled_canvas(page, left = null) {
  if (left) {
    const deadline = Date.now() + 10000;
    while (differences(await read_canvas(page), left).length === 0) {
      assert.ok(Date.now() < deadline, 'the canvas never changed');
      await page.waitForTimeout(50);
    }
  }
  let previous = await read_canvas(page);
  for (let tries = 0; tries < 100; ++tries) {
    await page.waitForTimeout(100);
    const now = await read_canvas(page);
    if (differences(now, previous).length === 0) return now;
    previous = now;
  }
  assert.fail('the canvas never settled');
}

const at = (screen, x, y) => screen[y * width + x];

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
  let server;
  let origin;
  let browser;
  let context;
  let page;
  const requests = [];
  const blocked = [];
  const page_errors = [];
  let menu;

  before(async () => {
    menu = reference('menu');
    server = await serve(path.resolve(site));
    origin = `http://127.0.0.1:${server.address().port}`;
    browser = await chromium.launch({ executablePath: chromium_path });
    context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
    // Everything but this server is refused, and noted.
    await context.route('**/*', (route) => {
      const url = route.request().url();
      if (url.startsWith(origin + '/')) return route.continue();
      blocked.push(url);
      return route.abort('blockedbyclient');
    });
    context.on('request', (request) => requests.push(request.url()));
    page = await context.newPage();
    page.on('pageerror', (error) => page_errors.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error') page_errors.push(message.text());
    });
    await page.clock.setFixedTime(new Date(fixed_seconds * 1000 + 250));
    await page.goto(origin + '/');
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  test('the menu on the canvas is the headless menu, pixel for pixel', async () => {
    await expect_screen(page, menu, 'menu');
  });

  test('the canvas is scaled by a whole factor with square, unsmoothed pixels', async () => {
    const rendering = await page.$eval('#screen', (c) => getComputedStyle(c).imageRendering);
    assert.equal(rendering, 'pixelated');
    const box = await page.locator('#screen').boundingBox();
    assert.deepEqual([box.width, box.height], [1280, 960], 'largest whole scale in 1400x1000');
    assert_crisp(decode_png(await page.screenshot({ clip: box })), menu, 2);
    fs.writeFileSync(path.join(work, 'web-menu.png'), await page.screenshot());

    // Other screens: the scale counts device pixels, and the picture sits on whole ones.
    // [viewport width, height, device pixels per CSS pixel, whole scale]
    const screens = [[700, 520, 2, 2], [1000, 700, 1.5, 2], [1001, 701, 1.25, 1], [600, 400, 1, 1]];
    for (const [viewport_width, viewport_height, deviceScaleFactor, scale] of screens) {
      const what = `${viewport_width}x${viewport_height} at ${deviceScaleFactor}`;
      const other = await browser.newPage({
        viewport: { width: viewport_width, height: viewport_height }, deviceScaleFactor });
      await other.route('**/*', (route) => {
        const url = route.request().url();
        if (url.startsWith(origin + '/')) return route.continue();
        blocked.push(url);
        return route.abort('blockedbyclient');
      });
      await other.goto(origin + '/');
      await expect_screen(other, menu, `menu on ${what}`);
      const other_box = await other.locator('#screen').boundingBox();
      assert.ok(Math.abs(other_box.width * deviceScaleFactor - width * scale) < 0.5, what);
      await other.evaluate(() => window.scrollTo(0, 0));
      const shot = decode_png(await other.screenshot({ clip: other_box, fullPage: true }));
      assert_crisp(shot, menu, scale);
      await other.close();
    }
  });

  test('key presses become the desktop key strings', async () => {
    // [event fields, key string or null for no key]
    const cases = [
      [{ key: 'a', code: 'KeyA' }, 'a'],
      [{ key: 'A', code: 'KeyA', shiftKey: true }, 'A'],
      [{ key: '5', code: 'Digit5' }, '5'],
      [{ key: '0', code: 'Numpad0' }, '0'],
      [{ key: ' ', code: 'Space' }, ' '],
      [{ key: '@', code: 'KeyQ', ctrlKey: true, altKey: true }, '@'],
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
      [{ key: 'ArrowUp', code: 'Numpad8' }, '\0\x60'],
      [{ key: 'a', code: 'KeyA', ctrlKey: true }, '\0\x04'],
      [{ key: 'é', code: 'Digit2' }, '\0\x1f'],
      [{ key: 'Dead', code: 'BracketLeft' }, '\0\x2f'],
      [{ key: 'a', code: 'KeyA', repeat: true }, null],
      [{ key: 'Escape', code: 'Escape', repeat: true }, null],
      [{ key: 'Enter', code: 'Enter', altKey: true }, null],
      [{ key: 'Shift', code: 'ShiftLeft', shiftKey: true }, null],
      [{ key: 'Control', code: 'ControlRight', ctrlKey: true }, null],
      [{ key: 'CapsLock', code: 'CapsLock' }, null],
      [{ key: 'Process', code: 'KeyA', isComposing: true }, null],
    ];
    const got = await page.evaluate(
      (events) => events.map((e) => kerval_page.key_for({ altKey: false, ctrlKey: false,
        metaKey: false, shiftKey: false, repeat: false, isComposing: false, ...e })),
      cases.map(([event]) => event));
    cases.forEach(([event, want], i) => assert.equal(got[i], want, JSON.stringify(event)));
  });

  test('keys the menu ignores leave it alone and do not scroll or move the focus', async () => {
    await page.evaluate(() => {
      window.seen_keys = [];
      window.addEventListener('keydown', (e) => window.seen_keys.push([e.key, e.defaultPrevented]));
    });
    const keys = ['Space', 'ArrowDown', 'PageDown', 'End', 'Tab', 'Backspace', 'Enter', 'x', '7', 'F2'];
    for (const key of keys) await page.keyboard.press(key);
    const seen = await page.evaluate(() => window.seen_keys);
    assert.deepEqual(seen.map(([, prevented]) => prevented),
                     keys.map((key) => key !== 'F2'), JSON.stringify(seen));
    assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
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
    await notice.waitFor({ state: 'visible', timeout: 5000 });
    assert.match(await notice.innerText(), /kerval has ended\./);
    assert.equal(await page.locator('#screen').isVisible(), false);
    await page.keyboard.press('1');  // nothing listens any more
    assert.equal(await notice.isVisible(), true);
    fs.writeFileSync(path.join(work, 'web-ended.png'), await page.screenshot());
    await Promise.all([page.waitForEvent('load'), page.getByRole('button', { name: 'Start again' }).click()]);
    await expect_screen(page, menu, 'menu after starting again');
  });

  test('the menu waits without keeping a core busy', async () => {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const task_seconds = async () =>
      (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const ticks = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
    // Chromium runs as a child of this process, with all of its own processes below it.
    const chromium_cpu_seconds = () => descendants_cpu(process.pid) / ticks;
    const wall_start = Date.now();
    const task_start = await task_seconds();
    const cpu_start = chromium_cpu_seconds();
    await page.waitForTimeout(3000);
    const wall = (Date.now() - wall_start) / 1000;
    const page_share = (await task_seconds() - task_start) / wall;
    const chromium_share = (chromium_cpu_seconds() - cpu_start) / wall;
    console.log(`# idle at the menu over ${wall.toFixed(1)} s: page main thread busy ` +
                `${(100 * page_share).toFixed(1)}% of the time; all Chromium processes ` +
                `${(100 * chromium_share).toFixed(1)}% of one core`);
    assert.ok(page_share < 0.5, `the page's main thread is busy ${page_share} of the time`);
  });

  test('the page reached only this server', () => {
    assert.deepEqual(blocked, []);
    assert.ok(requests.some((url) => url.endsWith('/kerval.wasm')));
    assert.deepEqual(requests.filter((url) => !url.startsWith(origin + '/')), []);
    assert.deepEqual(page_errors, []);
  });
});

// CPU ticks (user and system) of all descendants of a process, from /proc.
function descendants_cpu(root) {
  const stats = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const text = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      stats.set(Number(name), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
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

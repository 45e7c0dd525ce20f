// What every browser test and bench of the page shares: the shared deadline, Playwright from the
// lock file's folder, Chromium started with this machine's flags, and one server for a built
// site, as a plain static server or as a host that serves the precompressed files and lets
// browsers keep the files whose names change with their content.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before } from 'node:test';

// How long any one wait may take, shared with the real-window tests (scripts/x_session.py).
export const deadline_ms = Number(process.env.KERVAL_TEST_DEADLINE_SECONDS ?? 90) * 1000;

export function playwright(node_modules = process.env.KERVAL_WEB_NODE_MODULES) {
  return createRequire(path.join(node_modules, 'x.js'))('playwright-core');
}

// Headless Chromium with nothing of its own going on beside the page.
export const chromium_flags = [
  '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

export function launch(chromium_path = process.env.KERVAL_WEB_CHROMIUM, node_modules) {
  const args = [...chromium_flags];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return playwright(node_modules).chromium.launch({
    executablePath: chromium_path, timeout: deadline_ms, args, chromiumSandbox: false,
  });
}

// A browser context whose every wait takes the shared deadline, in UTC unless the options name
// a zone: the page's fixed clock stands on the date the reference's daily codes are of (today
// is the player's date, in the browser's zone).
export async function new_context(browser, options) {
  const context = await browser.newContext({ timezoneId: 'UTC', ...options });
  context.setDefaultTimeout(deadline_ms);
  return context;
}

export const content_types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

// A name that changes with its content (NAME.HASH.mo, say), which a host may let browsers keep.
export const immutable_name = /\.[0-9a-f]{10}\.[a-z]+$/;

// A server for the folder on a free port of the loopback. folder may be a function giving it,
// so that a test can put a new build in its place; pages maps further paths to HTML the test
// makes (or functions that answer such a path themselves). host 'plain' answers as a plain static server does: the file's time, 304 to a request
// that has it, nothing said about caching. host 'caching' is the host the README describes: the
// .br or .gz beside a file where the browser takes it, names that change with their content kept
// for good, everything else asked again each time (no-cache, 304). served counts the bytes of
// every answer's body, by path.
export function serve(folder_or_function, { pages = {}, host = 'plain' } = {}) {
  const served = [];
  const server = http.createServer((request, response) => {
    const folder = typeof folder_or_function === 'function' ? folder_or_function() : folder_or_function;
    const name = new URL(request.url, 'http://localhost').pathname;
    const send = (status, headers, body = '') => {
      served.push({ name, status, bytes: Buffer.byteLength(body) });
      response.writeHead(status, headers).end(body);
    };
    if (Object.hasOwn(pages, name)) {
      // A function answers as it will (a page sent in parts, say).
      if (typeof pages[name] === 'function') pages[name](request, response);
      else send(200, { 'Content-Type': 'text/html; charset=utf-8' }, pages[name]);
      return;
    }
    const file = path.join(folder, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      send(404, {});
      return;
    }
    const modified = fs.statSync(file).mtime;
    const headers = {
      'Content-Type': content_types[path.extname(file)] ?? 'application/octet-stream',
      'Last-Modified': modified.toUTCString(),
    };
    let body_file = file;
    if (host === 'caching') {
      headers['Cache-Control'] = immutable_name.test(file)
        ? 'public, max-age=31536000, immutable' : 'no-cache';
      headers['Vary'] = 'Accept-Encoding';
      const accepted = request.headers['accept-encoding'] ?? '';
      for (const [encoding, extension] of [['br', '.br'], ['gzip', '.gz']]) {
        if (accepted.includes(encoding) && fs.existsSync(file + extension)) {
          headers['Content-Encoding'] = encoding;
          body_file = file + extension;
          break;
        }
      }
    }
    const since = Date.parse(request.headers['if-modified-since'] ?? '');
    if (Number.isFinite(since) && Math.floor(modified.getTime() / 1000) * 1000 <= since) {
      send(304, headers);
      return;
    }
    send(200, headers, fs.readFileSync(body_file));
  });
  server.served = served;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The built page sent in two parts, as a slow link brings it: up to cut(page text), and the
// rest only once release() is called (at once for a request after that). answer is the server's
// handler of the page, for serve's pages.
export function page_in_two_parts(site_folder, cut) {
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  const answer = (request, response) => {
    const page = fs.readFileSync(path.join(site_folder, 'index.html'), 'utf8');
    const at = cut(page);
    assert.ok(at > 0 && at < page.length, `the page's cut at ${at} of ${page.length}`);
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.write(page.slice(0, at));
    released.then(() => response.end(page.slice(at)));
  };
  return { answer, release: () => release() };
}

// Where the page's first script ends, and where the program's part begins (its bytes, its
// runtime and the page's parts it drives).
export const after_first_script = (page) => page.indexOf('</script>') + '</script>'.length;
export const before_program = (page) => page.lastIndexOf('<script', page.indexOf(' id="kerval-wasm"'));

// Reads (read()) until what it read passes the check, every few milliseconds (ms) within the
// shared deadline, and returns it; after the deadline, failure(what it read last) says what
// never came.
export async function wait_for(page, read, check, failure, ms = 50) {
  const deadline = Date.now() + deadline_ms;
  let value;
  while (!check(value = await read())) {
    if (Date.now() >= deadline) throw new Error(failure(value));
    await page.waitForTimeout(ms);
  }
  return value;
}

// Run in the page: the journal as the page keeps it, its lines in local storage in their keys'
// order.
export function journal_in_storage() {
  const keys = [];
  for (let i = 0; i < localStorage.length; ++i) {
    const key = localStorage.key(i);
    if (key.startsWith('kerval-result ')) keys.push(key);
  }
  return keys.sort().map((key) => localStorage.getItem(key) + '\n').join('');
}

// ---- the screens, the reference screens, and one describe block's server and browser ----

const site = process.env.KERVAL_WEB_SITE;
const reference_program = process.env.KERVAL_WEB_REFERENCE;
const work = process.env.KERVAL_WEB_WORK;
const chromium_path = process.env.KERVAL_WEB_CHROMIUM;

export const width = 640;
export const height = 480;

// The standard 16 VGA colours, palette index to 0xRRGGBB.
export const palette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
export const blue = 1;
export const green = 2;
export const cyan = 3;
export const brown = 6;
export const light_grey = 7;

// The page's clock stands still at this moment, so the program seeds from these seconds.
export const fixed_seconds = 1700000000;

// ---- reference screens from the headless build ----

export function reference_file(mode, ...args) {
  const file = path.join(work, `reference-${mode}-${args.length}.raw`);
  const run = spawnSync(reference_program, [mode, file, ...args], { encoding: 'utf8' });
  assert.equal(run.status, 0, `web_reference_screens ${mode}: ${run.stderr}`);
  return file;
}

export function reference(mode, ...args) {
  return fs.readFileSync(reference_file(mode, ...args));
}

// ---- a browser kept to this server ----

// Lets the context or page reach only the server at origin: every other request is refused and
// its address noted in blocked.
export async function keep_to_origin(target, origin, blocked) {
  await target.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(origin + '/')) return route.continue();
    blocked.push(url);
    return route.abort('blockedbyclient');
  });
}

// Notes the page's uncaught exceptions and the errors it logs.
export function note_errors(page, page_errors) {
  page.on('pageerror', (error) => page_errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') page_errors.push(message.text());
  });
}

// ---- one describe block's server and browser ----

// Starts, before the tests of the describe block that calls it, a server for the site (folder:
// the folder or a function giving it; pages as serve takes them) and a browser, and closes both
// after them. The suite it returns holds them once started (server, origin, browser) and what
// its pages note: requests refused (blocked) and made (requests), and the pages' errors.
//
// Its pages and contexts share these settings: every context waits by the shared deadline;
// kept (true) refuses every other server, which also turns off the HTTP cache; watch
// ('context') is where that rule and the noting of requests stand, 'page' for the page alone,
// which leaves out what its service worker fetches; clock (true) stands the page's clock at the
// fixed moment; held(page) runs before the page loads; wait_until is the load event to wait for.
export function start_suite({ folder = path.resolve(site), pages = {}, host = 'plain' } = {}) {
  const suite = { server: null, origin: '', browser: null, blocked: [], requests: [],
                  page_errors: [] };
  const watched = async (target, { kept = true }) => {
    if (kept) await keep_to_origin(target, suite.origin, suite.blocked);
    target.on('request', (request) => suite.requests.push(request.url()));
  };
  // A context of its own with Playwright's options (viewport and the like).
  suite.context = async (options, settings = {}) => {
    const context = await new_context(suite.browser, options);
    if ((settings.watch ?? 'context') === 'context') await watched(context, settings);
    return context;
  };
  // A new page of the context, at the address of the server.
  suite.page = async (context, address = '/', settings = {}) => {
    const { clock = true, held = null, wait_until = 'load' } = settings;
    const page = await context.newPage();
    if (settings.watch === 'page') await watched(page, settings);
    note_errors(page, suite.page_errors);
    if (clock) await page.clock.setFixedTime(new Date(fixed_seconds * 1000 + 250));
    if (held) await held(page);
    await page.goto(suite.origin + address, { waitUntil: wait_until });
    return page;
  };
  // Nothing was refused, every request went to this server, and no page had an error.
  suite.expect_only_this_server = () => {
    assert.deepEqual(suite.blocked, []);
    assert.deepEqual(suite.requests.filter((url) => !url.startsWith(suite.origin + '/')), []);
    assert.deepEqual(suite.page_errors, []);
  };
  // Both: [context, page].
  suite.open = async (options, address = '/', settings = {}) => {
    const context = await suite.context(options, settings);
    return [context, await suite.page(context, address, settings)];
  };
  before(async () => {
    suite.server = await serve(folder, { pages, host });
    suite.origin = `http://127.0.0.1:${suite.server.address().port}`;
    suite.browser = await launch(chromium_path);
  });
  after(async () => {
    await suite.browser?.close();
    suite.server?.close();
  });
  return suite;
}

// ---- reading the page ----

// The canvas as palette indices, one character a pixel ('a' is 0); '?' for a colour outside the
// palette.
export async function read_canvas(page) {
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

export function differences(actual, expected) {
  const found = [];
  for (let i = 0; i < expected.length; ++i)
    if (actual[i] !== expected[i]) found.push(i);
  return found;
}

export function describe_differences(actual, expected, found) {
  const shown = found.slice(0, 8).map((i) =>
    `(${i % width}, ${Math.floor(i / width)}) ${actual[i]} for ${expected[i]}`);
  return `${found.length} pixels differ, e.g. ${shown.join('; ')}`;
}

// Waits until the canvas shows exactly the expected screen: the program draws, then presents
// when it next finds no key waiting.
export function expect_screen(page, expected, what) {
  return wait_for(page, () => read_canvas(page),
                  (canvas) => differences(canvas, expected).length === 0,
                  (canvas) => `${what}: ${describe_differences(canvas, expected,
                                                               differences(canvas, expected))}`);
}

// The canvas once it has stopped changing for a moment, after it has left the screen given.
export async function settled_canvas(page, left = null) {
  if (left) {
    await wait_for(page, () => read_canvas(page),
                   (canvas) => differences(canvas, left).length > 0, () => 'the canvas never changed');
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

export const at = (screen, x, y) => screen[y * width + x];


// What every browser test and bench of the page shares: the shared deadline, Playwright from the
// lock file's folder, Chromium started with this machine's flags, and one server for a built
// site, as a plain static server or as a host that serves the precompressed files and lets
// browsers keep the files whose names change with their content.
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';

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

// A name that changes with its content (NAME.HASH.js), which a host may let browsers keep.
export const immutable_name = /\.[0-9a-f]{10}\.(js|wasm)$/;

// A server for the folder on a free port of the loopback. folder may be a function giving it,
// so that a test can put a new build in its place; pages maps further paths to HTML the test
// makes. host 'plain' answers as a plain static server does: the file's time, 304 to a request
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
      send(200, { 'Content-Type': 'text/html; charset=utf-8' }, pages[name]);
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

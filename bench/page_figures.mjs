// The page's figures on a phone's slow link, side by side with a bare canvas page in the same
// run: when the first key is taken (the board drawn, read from the canvas's pixels) under a
// slow 4G link and a 4x slower CPU, and the bytes of a first visit against the bytes the page
// itself needs; see page_figures.sh. With a REFERENCE_SITE (another build, say the last one)
// its figures come beside them, its loads taking turns with the others.
//   node page_figures.mjs SITE NODE_MODULES CHROMIUM LOADS [REFERENCE_SITE]
import path from 'node:path';
import { launch, new_context, serve } from '../tests/web/harness.mjs';

const [site, node_modules, chromium_path, loads_text, reference_site] = process.argv.slice(2);
const loads = Number(loads_text);

// DevTools' "Slow 4G": 562.5 ms of latency, 1.6 Mbit/s down and 750 kbit/s up, each at 90%.
const slow_4g = { offline: false, latency: 562.5, downloadThroughput: 1.6e6 * 0.9 / 8,
                  uploadThroughput: 750e3 * 0.9 / 8 };
const phone = { viewport: { width: 412, height: 823 }, deviceScaleFactor: 2.625, isMobile: true,
                hasTouch: true };

// The least a browser does to take a key on a 640x480 canvas: a picture drawn at once, another
// when a key comes.
const bare_page = `<!doctype html><html lang="en"><title>bare</title><link rel="icon" href="data:,">
<body style="margin:0;background:#000">
<canvas id="screen" width="640" height="480"></canvas>
<script>
const context = document.getElementById('screen').getContext('2d', { alpha: false });
context.fillStyle = '#0000aa';
context.fillRect(0, 0, 640, 480);
addEventListener('keydown', () => { context.fillStyle = '#aa0000'; context.fillRect(0, 0, 640, 480); });
</script>`;

// Run in each page before its scripts: every frame reads a few pixels of the canvas; the first
// frame that shows a picture is the first picture, and the first that shows another after a key
// was sent is the key taken.
function watch_canvas() {
  const points = [[320, 240], [160, 120], [480, 360], [100, 400], [540, 80], [60, 200], [580, 300]];
  window.first_picture = null;
  window.key_taken = null;
  let shown = null;
  const frame = () => {
    const canvas = document.getElementById('screen');
    const context = canvas?.getContext('2d');
    if (context) {
      const now = points.map(([x, y]) => context.getImageData(x, y, 1, 1).data.join(',')).join(' ');
      const drawn = !now.split(' ').every((pixel) => pixel === '0,0,0,0');
      if (drawn && window.first_picture === null) {
        window.first_picture = performance.now();
        shown = now;
      } else if (window.key_sent && now !== shown && window.key_taken === null) {
        window.key_taken = performance.now();
      }
    }
    if (window.key_taken === null) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

const server = await serve(path.resolve(site), { host: 'caching', pages: { '/bare.html': bare_page } });
const origin = `http://127.0.0.1:${server.address().port}`;
const reference_server = reference_site && await serve(path.resolve(reference_site), { host: 'caching' });
const reference_origin = reference_server && `http://127.0.0.1:${reference_server.address().port}`;
const browser = await launch(chromium_path, node_modules);

async function slow_page(settings = {}) {
  const context = await new_context(browser, { ...phone, ...settings });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', slow_4g);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  return [context, page];
}

async function first_key(address) {
  const [context, page] = await slow_page();
  await page.addInitScript(watch_canvas);
  await page.goto(address, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.first_picture !== null, null, { timeout: 120000 });
  await page.evaluate(() => { window.key_sent = performance.now(); });
  await page.keyboard.press('1');
  await page.waitForFunction(() => window.key_taken !== null, null, { timeout: 120000 });
  const times = await page.evaluate(() => ({ picture: window.first_picture, taken: window.key_taken }));
  await context.close();
  return times;
}

// The bytes of a visit, counted by the server: with the offline worker (a first visit as it
// is) or without it (what the page needs to play).
async function visit_bytes(service_workers, counted = server, at = origin) {
  const context = await new_context(browser, { ...phone, serviceWorkers: service_workers });
  const page = await context.newPage();
  counted.served.splice(0);
  await page.goto(at + '/');
  await page.waitForFunction(() => document.getElementById('screen').dataset.prompt === 'menu',
                             null, { timeout: 120000 });
  if (service_workers === 'allow') {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                               { timeout: 120000 });
  }
  // Whatever is still on its way: the server stands still for a second.
  let count = -1;
  while (count !== counted.served.length) {
    count = counted.served.length;
    await page.waitForTimeout(1000);
  }
  const bytes = counted.served.reduce((sum, entry) => sum + entry.bytes, 0);
  const requests = counted.served.length;
  await context.close();
  return { bytes, requests };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const addresses = { bare: origin + '/bare.html', kerval: origin + '/' };
if (reference_origin) addresses.reference = reference_origin + '/';
const names = Object.keys(addresses);
const results = Object.fromEntries(names.map((name) => [name, []]));
for (let i = 0; i < loads; ++i) {
  // Each in turn first, so that none always comes after the same one.
  const order = names.map((_, k) => names[(i + k) % names.length]);
  for (const which of order) {
    const times = await first_key(addresses[which]);
    results[which].push(times);
    console.log(`load ${i + 1} ${which}: first picture ${times.picture.toFixed(0)} ms, ` +
                `first key taken ${times.taken.toFixed(0)} ms`);
  }
}
const medians = (name) => ({ taken: median(results[name].map((t) => t.taken)),
                             picture: median(results[name].map((t) => t.picture)) });
const bare = medians('bare');
for (const name of names.filter((name) => name !== 'bare')) {
  const figures = medians(name);
  console.log(`first key taken under slow 4G and a 4x CPU over ${loads} loads: ${name} median ` +
              `${figures.taken.toFixed(0)} ms, bare canvas page median ${bare.taken.toFixed(0)} ms, ` +
              `ratio ${(figures.taken / bare.taken).toFixed(2)}`);
  console.log(`first picture: ${name} median ${figures.picture.toFixed(0)} ms, ` +
              `bare median ${bare.picture.toFixed(0)} ms`);
}

const visits = [['kerval', server, origin]];
if (reference_server) visits.push(['reference', reference_server, reference_origin]);
for (const [name, counted, at] of visits) {
  const needed = await visit_bytes('block', counted, at);
  const first = await visit_bytes('allow', counted, at);
  console.log(`${name}, a first visit: ${first.bytes} bytes in ${first.requests} answers; the page ` +
              `needs ${needed.bytes} bytes in ${needed.requests}; ratio ${(first.bytes / needed.bytes).toFixed(2)}`);
}

await browser.close();
server.close();
reference_server?.close();

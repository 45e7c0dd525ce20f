// Loads the page and a bare canvas page in turn and times each one's first picture; see
// first_paint.sh.
//   node first_paint.mjs SITE NODE_MODULES CHROMIUM LOADS
import path from 'node:path';
import { launch, serve } from '../tests/web/harness.mjs';

const [site, node_modules, chromium_path, loads_text] = process.argv.slice(2);
const loads = Number(loads_text);

// The least a browser does to show a 640x480 picture: one canvas, drawn once.
const bare_page = `<!doctype html><html lang="en"><title>bare</title><link rel="icon" href="data:,">
<body style="margin:0;background:#000">
<canvas id="screen" width="640" height="480"></canvas>
<script>
const context = document.getElementById('screen').getContext('2d', { alpha: false });
context.putImageData(new ImageData(new Uint8ClampedArray(640 * 480 * 4).fill(170), 640, 480), 0, 0);
</script>`;

const server = await serve(path.resolve(site), { pages: { '/bare.html': bare_page } });
const origin = `http://127.0.0.1:${server.address().port}`;

// Run in each page before its own scripts: the first putImageData on a canvas notes the time of
// the next frame, the frame that shows it; both pages draw their picture that way (kerval's
// page paints the program's menu picture while the program loads). The time of the second
// putImageData is kerval's program presenting its own first picture, the same menu.
function note_first_picture() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  let puts = 0;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    if (++puts === 1) {
      window.first_picture = null;
      requestAnimationFrame(() => { window.first_picture = performance.now(); });
    } else if (puts === 2) {
      window.program_picture = performance.now();
    }
  };
}

const browser = await launch(chromium_path, node_modules);
async function load(address, program) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.addInitScript(note_first_picture);
  await page.goto(origin + address);
  await page.waitForFunction(() => typeof window.first_picture === 'number', null, { timeout: 20000 });
  if (program)
    await page.waitForFunction(() => typeof window.program_picture === 'number', null, { timeout: 20000 });
  const times = await page.evaluate(() => ({
    picture: window.first_picture,
    paint: performance.getEntriesByName('first-paint')[0]?.startTime ?? NaN,
    program: window.program_picture ?? NaN,
  }));
  await context.close();
  return times;
}

const results = { bare: [], kerval: [] };
await load('/bare.html');  // the browser's own start, paid by neither
for (let i = 0; i < loads; ++i) {
  // In turn, the first of each pair changing, so neither always follows the other.
  const order = i % 2 ? ['kerval', 'bare'] : ['bare', 'kerval'];
  for (const which of order) {
    const times = await load(which === 'bare' ? '/bare.html' : '/', which === 'kerval');
    results[which].push(times);
    console.log(`load ${i + 1} ${which}: picture ${times.picture.toFixed(1)} ms, ` +
                `first paint ${times.paint.toFixed(1)} ms` +
                (which === 'kerval' ? `, the program's own picture ${times.program.toFixed(1)} ms` : ''));
  }
}
await browser.close();
server.close();

// Over the loads that gave the figure: the browser may report no first paint for a load.
const median = (values) => {
  const sorted = values.filter(Number.isFinite).sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const range = (values) => {
  const known = values.filter(Number.isFinite);
  return `${Math.min(...known).toFixed(1)}-${Math.max(...known).toFixed(1)}`;
};
for (const what of ['picture', 'paint']) {
  const bare = results.bare.map((t) => t[what]);
  const kerval = results.kerval.map((t) => t[what]);
  console.log(`${what === 'picture' ? 'first frame with the canvas drawn' : "the browser's first paint"}` +
              ` over ${loads} loads: kerval median ${median(kerval).toFixed(1)} ms (${range(kerval)}), ` +
              `bare page median ${median(bare).toFixed(1)} ms (${range(bare)}), ` +
              `ratio ${(median(kerval) / median(bare)).toFixed(2)}`);
}
const program = results.kerval.map((t) => t.program);
console.log(`the program's own first picture over ${loads} loads: median ${median(program).toFixed(1)} ms ` +
            `(${range(program)})`);

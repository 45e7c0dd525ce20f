// Loads the page and a bare canvas page in turn and times each one's first picture; see
// first_paint.sh. Further sites (another build of the page, say the one before a change) are
// loaded in the same turns, each beside the same bare page.
//   node first_paint.mjs SITE NODE_MODULES CHROMIUM LOADS [SITE...]
import { launch } from '../tests/web/harness.mjs';
import { median, note_first_picture, read_arguments, serve_sites } from './first_paint_sites.mjs';

const { folders, node_modules, chromium_path, loads } = read_arguments();

// The least a browser does to show a 640x480 picture: one canvas, drawn once.
const bare_page = `<!doctype html><html lang="en"><title>bare</title><link rel="icon" href="data:,">
<body style="margin:0;background:#000">
<canvas id="screen" width="640" height="480"></canvas>
<script>
const context = document.getElementById('screen').getContext('2d', { alpha: false });
context.putImageData(new ImageData(new Uint8ClampedArray(640 * 480 * 4).fill(170), 640, 480), 0, 0);
</script>`;

const sites = await serve_sites(folders, { '/bare.html': bare_page });
const bare_address = sites[0].origin + '/bare.html';

const browser = await launch(chromium_path, node_modules);
async function load(address, program) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.addInitScript(note_first_picture);
  await page.goto(address);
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

const pages = [{ name: 'bare', address: bare_address, program: false },
  ...sites.map(({ name, origin }) => ({ name, address: origin + '/', program: true }))];
const results = new Map(pages.map(({ name }) => [name, []]));
await load(bare_address, false);  // the browser's own start, paid by none
for (let i = 0; i < loads; ++i) {
  // In turn, the order turning by one each round, so that no page always follows another.
  for (let j = 0; j < pages.length; ++j) {
    const { name, address, program } = pages[(i + j) % pages.length];
    const times = await load(address, program);
    results.get(name).push(times);
    console.log(`load ${i + 1} ${name}: picture ${times.picture.toFixed(1)} ms, ` +
                `first paint ${times.paint.toFixed(1)} ms` +
                (program ? `, the program's own picture ${times.program.toFixed(1)} ms` : ''));
  }
}
await browser.close();
for (const { server } of sites) server.close();

const range = (values) => {
  const known = values.filter(Number.isFinite);
  return `${Math.min(...known).toFixed(1)}-${Math.max(...known).toFixed(1)}`;
};
for (const what of ['picture', 'paint']) {
  const bare = results.get('bare').map((t) => t[what]);
  console.log(`${what === 'picture' ? 'first frame with the canvas drawn' : "the browser's first paint"}` +
              ` over ${loads} loads: bare page median ${median(bare).toFixed(1)} ms (${range(bare)})`);
  for (const { name } of sites) {
    const kerval = results.get(name).map((t) => t[what]);
    console.log(`  ${name}: median ${median(kerval).toFixed(1)} ms (${range(kerval)}), ` +
                `ratio ${(median(kerval) / median(bare)).toFixed(2)}`);
  }
}
for (const { name } of sites) {
  const program = results.get(name).map((t) => t.program);
  console.log(`${name}: the program's own first picture over ${loads} loads: ` +
              `median ${median(program).toFixed(1)} ms (${range(program)})`);
}

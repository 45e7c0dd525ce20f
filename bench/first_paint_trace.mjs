// The main thread's work before the menu's first frame, read from a trace of each load (the
// browser's own tracing): the thread time of the page's parsing (its scripts included), of its
// own scripts, of its style and layout passes, and the wall time from the parse's start to the
// first frame, as medians over the loads of each site, the sites loaded in turn. Thread time
// grows far less with the machine's load than the wall times of first_paint.mjs, so sites
// compared here stay apart where those figures drown in the noise; see first_paint.sh.
//   node first_paint_trace.mjs SITE NODE_MODULES CHROMIUM LOADS [SITE...]
import { launch } from '../tests/web/harness.mjs';
import { median, note_first_picture, read_arguments, serve_sites } from './first_paint_sites.mjs';

const { folders, node_modules, chromium_path, loads } = read_arguments();
const sites = await serve_sites(folders);
const browser = await launch(chromium_path, node_modules);

// The figures of one load from its trace events: those of the page's main thread (the one that
// marked the first picture) that began before that mark. An event within another of its name
// counts in that one only: a script's layout counts in the script and in the layout, never
// twice in one figure.
function figures_of(events, address) {
  const mark = events.find((event) => event.name === 'kerval-first-picture');
  if (!mark) throw new Error(`${address}: the trace holds no first picture`);
  const before = events.filter((event) => event.pid === mark.pid && event.tid === mark.tid &&
    event.ph === 'X' && event.ts < mark.ts).sort((a, b) => a.ts - b.ts);
  const thread_ms = (name, keep = () => true) => {
    let sum = 0;
    let end = -Infinity;
    for (const event of before) {
      if (event.name !== name || !keep(event) || event.ts < end) continue;
      sum += event.tdur ?? 0;
      end = event.ts + event.dur;
    }
    return sum / 1000;
  };
  const parse_start = Math.min(...before.filter((event) => event.name === 'ParseHTML').map((event) => event.ts));
  return {
    parse: thread_ms('ParseHTML'),
    scripts: thread_ms('EvaluateScript', (event) => event.args?.data?.url === address),
    style: thread_ms('UpdateLayoutTree'),
    layout: thread_ms('Layout'),
    wall: (mark.ts - parse_start) / 1000,
  };
}

const results = new Map(sites.map(({ name }) => [name, []]));
for (let i = 0; i < loads; ++i) {
  for (let j = 0; j < sites.length; ++j) {
    const { name, origin } = sites[(i + j) % sites.length];
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    await page.addInitScript(note_first_picture);
    await browser.startTracing(page, { categories: ['devtools.timeline', 'blink.user_timing'] });
    await page.goto(origin + '/');
    await page.waitForFunction(() => typeof window.first_picture === 'number', null, { timeout: 20000 });
    const trace = JSON.parse((await browser.stopTracing()).toString());
    await context.close();
    results.get(name).push(figures_of(trace.traceEvents, origin + '/'));
  }
}
await browser.close();
for (const { server } of sites) server.close();

console.log(`before the first frame, medians over ${loads} loads, thread time (wall time last):`);
for (const { name } of sites) {
  const rows = results.get(name);
  const figure = (key) => median(rows.map((row) => row[key])).toFixed(1);
  console.log(`  ${name}: parsing ${figure('parse')} ms, of it the page's scripts ${figure('scripts')} ms; ` +
              `style ${figure('style')} ms, layout ${figure('layout')} ms; ` +
              `from the parse to the frame ${figure('wall')} ms`);
}

// Lighthouse's four scores and the layout shift of the page, on its phone and desk settings,
// each the median of RUNS runs, the page served as the README tells a host to; see
// page_figures.sh. With a REFERENCE_SITE (another build) its scores come beside them, the runs of
// the two taking turns.
//   node lighthouse.mjs SITE TEST_NODE_MODULES LIGHTHOUSE_NODE_MODULES CHROMIUM RUNS [REFERENCE_SITE]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium_flags, serve } from '../tests/web/harness.mjs';

const [site, , lighthouse_modules, chromium_path, runs_text, reference_site] = process.argv.slice(2);
const runs = Number(runs_text);
const resolve = createRequire(path.join(lighthouse_modules, 'x.js')).resolve;
const lighthouse_entry = resolve('lighthouse');
const { default: lighthouse } = await import(pathToFileURL(lighthouse_entry));
const root = lighthouse_entry.slice(0, lighthouse_entry.lastIndexOf('/core/'));
const { default: desktop_config } = await import(pathToFileURL(
  path.join(root, 'core/config/desktop-config.js')));

const servers = { kerval: await serve(path.resolve(site), { host: 'caching' }) };
if (reference_site) servers.reference = await serve(path.resolve(reference_site), { host: 'caching' });
const address_of = (name) => `http://127.0.0.1:${servers[name].address().port}/`;

// Chromium with a debugging port of its own, a fresh profile each time.
async function start_chromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kerval-lighthouse-'));
  const args = ['--headless', ...chromium_flags, `--user-data-dir=${profile}`,
                '--remote-debugging-port=0', 'about:blank'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const child = spawn(chromium_path, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  const port = await new Promise((done, failed) => {
    let text = '';
    child.stderr.on('data', (chunk) => {
      text += chunk;
      const found = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(text);
      if (found) done(Number(found[1]));
    });
    child.once('exit', () => failed(new Error('chromium ended: ' + text)));
  });
  const stop = async () => {
    const ended = new Promise((done) => child.once('exit', done));
    child.kill();
    await ended;
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  };
  return { port, stop };
}

const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

for (const [setting, config] of [['phone', undefined], ['desk', desktop_config]]) {
  const scores = {};
  for (const site_name of Object.keys(servers))
    scores[site_name] = Object.fromEntries([...categories, 'cls'].map((c) => [c, []]));
  for (let i = 0; i < runs; ++i) for (const site_name of Object.keys(servers)) {
    const name = reference_site ? `${site_name} ${setting}` : setting;
    const mine = scores[site_name];
    const browser = await start_chromium();
    try {
      const result = await lighthouse(address_of(site_name), { port: browser.port, output: 'json',
                                                               logLevel: 'error', onlyCategories: categories },
                                      config);
      const lhr = result.lhr;
      for (const category of categories) mine[category].push(Math.round(lhr.categories[category].score * 100));
      mine.cls.push(lhr.audits['cumulative-layout-shift'].numericValue);
      // What the performance score is made of: each metric's value and score.
      const metrics = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
                       'cumulative-layout-shift', 'speed-index']
        .map((id) => `${id} ${lhr.audits[id].displayValue} (${lhr.audits[id].score})`).join(', ') +
        // The long tasks that make the blocking time (start+duration, ms). (The largest paint's
        // element is not told: with Debian's newer Chromium its gatherer fails.)
        `; long tasks ${(lhr.audits['long-tasks']?.details?.items ?? [])
          .map((task) => `${Math.round(task.startTime)}+${Math.round(task.duration)}`).join(' ')}`;
      const failed = Object.values(lhr.audits)
        .filter((audit) => audit.score !== null && audit.score < 0.9 && audit.scoreDisplayMode !== 'informative' &&
                audit.scoreDisplayMode !== 'manual' && audit.scoreDisplayMode !== 'notApplicable')
        .map((audit) => `${audit.id} ${audit.displayValue ?? audit.score}` +
             (audit.details?.items?.length ? ` (${JSON.stringify(audit.details.items.slice(0, 2)).slice(0, 300)})` : ''));
      console.log(`${name} run ${i + 1}: ${categories.map((c) => `${c} ${mine[c][i]}`).join(', ')}, ` +
                  `layout shift ${mine.cls[i].toFixed(3)}; ${metrics}` +
                  `${failed.length ? '; below 90: ' + failed.join('; ') : ''}`);
    } finally {
      await browser.stop();
    }
  }
  for (const site_name of Object.keys(servers)) {
    const name = reference_site ? `${site_name} ${setting}` : setting;
    const mine = scores[site_name];
    console.log(`${name}, median of ${runs}: ${categories.map((c) => `${c} ${median(mine[c])}`).join(', ')}, ` +
                `layout shift ${median(mine.cls).toFixed(3)}`);
  }
}
Object.values(servers).forEach((server) => server.close());

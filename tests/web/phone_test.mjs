// The page at its best on a phone and under a strict policy, and holding a lifetime of results:
// nothing moves as it loads, a tap while the program loads plays, the waiting line readable on
// the smallest screen and at 200% zoom, the game in view when it takes the focus, no policy
// violation online or offline, the files served once and then kept, the install manifest, and
// tens of thousands of results in storage and in an import.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import {
  after_first_script, before_program, deadline_ms, expect_screen, fixed_seconds,
  journal_in_storage, page_in_two_parts, reference, start_suite, wait_for,
} from './harness.mjs';

const site = path.resolve(process.env.KERVAL_WEB_SITE);

// A puzzle of the desktop's tests and its solution (figure, column letter, row digit).
const code = 'C-3MP3PJJSQ';
const solution = ['1', 'g', '4', '2', 'b', '3', '3', 'a', '7', '4', 'e', '1', '5', 'd', '6'];

const prompt_is = (page, name) => page.waitForFunction(
  (wanted) => document.getElementById('screen').dataset.prompt === wanted, name);

async function type(page, keys) {
  for (const key of keys) await page.keyboard.press(key);
}

// Run in the page before its scripts: the layout shifts and the policy's violations, as they come.
function watch_page() {
  window.shifts = [];
  window.violations = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.hadRecentInput) continue;
      const moved = entry.sources.map((source) => source.node?.id || source.node?.nodeName);
      window.shifts.push(`${entry.value.toFixed(4)} at ${Math.round(entry.startTime)} ms: ${moved}`);
    }
  }).observe({ type: 'layout-shift', buffered: true });
  document.addEventListener('securitypolicyviolation', (event) =>
    window.violations.push(`${event.violatedDirective} ${event.blockedURI}`));
}

// Run in the page: the boxes of what the page shows of the game's part, by name.
function stage_boxes() {
  const shown = [...document.querySelectorAll(
    '#keys button, #prompt-line, #code-line > *, #code, #daily-links > a, #daily-links .games a')]
    .filter((element) => element.getClientRects().length > 0 && !element.closest('[hidden]'));
  return shown.map((element) => {
    const { left, top, right, bottom } = element.getBoundingClientRect();
    return { name: element.id || element.textContent.trim(), left, top, right, bottom,
             nested: element.parentElement.closest('#code-line') !== null };
  });
}

const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 &&
  a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;

// The page sent in two parts: up to the end of its first script, and the rest only once the
// test lets it, as a slow link brings it.
const slow_page = page_in_two_parts(site, after_first_script);
// The page whole but for the program's part, held until the test lets it come.
const held_page = page_in_two_parts(site, before_program);

// The page cut short before the program's part, as a link that breaks off leaves it.
const cut_page = (request, response) => {
  const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(page.slice(0, before_program(page)));
};

describe('the first screen', () => {
  const suite = start_suite({ pages: { '/slow.html': slow_page.answer, '/held.html': held_page.answer,
                                       '/cut.html': cut_page } });

  test('nothing moves as the page loads, at a phone and at a desk; the page says what it is', async () => {
    // [viewport, device pixels a CSS pixel, touch]
    const screens = [[{ width: 390, height: 844 }, 3, true], [{ width: 320, height: 640 }, 2, true],
                     [{ width: 1280, height: 800 }, 1, false], [{ width: 1920, height: 1080 }, 1, false]];
    for (const [viewport, deviceScaleFactor, touch] of screens) {
      const what = `${viewport.width}x${viewport.height}`;
      const [context, page] = await suite.open(
        { viewport, deviceScaleFactor, isMobile: touch, hasTouch: touch }, '/',
        { held: (opened) => opened.addInitScript(watch_page) });
      await prompt_is(page, 'menu');
      // Everything the first screen fills in once the program runs: the daily links, the
      // figures, the next daily line, the game as text.
      await page.waitForFunction(() => document.querySelector('#daily-links a[href^="#C-"]') &&
        !document.getElementById('results-figures').textContent.startsWith('Your results') &&
        document.getElementById('text-blocks').children.length > 0 &&
        document.getElementById('news').textContent !== '');
      await page.evaluate(() => new Promise((resolve) =>
        requestAnimationFrame(() => requestAnimationFrame(resolve))));
      assert.deepEqual(await page.evaluate(() => window.shifts), [], `${what}: layout shifts`);
      await context.close();
    }
    const [context, page] = await suite.open({ viewport: { width: 1280, height: 800 } });
    const description = await page.locator('meta[name="description"]').getAttribute('content');
    assert.ok(description.length > 50, description);
    await context.close();
    suite.expect_only_this_server();
  });

  test('a page whose second half comes late paints the menu at once, and then runs whole', async () => {
    const [context, page] = await suite.open({ viewport: { width: 390, height: 844 } }, '/slow.html',
                                             { wait_until: 'commit' });
    await page.locator('#screen').waitFor({ state: 'attached' });
    await expect_screen(page, reference('menu'), 'the menu from the first half of the page');
    // The first picture came before the rest of the page: the program's part still waits.
    assert.equal(await page.locator('#results').count(), 0, 'the rest of the page is not there yet');
    slow_page.release();
    await prompt_is(page, 'menu');
    await page.waitForFunction(() =>
      !document.getElementById('results-figures').textContent.startsWith('Your results'));
    assert.equal(await page.locator('#ended').isHidden(), true, 'the program runs');
    await context.close();
    suite.expect_only_this_server();
  });

  test('a page cut short before the program, or a browser without WebAssembly, says it cannot run', async () => {
    // [address, run before the page's scripts]
    const cases = [['/cut.html', () => {}], ['/', () => { delete window.WebAssembly; }]];
    for (const [address, before_scripts] of cases) {
      const [context, page] = await suite.open({ viewport: { width: 390, height: 844 } }, address,
                                               { held: (opened) => opened.addInitScript(before_scripts) });
      await page.locator('#ended').waitFor({ state: 'visible' });
      assert.match(await page.locator('#ended-text').innerText(), /this browser could not run it/, address);
      await context.close();
    }
    // What stopped it is told on the console, as an error.
    suite.page_errors.splice(0);
  });

  test('a tap while the program loads plays, in order with the keys', async () => {
    const [context, page] = await suite.open(
      { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
      '/held.html', { wait_until: 'commit' });
    try {
      await expect_screen(page, reference('menu'), 'the menu painted while the program loads');
      // The Chess panel tapped, then figure 2 and column A typed, before the program is there.
      const box = await page.locator('#screen').boundingBox();
      await page.touchscreen.tap(box.x + 60 * box.width / 640, box.y + 200 * box.height / 480);
      await type(page, ['2', 'a']);
      assert.equal(await page.evaluate(() => document.getElementById('screen').dataset.prompt),
                   undefined, 'the program is still held');
    } finally {
      held_page.release();
    }
    await expect_screen(page, reference('play', String(fixed_seconds), '1', '2', 'a'),
                        'the row prompt after the tap and the keys made while the program loaded');
    await context.close();
  });
});

describe('the smallest phone and 200% zoom', () => {
  const suite = start_suite();

  test('no sideways scroll, nothing overlaps, and the waiting line stands as page text of 16 px', async () => {
    // A 390x844 phone at 200% zoom lays the page out as a 195x422 one of twice the pixels.
    for (const [viewport, deviceScaleFactor] of [[{ width: 320, height: 640 }, 2],
                                                 [{ width: 195, height: 422 }, 6]]) {
      const what = `${viewport.width}x${viewport.height}`;
      const [context, page] = await suite.open(
        { viewport, deviceScaleFactor, isMobile: true, hasTouch: true }, '#' + code);
      await prompt_is(page, 'figure');
      const check_layout = async (state) => {
        const [scroll_width, inner_width] = await page.evaluate(() =>
          [document.documentElement.scrollWidth, innerWidth]);
        assert.ok(scroll_width <= inner_width, `${what} ${state}: ${scroll_width} px wide`);
        const boxes = await page.evaluate(stage_boxes);
        for (const box of boxes)
          assert.ok(box.left >= 0 && box.right <= inner_width + 0.5, `${what} ${state}: ${JSON.stringify(box)}`);
        for (const a of boxes)
          for (const b of boxes)
            if (a !== b && !a.nested && !b.nested)
              assert.ok(!overlap(a, b), `${what} ${state}: ${a.name} over ${b.name}`);
      };
      await check_layout('at the figure prompt');
      const line = async () => page.evaluate(() => {
        const text = document.getElementById('prompt-text');
        return { text: text.textContent, size: parseFloat(getComputedStyle(text).fontSize),
                 shown: text.getClientRects().length > 0 };
      });
      const at_prompt = await line();
      assert.ok(at_prompt.shown && at_prompt.size >= 16, `${what}: ${JSON.stringify(at_prompt)}`);
      // The line is the prompt the program draws on text row 2.
      const screen_rows = await page.locator('#text-blocks [data-kind="screen"] li').allTextContents();
      assert.ok(at_prompt.text !== '' && screen_rows.some((row) => row.trim() === at_prompt.text),
                `${what}: '${at_prompt.text}' is no row of ${JSON.stringify(screen_rows)}`);
      await type(page, solution);
      await prompt_is(page, 'verdict');
      const verdict = await wait_for(page,
        () => page.locator('#text-blocks [data-kind="verdict"] li').allTextContents(),
        (lines) => lines.length > 0, () => 'the game as text has no verdict');
      await wait_for(page, line, (now) => now.text === verdict.join(' '),
                     (now) => `${what}: the line says '${now.text}', not the verdict ${verdict}`);
      assert.doesNotMatch(verdict.join(' '), /\b\S \S \S\b/, 'the verdict is said as words');
      await check_layout('at the verdict');
      // The Results figures with the puzzle just solved: no cell cut and nothing to scroll.
      await page.waitForFunction(() => /^Chess +1 +1 /m.test(
        document.getElementById('results-figures').textContent));
      const figures = await page.evaluate(() => {
        const panel = document.getElementById('results-figures');
        const room = panel.getBoundingClientRect();
        const cut = [...panel.querySelectorAll('.figure-row > span')]
          .filter((cell) => cell.getClientRects().length > 0)
          .map((cell) => ({ text: cell.textContent, box: cell.getBoundingClientRect() }))
          .filter(({ box }) => box.left < room.left - 0.5 || box.right > room.right + 0.5)
          .map(({ text }) => text);
        return { scroll: panel.scrollWidth, client: panel.clientWidth, cut };
      });
      assert.ok(figures.scroll <= figures.client && figures.cut.length === 0,
                `${what}: the figures ${JSON.stringify(figures)}`);
      await context.close();
    }
    suite.expect_only_this_server();
  });

  test('the game comes back into view when it takes the focus again', async () => {
    const [context, page] = await suite.open({ viewport: { width: 1280, height: 800 } });
    await prompt_is(page, 'menu');
    // Reading further down the page, then Tab from where nothing has the focus.
    await page.evaluate(() => {
      document.getElementById('how-to-play').open = true;
      window.scrollTo(0, document.documentElement.scrollHeight);
      document.activeElement.blur();
    });
    assert.ok(await page.evaluate(() => scrollY) > 500, 'the page scrolled down');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    await wait_for(page, () => page.locator('#screen').evaluate((canvas) => {
      const box = canvas.getBoundingClientRect();
      return box.top >= 0 && box.bottom <= innerHeight;
    }), (in_view) => in_view, () => 'the canvas stays out of view');
    await context.close();
  });
});

describe('a strict content policy', () => {
  const suite = start_suite();

  test("the page's policy names only its own site, and its inline parts by their hashes", async () => {
    const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    const policy = /<meta http-equiv="Content-Security-Policy" content="([^"]+)">/.exec(page)[1];
    const directives = Object.fromEntries(policy.split(';').map((part) => part.trim().split(/\s+/))
      .map(([name, ...values]) => [name, values]));
    assert.deepEqual(directives['default-src'], ["'none'"]);
    for (const [name, values] of Object.entries(directives)) {
      for (const value of values) {
        assert.match(value, /^('self'|'none'|'wasm-unsafe-eval'|'sha256-[A-Za-z0-9+/]+=*')$/,
                     `${name} allows ${value}`);
      }
    }
    const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text).digest('base64')}'`;
    const inline = (tag) => [...page.matchAll(new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`, 'g'))]
      .map((match) => hash(match[1]));
    assert.deepEqual(directives['script-src'].filter((v) => v.startsWith("'sha256")), inline('script'));
    assert.deepEqual(directives['style-src'].filter((v) => v.startsWith("'sha256")), inline('style'));
    assert.doesNotMatch(page, /\son[a-z]+=|style="/, 'no inline handler or style attribute');
    // The README gives hosts the same policy as a header.
    const readme = fs.readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname),
                                             '../../README.md'), 'utf8');
    assert.match(readme, /Content-Security-Policy: default-src 'none';/);
  });

  test('no violation through a whole puzzle with every panel open, online and offline', async () => {
    const [context, page] = await suite.open({ viewport: { width: 1280, height: 800 } }, '#' + code,
                                             { held: (opened) => opened.addInitScript(watch_page) });
    const play = async () => {
      await prompt_is(page, 'figure');
      // Every panel open, with every picture (else only those in view load).
      await page.evaluate(() => {
        document.querySelectorAll('details').forEach((d) => { d.open = true; });
        for (const image of document.images) image.loading = 'eager';
      });
      await page.waitForFunction(() => [...document.images].every((image) => image.complete));
      await type(page, solution);
      await prompt_is(page, 'verdict');
      await page.locator('#export-button').click();
      await page.locator('#export-text').waitFor({ state: 'visible' });
    };
    await play();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    // The worker keeps what the page loaded a moment later, as it is told of it: the network goes
    // only once it holds every file of this origin that the page loaded.
    await page.waitForFunction(async () => {
      const loaded = performance.getEntriesByType('resource').map((entry) => entry.name)
        .filter((url) => new URL(url).origin === location.origin);
      const held = new Set();
      for (const name of await caches.keys())
        for (const request of await (await caches.open(name)).keys()) held.add(request.url);
      return loaded.every((url) => held.has(url));
    }, null, { timeout: deadline_ms, polling: 100 });
    await context.setOffline(true);
    try {
      await page.reload();
      await play();
    } finally {
      await context.setOffline(false);
    }
    assert.deepEqual(await page.evaluate(() => window.violations), []);
    await context.close();
    suite.expect_only_this_server();
  });

  test('the system asks for light: the page turns light around the unchanged game', async () => {
    const [context, page] = await suite.open({ viewport: { width: 1280, height: 800 },
                                               colorScheme: 'light' });
    const menu = await expect_screen(page, reference('menu'), 'the menu in the light scheme');
    assert.ok(menu);
    const colours = () => page.evaluate(() => [getComputedStyle(document.body).backgroundColor,
      getComputedStyle(document.getElementById('stage')).backgroundColor]);
    assert.deepEqual(await colours(), ['rgb(255, 255, 255)', 'rgb(0, 0, 0)']);
    await page.emulateMedia({ colorScheme: 'dark' });
    assert.deepEqual(await colours(), ['rgb(0, 0, 0)', 'rgb(0, 0, 0)']);
    await context.close();
  });
});

describe('served once, then kept', () => {
  const suite = start_suite({ host: 'caching' });

  test('a first visit fetches each file once, compressed, and the next visit revalidates only the page', async () => {
    const served = suite.server.served;
    // Not kept to the server: a routed context has no HTTP cache. The requests are checked after.
    const [context, page] = await suite.open({ viewport: { width: 1280, height: 800 } }, '/',
                                             { kept: false });
    await prompt_is(page, 'menu');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const first = served.splice(0);
    const fetched = (entries) => entries.filter((entry) => entry.status === 200).map((entry) => entry.name);
    const twice = fetched(first).filter((name, i, all) => all.indexOf(name) !== i);
    assert.deepEqual(twice, [], 'fetched twice on the first visit');
    await page.reload();
    await prompt_is(page, 'menu');
    const again = fetched(served.splice(0));
    assert.deepEqual(again.filter((name) => name !== '/service_worker.js'), [],
                     'fetched again on the next visit');
    await context.close();
  });

  test('the manifest names its id, a maskable icon drawn from the game and its screenshots', async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'kerval.webmanifest'), 'utf8'));
    assert.equal(manifest.id, './');
    const maskable = manifest.icons.filter((icon) => icon.purpose === 'maskable');
    assert.equal(maskable.length, 1);
    assert.ok(manifest.screenshots.length >= 2);
    assert.ok(manifest.screenshots.some((shot) => shot.form_factor === 'wide'));
    assert.ok(manifest.screenshots.some((shot) => shot.form_factor !== 'wide'));
    for (const picture of [...manifest.icons, ...manifest.screenshots]) {
      const bytes = fs.readFileSync(path.join(site, picture.src));
      const [width, height] = [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
      assert.equal(`${width}x${height}`, picture.sizes, picture.src);
    }
  });
});

// A journal of many results: lines of the plain Chess puzzle, a second apart from a day on.
function many_results(count, from = Date.UTC(2026, 0, 1) / 1000) {
  const lines = [];
  for (let i = 0; i < count; ++i) {
    const moment = new Date((from + i) * 1000).toISOString().replace(/\.\d+Z$/, 'Z');
    lines.push(`kerval1 ${moment} Chess ${code} - solved 61`);
  }
  return lines;
}

describe('a lifetime of results', () => {
  const suite = start_suite();

  test('with 40,000 results in its storage the page loads and plays a puzzle to its verdict', async () => {
    const lines = many_results(40000);
    const [context, page] = await suite.open({ viewport: { width: 1280, height: 800 } }, '/',
      { clock: false, held: (opened) => opened.addInitScript((kept) => {
        if (localStorage.getItem('kerval-test-filled')) return;
        for (const line of kept)
          localStorage.setItem('kerval-result ' + line.split(' ')[1] + ' t', line);
        localStorage.setItem('kerval-test-filled', '1');
      }, lines) });
    await page.waitForFunction(() => /^Chess +40000 /m.test(
      document.getElementById('results-figures').textContent));
    await page.goto(suite.origin + '/#' + code);
    await prompt_is(page, 'figure');
    await type(page, solution);
    await prompt_is(page, 'verdict');
    assert.equal(await page.locator('#ended').isHidden(), true, 'the program goes on');
    await page.waitForFunction(() => /^Chess +4000[01] /m.test(
      document.getElementById('results-figures').textContent));
    await context.close();
    suite.expect_only_this_server();
  });

  test('an import of 100,000 results keeps what storage holds, and says so', async () => {
    const [context, page] = await suite.open({ viewport: { width: 1280, height: 800 } }, '/',
                                             { clock: false });
    await page.waitForFunction(() =>
      !document.getElementById('results-figures').textContent.startsWith('Your results'));
    const text = many_results(100000).join('\n') + '\n';
    const started = Date.now();
    await page.locator('#import-file').setInputFiles(
      { name: 'results.txt', mimeType: 'text/plain', buffer: Buffer.from(text) });
    await page.locator('#import-button').click();
    const summary = await wait_for(page, () => page.locator('#import-summary').textContent(),
                                   (now) => now !== '', () => 'no summary');
    console.log(`# 100,000 results imported in ${((Date.now() - started) / 1000).toFixed(1)} s: ${summary}`);
    const kept = await page.evaluate(() =>
      Object.keys(localStorage).filter((key) => key.startsWith('kerval-result ')).length);
    assert.ok(summary === 'Imported 100000 results; 0 were already there; 0 lines refused.' ||
              summary === `Only ${kept} of 100000 new results could be kept.`, summary);
    assert.ok(kept > 40000, `${kept} results kept`);
    // Those storage could not keep count for this visit too.
    await wait_for(page, () => page.locator('#results-figures').textContent(),
                   (figures) => /^Chess +100000 /m.test(figures),
                   (figures) => `the figures are not of 100000 results: ${figures}`);
    await context.close();
  });

  test('two tabs importing the same lines at once keep each line once', async () => {
    const context = await suite.context({ viewport: { width: 1280, height: 800 } });
    const pages = [await suite.page(context, '/', { clock: false }),
                   await suite.page(context, '/', { clock: false })];
    const text = many_results(300).join('\n') + '\n';
    for (const page of pages) {
      await page.waitForFunction(() =>
        !document.getElementById('results-figures').textContent.startsWith('Your results'));
      await page.locator('#import-text').fill(text);
    }
    // Both press Import at one moment, each in its own tab, on the word of a third.
    for (const page of pages) {
      await page.evaluate(() => {
        new BroadcastChannel('kerval-test').onmessage = () =>
          document.getElementById('import-button').click();
      });
    }
    const third = await suite.page(context, '/', { clock: false });
    await third.evaluate(() => new BroadcastChannel('kerval-test').postMessage('now'));
    for (const page of pages)
      await page.locator('#import-summary').filter({ hasText: /./ }).waitFor();
    const journal = await pages[0].evaluate(journal_in_storage);
    assert.equal(journal, text);
    await context.close();
  });
});


// The page's results in headless Chromium: a finished puzzle's line kept across a reload and
// offline, the Share button after a daily verdict, export and import between two fresh
// browsers, storage disabled or full, bad imports refused line by line, past days.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { deadline_ms, journal_in_storage, launch, new_context, serve, wait_for } from './harness.mjs';

const site = process.env.KERVAL_WEB_SITE;
const require = createRequire(path.join(process.env.KERVAL_WEB_NODE_MODULES, 'x.js'));

// A puzzle of the desktop's tests and its solution, as the plain generation of the tests draws
// it from the code's seed: figure, column letter and row digit.
const code = 'C-3MP3PJJSQ';
const solution = ['1', 'g', '4', '2', 'b', '3', '3', 'a', '7', '4', 'e', '1', '5', 'd', '6'];
// Every Chess figure on A1: never right, for the figures must stand on distinct squares.
const all_on_a1 = ['1', 'a', '1', '2', 'a', '1', '3', 'a', '1', '4', 'a', '1', '5', 'a', '1'];
const placeholder = 'Your results appear here once the game has started.';

let browser;
let server;
let origin;

before(async () => {
  browser = await launch();
  server = await serve(path.resolve(site));
  origin = `http://127.0.0.1:${server.address().port}`;
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page of a fresh browser context (its own storage), opened at the address's fragment, once
// the program runs and the panel shows its figures. Errors of the page fail the test.
async function open_page(fragment = '', { init = null, context = null, clock = null } = {}) {
  context ??= await new_context(browser, { viewport: { width: 1200, height: 900 } });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  if (clock) await page.clock.setFixedTime(clock);
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.goto(origin + '/' + fragment);
  await page.waitForFunction((text) => {
    const figures = document.getElementById('results-figures').textContent;
    return figures !== text && figures !== '';
  }, placeholder, { timeout: deadline_ms });
  return page;
}

async function type(page, keys) {
  for (const key of keys) await page.keyboard.press(key);
}

// The journal as the page keeps it in local storage.
function journal(page) {
  return page.evaluate(journal_in_storage);
}

// Waits until the journal matches, with a deadline. The journal keeps its lines in the order of
// their moments (lines of one second in no set order).
function journal_matching(page, pattern) {
  return wait_for(page, () => journal(page), (text) => pattern.test(text),
                  (text) => `the journal never matched ${pattern}: ${JSON.stringify(text)}`);
}

async function figures(page) {
  return page.locator('#results-figures').textContent();
}

// The figures' row of a game, the table's header line and dates aside.
function row(text, game) {
  return text.split('\n').find((line) => line.startsWith(game + ' ')) ?? '';
}

describe('results on the page', () => {
  let kept;  // the page of the first test, with its results

  test('a finished puzzle leaves its line, kept across a reload and with the network off', async () => {
    const page = await open_page('#' + code);
    await page.waitForFunction((c) => document.getElementById('code').textContent === c, code);
    await type(page, solution);
    const text = await journal_matching(page, /^kerval2 \S+Z Chess C-3MP3PJJSQ - solved \d+ [+-]\d\d:\d\d\n$/);
    await page.waitForFunction(() => /^Chess +1 +1 +0 +0 +100%/m.test(
      document.getElementById('results-figures').textContent));
    assert.ok(await page.locator('#share').isHidden(), 'a puzzle that is no daily one has no share');
    await page.keyboard.press('x');  // the verdict's key: the menu again
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                               { timeout: deadline_ms });
    await page.context().setOffline(true);
    try {
      await page.reload();
      assert.equal(await journal(page), text);
      await page.waitForFunction(() => /^Chess +1 +1 /m.test(
        document.getElementById('results-figures').textContent));
    } finally {
      await page.context().setOffline(false);
    }
    assert.deepEqual(page.errors, []);
    kept = page;
  });

  test('a daily puzzle ends with its share line and a Share button', async () => {
    const page = await open_page('#daily', {
      init: () => {
        navigator.share = (data) => {
          window.shared = data.text;
          return Promise.resolve();
        };
      },
      context: kept.context(),
    });
    await page.keyboard.press('1');
    await page.waitForFunction(() => document.getElementById('code').textContent.startsWith('C-'));
    const daily_code = await page.locator('#code').textContent();
    assert.ok(await page.locator('#share').isHidden(), 'the share line came before the verdict');
    await type(page, all_on_a1);
    await page.locator('#share').waitFor({ state: 'visible' });
    const share = await page.locator('#share-text').textContent();
    const now = new Date();
    const today = [now.getFullYear(), now.getMonth() + 1, now.getDate()]
      .map((n) => String(n).padStart(2, '0')).join('-');
    assert.match(share, new RegExp(
      `^kerval daily ${today} Chess: missed after \\d+:\\d\\d, streak 0\\n${daily_code}$`));
    await page.locator('#share-button').click();
    await page.waitForFunction(() => window.shared !== undefined);
    assert.equal(await page.evaluate(() => window.shared), share);
    await journal_matching(page, new RegExp(` Chess ${daily_code} ${today} missed \\d+ [+-]\\d\\d:\\d\\d$`, 'm'));
    assert.deepEqual(page.errors, []);
  });

  test('export, then import on a fresh page, gives the same figures', async () => {
    const page = kept;
    await page.reload();
    await page.waitForFunction((text) =>
      document.getElementById('results-figures').textContent !== text, placeholder);
    await page.locator('#export-button').click();
    const exported = await page.locator('#export-text').inputValue();
    assert.equal(exported, await journal(page));
    assert.equal(exported.split('\n').length, 3, exported);
    const fresh = await open_page();
    assert.equal(await journal(fresh), '');
    await fresh.locator('#import-text').fill(exported);
    await fresh.locator('#import-button').click();
    await fresh.waitForFunction(() => document.getElementById('import-summary').textContent !== '');
    assert.equal(await fresh.locator('#import-summary').textContent(),
                 'Imported 2 results; 0 were already there; 0 lines refused.');
    assert.equal(await figures(fresh), await figures(page));
    // Again: nothing new.
    await fresh.locator('#import-button').click();
    await fresh.waitForFunction(() =>
      document.getElementById('import-summary').textContent.startsWith('Imported 0 results'));
    assert.equal(await journal(fresh), exported);
    await fresh.context().close();
  });

  test('an import of garbage refuses each bad line with its reason, shown as text', async () => {
    const page = await open_page();
    await page.locator('#import-text').fill([
      'garbage',
      '<img src=x onerror="window.pwned = 1">',
      'kerval1 2026-12-25T03:22:58Z Chess C-3MP3PJJSQ - won 61',
      'kerval1 2026-12-25T03:22:58Z Chess C-3MP3PJJSQ - solved 61',
      'kerval7 a line of a newer version',
    ].join('\n'));
    await page.locator('#import-button').click();
    await page.waitForFunction(() => document.getElementById('import-refusals').children.length > 0);
    assert.deepEqual(await page.locator('#import-refusals li').allTextContents(), [
      "line 1: not a result line: it starts with 'garbage', not kerval2",
      "line 2: not a result line: it starts with '<img', not kerval2",
      "line 3: the outcome 'won' is not solved, revealed or missed",
      "line 5: written by another version of kerval ('kerval7')",
    ]);
    assert.equal(await page.locator('#results img').count(), 0);
    assert.equal(await page.evaluate(() => window.pwned), undefined);
    assert.equal(await journal(page),
                 'kerval1 2026-12-25T03:22:58Z Chess C-3MP3PJJSQ - solved 61\n');
    // A binary file is refused as a whole.
    await page.locator('#import-file').setInputFiles({
      name: 'program', mimeType: 'application/octet-stream',
      buffer: Buffer.from([0x7f, 0x45, 0x4c, 0x46, 0x00, 0x01, 0x0a]),
    });
    await page.locator('#import-button').click();
    await page.waitForFunction(() => document.getElementById('import-refusals').textContent
      .startsWith('Nothing imported'));
    assert.equal(await page.locator('#import-refusals').textContent(),
                 'Nothing imported: it is a binary file, not a journal of results');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  // Storage the page cannot use: a notice beside the canvas, and the game plays on.
  for (const [name, init, notice] of [
    ['disabled', () => Object.defineProperty(window, 'localStorage', {
      get() { throw new DOMException('denied', 'SecurityError'); } }), 'no storage'],
    ['full', () => {
      Storage.prototype.setItem = function () {
        throw new DOMException('full', 'QuotaExceededError');
      };
    }, 'storage is full'],
  ]) {
    test(`storage ${name}: a notice, and the game plays on`, async () => {
      const page = await open_page('#' + code, { init });
      await page.waitForFunction((c) => document.getElementById('code').textContent === c, code);
      await type(page, solution);
      await page.locator('#results-notice').waitFor({ state: 'visible' });
      assert.match(await page.locator('#results-notice').textContent(), new RegExp(notice));
      // The visit's result still counts in the panel; the game goes on to the menu and a game.
      await page.waitForFunction(() => /^Chess +1 +1 /m.test(
        document.getElementById('results-figures').textContent));
      await page.keyboard.press('x');
      await page.locator('#code-line').waitFor({ state: 'hidden' });
      await page.keyboard.press('2');
      await page.waitForFunction(() => document.getElementById('code').textContent.startsWith('M-'));
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }

  test('past days: by address and by the date picker; a bad date gets a notice', async () => {
    const page = await open_page('#daily-2026-02-30');
    assert.equal(await page.locator('#address-notice').textContent(),
                 'This address names no puzzle: there is no date 2026-02-30');
    await page.goto(origin + '/#daily-2026-12-20');
    await page.waitForFunction((text) =>
      document.getElementById('results-figures').textContent !== text, placeholder);
    await page.keyboard.press('1');
    await page.waitForFunction(() => document.getElementById('code').textContent.startsWith('C-'));
    await type(page, all_on_a1);
    await journal_matching(page, / Chess C-\S+ 2026-12-20 missed \d+ [+-]\d\d:\d\d$/m);
    assert.match(await page.locator('#share-text').textContent(),
                 /^kerval daily 2026-12-20 Chess: missed after \d+:\d\d, played \d{4}-\d\d-\d\d\n/);
    // The picker stands beside the link to today's puzzles and leads to its day.
    assert.equal(await page.locator('#past-day a').getAttribute('href'), '#daily');
    assert.match(await page.locator('#next-daily').textContent(),
                 /^The next daily puzzles come .+, your time \(midnight\)\.$/);
    await page.locator('#daily-date').fill('2026-12-21');
    await page.locator('#past-day button').click();
    await page.waitForFunction(() => location.hash === '#daily-2026-12-21');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  // One instant, 2027-01-02T10:30:00Z, in four zones: the player's date there, the moment of
  // its next midnight, and the weekday the page names for it.
  const instant = new Date('2027-01-02T10:30:00Z');
  const zones = [
    { zone: 'Pacific/Honolulu', today: '2027-01-02', next: '2027-01-03T10:00:00.000Z', day: 'Sunday' },
    { zone: 'UTC', today: '2027-01-02', next: '2027-01-03T00:00:00.000Z', day: 'Sunday' },
    { zone: 'Asia/Tokyo', today: '2027-01-02', next: '2027-01-02T15:00:00.000Z', day: 'Sunday' },
    { zone: 'Pacific/Kiritimati', today: '2027-01-03', next: '2027-01-03T10:00:00.000Z', day: 'Monday' },
  ];
  for (const z of zones) {
    test(`the daily of the player's own date at ${z.zone}: #Daily, the next midnight, not out yet`,
         async () => {
      const context = await new_context(browser, {
        viewport: { width: 1200, height: 900 }, timezoneId: z.zone, locale: 'en-US',
      });
      // The address's word in any case; the Chess key gives the daily of the date there.
      const page = await open_page('#Daily', { context, clock: instant });
      await page.keyboard.press('1');
      await page.waitForFunction(() => document.getElementById('code').textContent.startsWith('C-'));
      const daily_code = await page.locator('#code').textContent();
      const next = page.locator('#next-daily');
      assert.equal(await next.getAttribute('data-moment'), z.next);
      assert.ok(new Date(z.next) > instant, 'the next daily puzzles come after now');
      assert.match(await next.textContent(), new RegExp(`^The next daily puzzles come ${z.day}, `));
      assert.equal(await page.locator('#daily-date').getAttribute('max'), z.today);
      // The same code by the date's own address; the day after is not out yet there.
      const dated = await open_page('#daily-' + z.today, { context, clock: instant });
      await dated.keyboard.press('1');
      await dated.waitForFunction(() => document.getElementById('code').textContent.startsWith('C-'));
      assert.equal(await dated.locator('#code').textContent(), daily_code);
      const tomorrow = z.today === '2027-01-02' ? '2027-01-03' : '2027-01-04';
      const later = await open_page('#daily-' + tomorrow, { context, clock: instant });
      assert.match(await later.locator('#address-notice').textContent(),
                   new RegExp(`^This address names no puzzle: ${tomorrow} is after today, ${z.today} `));
      assert.deepEqual([...page.errors, ...dated.errors, ...later.errors], []);
      await context.close();
    });
  }

  test('a daily missed and then solved on a replay keeps its streak at 0 and shows the replay',
       async () => {
    const context = await new_context(browser, {
      viewport: { width: 1200, height: 900 }, timezoneId: 'UTC', locale: 'en-US',
    });
    const page = await open_page('', { context, clock: instant });
    // Today's Chess code as the program gives the page's link to it.
    const chess = page.locator('#daily-links a[href^="#C-"]');
    await chess.waitFor({ state: 'attached' });
    const daily_code = (await chess.getAttribute('href')).slice(1);
    const lines = `kerval2 2027-01-02T10:00:00Z Chess ${daily_code} 2027-01-02 missed 70 +00:00\n` +
                  `kerval2 2027-01-02T10:05:00Z Chess ${daily_code} 2027-01-02 solved 40 +00:00\n`;
    await page.locator('#import-text').fill(lines);
    await page.locator('#import-button').click();
    await page.waitForFunction(() => /^Chess +1 +0 +0 +1 +0% +- +- +0 +0$/m.test(
      document.getElementById('results-figures').textContent));
    const text = await figures(page);
    assert.match(text, /^As of 2027-01-02 \(UTC\+00:00\)$/m);
    assert.match(text, /^Replays of daily puzzles, which count only once: Chess 1$/m);
    assert.match(text, /^Chess +- +- +- +- +- +- +missed$/m);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('the panel passes the WCAG 2.1 A and AA checks', async (t) => {
    let AxeBuilder;
    try {
      ({ default: AxeBuilder } = require('@axe-core/playwright'));
    } catch {
      t.skip('axe-core is not installed beside playwright-core');
      return;
    }
    const page = await open_page();
    await page.locator('#export-button').click();
    const results = await new AxeBuilder({ page }).include('#results')
      .withTags(['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']).analyze();
    assert.deepEqual(results.violations.map((v) => `${v.id}: ${v.nodes.length}`), []);
    await page.context().close();
  });
});

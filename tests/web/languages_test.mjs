// The page in every language of its chooser, in headless Chromium: the browser's language
// picks the catalogue, every text the build marked is translated and lang names each one's
// language, also where the catalogue comes before the rest of the page, the chooser's choice
// is kept; at 320, 390 and 1280 px the page never scrolls sideways and no word is cut across
// lines; axe finds nothing. Screenshots of Thai, Japanese and Chinese at 390 px are left in the
// work folder.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launch, new_context, page_in_two_parts, serve } from './harness.mjs';
import { read_catalogue } from '../../web/kerval_language.js';

const site = path.resolve(process.env.KERVAL_WEB_SITE);
const work = process.env.KERVAL_WEB_WORK;
const require = createRequire(path.join(process.env.KERVAL_WEB_NODE_MODULES, 'x.js'));
const widths = [320, 390, 1280];
const pictured = ['th', 'ja', 'zh_CN'];

// The chooser's languages as the build wrote them into the page: catalogue name, language tag
// and the language's name in itself.
const page_source = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
const languages = [...page_source.matchAll(/<option value="(\w+)" lang="([\w-]+)"[^>]*>([^<]+)</g)]
  .map(([, name, tag, own_name]) => ({ name, tag, own_name }));

// The page as a slow link brings it: the rest held from the middle of a text near its end (the
// past day's button) until the test lets it through.
const held = page_in_two_parts(site, (page) =>
  page.indexOf('>', page.indexOf('<button', page.indexOf('<form id="past-day">'))) + 5);

let browser;
let server;
let origin;

before(async () => {
  browser = await launch();
  server = await serve(site, { pages: { '/held.html': held.answer } });
  origin = `http://127.0.0.1:${server.address().port}`;
});

after(async () => {
  held.release();
  await browser?.close();
  server?.close();
});

// A page of a fresh browser whose language is `locale`, once the page is in the language `tag`
// and the program has described its menu; every panel open. Errors of the page fail the test.
// meanwhile(page) runs as soon as the page's address has answered, before that wait.
async function open_page(locale, tag, width, { address = '/', meanwhile = null } = {}) {
  const context = await new_context(browser, { locale, viewport: { width, height: 800 } });
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.goto(origin + address, { waitUntil: meanwhile ? 'commit' : 'load' });
  await meanwhile?.(page);
  try {
    await page.waitForFunction((wanted) => document.documentElement.lang === wanted &&
      document.querySelector('#text-blocks section[data-kind="games"] li') !== null, tag);
  } catch (error) {
    const state = await page.evaluate(() => [document.documentElement.lang,
      document.getElementById('language').value,
      document.querySelectorAll('#text-blocks section').length]).catch(() => 'unreadable');
    throw new Error(`${locale} at ${width} px never showed the menu in ${tag}: lang, choice and ` +
                    `blocks ${JSON.stringify(state)}, errors ${JSON.stringify(page.errors)}`,
                    { cause: error });
  }
  await page.evaluate(() => document.querySelectorAll('details').forEach((d) => { d.open = true; }));
  return page;
}

// Run in the page: what of its layout fails, as words. The page as wide as the window; each word
// (as the language's segmenter finds words) on one line, except the words of Chinese and
// Japanese in running text, which break between any two characters by their own rules (in a
// table's heading or a piece's name they too stay whole).
function layout_faults() {
  const faults = [];
  const { scrollWidth, clientWidth } = document.scrollingElement;
  if (scrollWidth > clientWidth) faults.push(`the page scrolls sideways: ${scrollWidth} > ${clientWidth}`);
  const ideographic = /[\u3040-\u30ff\u3400-\u9fff\uf900-\ufaff\uff00-\uffef]/;
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const parent = node.parentElement;
    if (!parent || parent.closest('script, style, pre') || !parent.checkVisibility()) continue;
    const language = parent.closest('[lang]')?.lang || document.documentElement.lang;
    const words = new Intl.Segmenter(language, { granularity: 'word' }).segment(node.data);
    for (const { segment, index, isWordLike } of words) {
      if (!isWordLike || segment.length < 2) continue;
      if (ideographic.test(segment) && parent.closest('th') === null) continue;
      const range = document.createRange();
      range.setStart(node, index);
      range.setEnd(node, index + segment.length);
      const lines = new Set([...range.getClientRects()].filter((box) => box.width > 0)
        .map((box) => Math.round(box.top)));
      if (lines.size > 1) faults.push(`"${segment}" is cut across lines in <${parent.localName}>`);
    }
  }
  return faults;
}

// The catalogue of the language `name` as the page is served it: its file and messages.
function catalogue(name) {
  const file = new RegExp(`<option value="${name}"[^>]*data-file="([^"]+)"`).exec(page_source)[1];
  const bytes = fs.readFileSync(path.join(site, file));
  const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length);
  return { file, messages: read_catalogue(buffer) };
}

// The messages that the language `name` writes as English does (a game's name, say).
function same_in(name) {
  return [...catalogue(name).messages].filter(([key, text]) => key.split('\u0004').pop() === text)
    .map(([, text]) => text);
}

// Run in the page: the marked texts it shows in English: those translate_page marked lang="en",
// and any it never reached, in the English words of a text of the page as served and unmarked,
// save those the language writes as English does.
function untranslated({ source, same }) {
  const words = (element) => element.innerHTML.replace(/\s+/g, ' ').trim();
  const english = new Set([...new DOMParser().parseFromString(source, 'text/html')
    .querySelectorAll('[data-l10n]')].map(words));
  return [...document.querySelectorAll('[data-l10n]')].filter((element) => element.lang === 'en' ||
    (english.has(words(element)) && !same.includes(words(element))))
    .map((element) => element.textContent.trim().slice(0, 60));
}

function left_english(page, name) {
  return page.evaluate(untranslated, { source: page_source, same: same_in(name) });
}

describe('every language', () => {
  test('the build offers each language of po/LINGUAS, named in itself', () => {
    const linguas = fs.readFileSync(path.join(import.meta.dirname, '../../po/LINGUAS'), 'utf8')
      .split('\n').filter((line) => line && !line.startsWith('#'));
    assert.deepEqual(languages.map((language) => language.name), ['en', ...linguas]);
  });

  for (const { name, tag } of languages) {
    test(`${name}: lang, every text translated, no sideways scroll or cut word, axe clean`, async () => {
      const { AxeBuilder } = require('@axe-core/playwright');
      for (const width of widths) {
        const page = await open_page(tag, tag, width);
        const what = `${name} at ${width} px`;
        if (name !== 'en') {
          assert.deepEqual(await left_english(page, name), [], `${what}: texts left English`);
          assert.notEqual(await page.title(), 'Kerval generator', `${what}: the title`);
        }
        // The fixed screen's rows (and what quotes them) are said in English, the games in the
        // page's language; every list names its language.
        const said = Object.fromEntries(await page.evaluate(() => [...document.querySelectorAll(
          '#text-blocks ul')].map((list) => [list.closest('section').dataset.kind, list.lang])));
        assert.equal(said.screen, 'en', `${what}: the screen's rows`);
        assert.equal(said.games, tag, `${what}: the games`);
        for (const [kind, lang] of Object.entries(said))
          assert.ok(lang === 'en' || lang === tag, `${what}: the ${kind} block says ${lang}`);
        assert.equal(await page.evaluate(() => document.getElementById('language').value), name);
        assert.deepEqual(await page.evaluate(layout_faults), [], what);
        const result = await new AxeBuilder({ page })
          .withTags(['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']).analyze();
        const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
        assert.deepEqual(found, [], `${what}: axe`);
        if (width === 390 && pictured.includes(name)) {
          await page.evaluate(() => document.querySelectorAll('details').forEach((d) => { d.open = false; }));
          fs.writeFileSync(path.join(work, `language-${name}-390.png`), await page.screenshot());
          await page.evaluate(() => { document.getElementById('how-to-play').open = true; });
          await page.locator('#how-to-play').scrollIntoViewIfNeeded();
          fs.writeFileSync(path.join(work, `language-${name}-390-how-to-play.png`),
                           await page.screenshot());
        }
        assert.deepEqual(page.errors, [], `${what}: errors`);
        await page.context().close();
      }
    });
  }
});

describe('a page that comes slowly', () => {
  test('its catalogue read before the page has all come, every text is translated', async () => {
    // The rest held until the catalogue has come and a frame and a task have passed since (the
    // page reads it meanwhile), then let through.
    const { file } = catalogue('ru');
    const catalogue_read = async (page) => {
      await page.waitForFunction((file) => performance.getEntriesByType('resource')
        .some((entry) => entry.name.endsWith('/' + file) && entry.responseEnd > 0), file);
      await page.evaluate(() => new Promise((resolve) =>
        requestAnimationFrame(() => setTimeout(resolve))));
      held.release();
    };
    const page = await open_page('ru', 'ru', 1280, { address: '/held.html', meanwhile: catalogue_read });
    assert.deepEqual(await left_english(page, 'ru'), [], 'texts left English');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});

describe('the chooser', () => {
  test('it offers every language, named in itself, to a screen reader and to the keys', async () => {
    const page = await open_page('en-US', 'en', 1280);
    // As a screen reader finds it: by its role and label, each language an option in its own
    // language's voice, English chosen.
    const chooser = page.getByRole('combobox', { name: 'Language' });
    const options = await chooser.evaluate((select) => [...select.options].map((option) =>
      ({ name: option.value, tag: option.lang, own_name: option.textContent })));
    assert.deepEqual(options, languages);
    assert.equal(await chooser.getByRole('option').count(), languages.length);
    assert.equal(await chooser.inputValue(), 'en');
    // By the keys: Tab from the link before it reaches it, and the arrow down chooses the next
    // language, in which the page starts again.
    await page.waitForFunction(() => document.querySelector('#daily-links a[href^="#C-"]'));
    await page.locator('#daily-links a').last().focus();
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'language');
    await Promise.all([page.waitForEvent('load'), page.keyboard.press('ArrowDown')]);
    await page.waitForFunction((tag) => document.documentElement.lang === tag, languages[1].tag);
    assert.equal(await page.evaluate(() => localStorage.getItem('kerval-language')), languages[1].name);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('a browser in a language without a catalogue reads English; Chinese by its script', async () => {
    const cases = [['ko-KR', 'en'], ['pt-BR', 'en'], ['zh-HK', 'zh-TW'], ['zh-SG', 'zh-CN'],
      ['fr-CA', 'fr']];
    for (const [locale, tag] of cases) {
      const page = await open_page(locale, tag, 390);
      await page.context().close();
    }
  });

  test('a choice is kept, over the browser\'s language, until another is chosen', async () => {
    const page = await open_page('de-DE', 'de', 390);
    await Promise.all([page.waitForEvent('load'), page.selectOption('#language', 'ja')]);
    await page.waitForFunction(() => document.documentElement.lang === 'ja');
    assert.equal(await page.evaluate(() => localStorage.getItem('kerval-language')), 'ja');
    await page.reload();
    await page.waitForFunction(() => document.documentElement.lang === 'ja' &&
      document.querySelector('#text-blocks section[data-kind="games"] li') !== null);
    assert.equal(await page.locator('#how-to-play summary').textContent(), '遊び方');
    await Promise.all([page.waitForEvent('load'), page.selectOption('#language', 'en')]);
    await page.waitForFunction(() => document.getElementById('language').value === 'en');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    assert.equal(await page.locator('#how-to-play summary').textContent(), 'How to play');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});

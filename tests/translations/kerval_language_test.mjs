// The page's language module: msgfmt's catalogues read in either byte order, bad bytes
// refused, the language picked as the browser and the player ask, and messages filled in.
//   node kerval_language_test.mjs   (msgfmt on the PATH)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { catalogue_for, choose_catalogue, read_catalogue, translator } from
  '../../web/kerval_language.js';

const po = `msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\\nPlural-Forms: nplurals=1; plural=0;\\n"

msgctxt "Shogi"
msgid "King"
msgstr "玉将"

msgid "%s of %s"
msgstr "%2$s の %1$s"

msgid "%s line"
msgid_plural "%s lines"
msgstr[0] "%s 行"
`;

function compiled(endianness) {
  const folder = mkdtempSync(join(tmpdir(), 'kerval-language-'));
  try {
    writeFileSync(join(folder, 'ja.po'), po);
    execFileSync('msgfmt', [`--endianness=${endianness}`, '-o', join(folder, 'ja.mo'),
                            join(folder, 'ja.po')]);
    const bytes = readFileSync(join(folder, 'ja.mo'));
    return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length);
  } finally {
    rmSync(folder, { recursive: true });
  }
}

test('a catalogue reads alike in either byte order', () => {
  for (const endianness of ['little', 'big']) {
    const messages = read_catalogue(compiled(endianness));
    assert.equal(messages.get('Shogi\u0004King'), '玉将', endianness);
    assert.equal(messages.get('%s line'), '%s 行', endianness);
    assert.equal(messages.get('King'), undefined, endianness);
  }
});

test('bytes that are no catalogue are refused', () => {
  const good = compiled('little');
  const cut = good.slice(0, good.byteLength - 8);
  const not_utf8 = good.slice(0);
  const bytes = new Uint8Array(not_utf8);
  const at = Buffer.from(bytes).indexOf(Buffer.from('玉将'));
  bytes[at] = 0xff;
  for (const [name, buffer] of [['empty', new ArrayBuffer(0)], ['text', new TextEncoder()
    .encode('msgid "x" msgstr "y" and more than the header').buffer], ['cut short', cut],
  ['not UTF-8', not_utf8]]) {
    assert.equal(read_catalogue(buffer), null, name);
  }
});

test('the catalogue for each language the browser may ask', () => {
  const available = ['th', 'zh_CN', 'zh_TW', 'ja', 'es', 'fr', 'de', 'ru'];
  const cases = [['ja', 'ja'], ['ja-JP', 'ja'], ['th-TH', 'th'], ['fr-CA', 'fr'],
    ['de-AT', 'de'], ['zh', 'zh_CN'], ['zh-CN', 'zh_CN'], ['zh-SG', 'zh_CN'],
    ['zh-Hans-HK', 'zh_CN'], ['zh-TW', 'zh_TW'], ['zh-HK', 'zh_TW'], ['zh-Hant', 'zh_TW'],
    ['zh-hant-cn', 'zh_TW'], ['pt-BR', null], ['ko', null], ['', null]];
  for (const [wanted, expected] of cases) {
    assert.equal(catalogue_for(wanted, available), expected, wanted);
  }
  assert.equal(catalogue_for('zh-TW', ['zh_CN']), null);
});

test('the player\'s choice first, then the browser\'s languages in their order', () => {
  const available = ['fr', 'ja', 'zh_TW'];
  const cases = [[null, ['ja-JP', 'fr'], 'ja'], [null, ['ko', 'fr-FR', 'ja'], 'fr'],
    [null, ['en-GB', 'ja'], null], [null, ['ko'], null], ['fr', ['ja'], 'fr'],
    ['en', ['ja'], null], ['xx', ['zh-HK'], 'zh_TW'], [null, [], null]];
  for (const [remembered, wanted, expected] of cases) {
    assert.equal(choose_catalogue(remembered, wanted, available), expected,
                 `${remembered} ${wanted}`);
  }
});

test('messages take their values in the translation\'s order', () => {
  const tr = translator(read_catalogue(compiled('little')));
  assert.equal(tr('%s of %s', [3, 5]), '5 の 3');
  assert.equal(tr('Not in the catalogue: %s, 100%%', ['x']), 'Not in the catalogue: x, 100%');
  assert.equal(translator(null)('%2$s before %1$s', ['a', 'b']), 'b before a');
});

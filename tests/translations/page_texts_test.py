#!/usr/bin/env python3
"""The page's texts found by web/page_texts.py's rule, marked where they stand, and a
translation that changes a text's markup refused."""
import os
import re
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, 'web', 'page_texts.py')

PAGE = textwrap.dedent('''\
    <!doctype html>
    <html lang="en">
    <head><title>The title</title>
    <meta name="description" content="What the page is"></head>
    <body>
    <button id="go" type="button" aria-label="Go on">Go</button>
    <p>Type <kbd>3</kbd> then
      <kbd>Enter</kbd>: <a href="#x">done</a> &amp; more.</p>
    <td>5</td><td><kbd>Esc</kbd></td>
    <img src="a.png" alt="A picture">
    <pre id="figures">Written by the program</pre>
    <tbody data-l10n-context="Shogi"><th>King</th></tbody>
    </body></html>
    ''')


def run(*arguments):
    return subprocess.run([sys.executable, SCRIPT, *arguments], capture_output=True, text=True)


class PageTexts(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.page = self.write('index.html', PAGE)

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, text):
        path = os.path.join(self.folder.name, name)
        with open(path, 'w', encoding='utf-8') as file:
            file.write(text)
        return path

    def messages(self, page):
        result = run('pot', page)
        self.assertEqual(result.returncode, 0, result.stderr)
        entries = [block for block in result.stdout.split('\n\n') if 'msgctxt' in block]
        return [re.search(r'^msgctxt "(.*)"\nmsgid "(.*)"$', block, re.M).groups()
                for block in entries]

    def test_texts_with_their_markup_attributes_and_contexts(self):
        self.assertEqual(self.messages(self.page), [
            ('page', 'The title'),
            ('page', 'What the page is'),
            ('page', 'Go on'),
            ('page', 'Go'),
            ('page', 'Type <kbd>3</kbd> then <kbd>Enter</kbd>: <a href=\\"#x\\">done</a> '
                     '&amp; more.'),
            ('page', 'A picture'),
            ('Shogi', 'King'),
            ('language', 'English'),
        ])

    def test_words_beside_an_element_the_scripts_hold_are_refused(self):
        for inner in ('Puzzle <output id="code"></output>', 'Share <button>it</button>'):
            with self.subTest(inner=inner):
                page = self.write('bad.html', f'<html><body><span>{inner}</span></body></html>')
                result = run('pot', page)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn('line 1: <span> has words beside', result.stderr)

    def test_marks_stand_on_the_texts_start_tags(self):
        marked = os.path.join(self.folder.name, 'marked.html')
        self.assertEqual(run('mark', self.page, marked).returncode, 0)
        with open(marked, encoding='utf-8') as file:
            text = file.read()
        for expected in ('<title data-l10n>',
                         '<meta name="description" content="What the page is" '
                         'data-l10n-attributes="content">',
                         '<button id="go" type="button" aria-label="Go on" data-l10n '
                         'data-l10n-attributes="aria-label">',
                         '<p data-l10n>Type', '<kbd>3</kbd>', '<td>5</td>',
                         '<img src="a.png" alt="A picture" data-l10n-attributes="alt">',
                         '<pre id="figures">', '<th data-l10n>King'):
            self.assertIn(expected, text)
        # Nothing else changes.
        self.assertEqual(re.sub(r' data-l10n(?:-attributes="[^"]*")?(?=[ >])', '', text), PAGE)

    def test_a_translation_must_keep_the_markup(self):
        message = 'Type <kbd>3</kbd> then <kbd>Enter</kbd>: <a href=\\"#x\\">done</a> &amp; more.'
        cases = [('Tapez <kbd>3</kbd> puis <kbd>Enter</kbd>\u00a0: <a href=\\"#x\\">fini</a>.', 0),
                 ('Tapez <kbd>3</kbd> puis Entrée\u00a0: <a href=\\"#x\\">fini</a>.', 1),
                 ('Tapez <kbd>3</kbd> puis <kbd>Enter</kbd> <a href=\\"#y\\">fini</a>.', 1),
                 ('<img src=x onerror=alert(1)><kbd>3</kbd> <kbd>Enter</kbd> '
                  '<a href=\\"#x\\">x</a>', 1)]
        for translation, status in cases:
            with self.subTest(translation=translation):
                po = self.write('fr.po', f'msgctxt "page"\nmsgid "{message}"\n'
                                         f'msgstr "{translation}"\n')
                self.assertEqual(run('check', self.page, po).returncode, status)


if __name__ == '__main__':
    unittest.main()

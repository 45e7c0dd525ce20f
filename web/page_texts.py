#!/usr/bin/env python3
"""The page's own texts for translation, found in its HTML by one rule.

  page_texts.py pot PAGE            the texts as a gettext template (context "page"), for
                                    po/make_pot.cmake to join to po/kerval.pot
  page_texts.py mark PAGE OUT       the page with data-l10n on each text the page's script
                                    translates (web/kerval_language.js), as the build writes it
  page_texts.py check PAGE PO...    each translation of a text with markup keeps its markup

A text is an element with words of its own, whose inner HTML (the message, its white space
collapsed) holds only phrasing markup without ids (kbd, code, em, strong, a, br), so that
putting the translation in its place leaves every element the scripts hold as it is. The
attributes a reader hears (aria-label, alt, title, placeholder) and the page's title and
description are texts too. An element with words beside an element of its own (a button, an
output with an id) is refused: its words belong in an element of theirs, or they could not be
translated whole.
"""
import html
import html.parser
import re
import sys

CONTEXT = 'page'
# The message whose translation is the language's own name, for the chooser of languages.
LANGUAGE_NAME = ('language', 'English')
# Elements whose words are no text of the page's: the scripts', the styles', what the program
# writes, and the language chooser's names, each written in its own language.
SKIP = {'script', 'style', 'pre', 'textarea', 'select', 'option', 'canvas', 'svg', 'template'}
INLINE = {'kbd', 'code', 'em', 'strong', 'a', 'br', 'abbr', 'b', 'i'}
# Key names and code stay as they are, and are texts only as part of one.
KEYS = {'kbd', 'code'}
ATTRIBUTES = ('aria-label', 'alt', 'title', 'placeholder')
VOID = {'area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'source',
        'track', 'wbr'}


def collapse(text):
    return re.sub(r'\s+', ' ', text).strip()


def has_words(text):
    """Letters of any script: a figure's number alone is no text to translate."""
    return any(c.isalpha() for c in text)


def serialize_text(text):
    """Text as a browser's innerHTML writes it, so that the page finds the same message."""
    return text.replace('&', '&amp;').replace('\u00a0', '&nbsp;').replace('<', '&lt;') \
        .replace('>', '&gt;')


def serialize_attribute(value):
    return value.replace('&', '&amp;').replace('\u00a0', '&nbsp;').replace('"', '&quot;')


class Element:
    def __init__(self, tag, attrs, offset, end, context):
        self.tag, self.attrs, self.offset, self.end = tag, dict(attrs), offset, end
        self.context = self.attrs.get('data-l10n-context', context)
        self.inner = []        # the inner HTML as a browser serializes it
        self.words = False     # words of its own
        self.bad_child = None  # a child that keeps it from being one text


class Reader(html.parser.HTMLParser):
    def __init__(self, source):
        super().__init__(convert_charrefs=True)
        self.source = source
        self.lines = [0]
        for line in source.splitlines(keepends=True):
            self.lines.append(self.lines[-1] + len(line))
        self.stack = []
        # (context, message, where): where is (offset of the start tag's end, attribute)
        self.texts = []
        self.errors = []

    def position(self):
        line, column = self.getpos()
        return self.lines[line - 1] + column

    def skipped(self):
        return any(element.tag in SKIP for element in self.stack)

    def handle_starttag(self, tag, attrs):
        start = self.position()
        raw = self.get_starttag_text()
        end = start + len(raw) - (2 if raw.endswith('/>') else 1)
        element = Element(tag, attrs, start, end,
                          self.stack[-1].context if self.stack else CONTEXT)
        if not self.skipped() and tag not in SKIP:
            for name in ATTRIBUTES:
                value = element.attrs.get(name)
                if value and has_words(value):
                    self.texts.append((element.context, collapse(value), (end, name)))
            if tag == 'meta' and element.attrs.get('name') == 'description':
                self.texts.append((element.context, collapse(element.attrs['content']),
                                   (end, 'content')))
        if self.stack:
            parent = self.stack[-1]
            parent.inner.append(self.serialize_start(tag, attrs))
            if tag not in INLINE or 'id' in element.attrs:
                parent.bad_child = parent.bad_child or tag
        if tag in VOID:
            self.finish(element)
        else:
            self.stack.append(element)

    def serialize_start(self, tag, attrs):
        parts = [tag] + [name if value is None else f'{name}="{serialize_attribute(value)}"'
                         for name, value in attrs]
        return '<' + ' '.join(parts) + '>'

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.stack or self.stack[-1].tag != tag:
            self.errors.append(f'line {self.getpos()[0]}: </{tag}> closes no open <{tag}>')
            return
        element = self.stack.pop()
        self.finish(element)
        if self.stack:
            parent = self.stack[-1]
            parent.inner.extend(element.inner)
            parent.inner.append(f'</{tag}>')

    def finish(self, element):
        if element.tag in SKIP or element.tag in KEYS or self.skipped() or not element.words:
            return
        if any(parent.words and parent.bad_child is None for parent in self.stack):
            return  # part of an enclosing text
        if element.bad_child:
            self.errors.append(f'line {self.line_of(element.offset)}: <{element.tag}> has words '
                               f'beside <{element.bad_child}>: give them an element of their own')
            return
        self.texts.append((element.context, collapse(''.join(element.inner)), (element.end, None)))

    def line_of(self, offset):
        return next(i for i, start in enumerate(self.lines) if start > offset)

    def handle_data(self, data):
        if not self.stack:
            return
        element = self.stack[-1]
        element.inner.append(serialize_text(data))
        if has_words(data):
            element.words = True

    def handle_entityref(self, name):
        self.handle_data(html.unescape(f'&{name};'))

    def handle_charref(self, name):
        self.handle_data(html.unescape(f'&#{name};'))


def read_source(source, name):
    """The page's texts in the order they stand; a page with words the rule cannot take ends
    the run, naming their lines."""
    reader = Reader(source)
    reader.feed(source)
    reader.close()
    if reader.errors:
        sys.exit('page_texts.py: ' + name + ':\n  ' + '\n  '.join(reader.errors))
    return sorted(reader.texts, key=lambda text: text[2][0])


def read_page(path):
    with open(path, encoding='utf-8') as file:
        source = file.read()
    return source, read_source(source, path)


def po_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def write_pot(path):
    _, texts = read_page(path)
    seen = set()
    out = []
    for context, message, _ in texts:
        if (context, message) in seen:
            continue
        seen.add((context, message))
        out.append(f'#: web/index.html\nmsgctxt {po_string(context)}\nmsgid {po_string(message)}\n'
                   'msgstr ""\n')
    out.append('#. TRANSLATORS: the name of this catalogue\'s language in itself ("Deutsch", '
               '"日本語"), as the page\'s chooser of languages shows it.\n'
               f'#: web/page_texts.py\nmsgctxt "{LANGUAGE_NAME[0]}"\nmsgid "{LANGUAGE_NAME[1]}"\n'
               'msgstr ""\n')
    sys.stdout.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n' +
                     '\n'.join(out))


def mark_source(source, name='the page'):
    """The page with data-l10n on each text and data-l10n-attributes naming its attributes."""
    marks = {}
    for _, _, (end, attribute) in read_source(source, name):
        marks.setdefault(end, []).append(attribute)
    pieces, last = [], 0
    for end in sorted(marks):
        attributes = [name for name in marks[end] if name]
        mark_text = ' data-l10n' if None in marks[end] else ''
        if attributes:
            mark_text += f' data-l10n-attributes="{" ".join(attributes)}"'
        pieces.append(source[last:end] + mark_text)
        last = end
    pieces.append(source[last:])
    return ''.join(pieces)


def mark(path, out):
    with open(path, encoding='utf-8') as file:
        source = file.read()
    with open(out, 'w', encoding='utf-8') as file:
        file.write(mark_source(source, path))


def unquote(strings):
    """A PO file's quoted lines as the text they hold."""
    text = ''.join(re.findall(r'"((?:[^"\\]|\\.)*)"', strings))
    return re.sub(r'\\(.)', lambda m: {'n': '\n', 't': '\t'}.get(m.group(1), m.group(1)), text)


def markup(text):
    return sorted(re.findall(r'<[^>]*>', text))


def check(path, catalogues):
    _, texts = read_page(path)
    messages = {message for _, message, _ in texts if '<' in message}
    failures = []
    for catalogue in catalogues:
        with open(catalogue, encoding='utf-8') as file:
            po = file.read()
        for block in po.split('\n\n'):
            strings = dict(re.findall(r'^(msgid|msgstr) ((?:".*"\n?)+)', block, re.M))
            message = unquote(strings.get('msgid', '""'))
            translation = unquote(strings.get('msgstr', '""'))
            if message in messages and translation and markup(translation) != markup(message):
                failures.append(f'{catalogue}: the markup of "{message[:60]}..." differs')
    if failures:
        sys.exit('\n'.join(failures))


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == 'pot':
        write_pot(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == 'mark':
        mark(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 4 and sys.argv[1] == 'check':
        check(sys.argv[2], sys.argv[3:])
    else:
        sys.exit(__doc__)

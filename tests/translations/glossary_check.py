#!/usr/bin/env python3
"""Each catalogue names the pieces as po/glossary.md does: for every game's table there, the
translation of the piece (its message in the game's context) in po/LANG.po is the table's word.
A catalogue that says another word, or lacks the piece, fails; so does a glossary without
its tables.

  glossary_check.py REPOSITORY
"""
import os
import re
import sys

GAMES = ('Chess', 'Makruk', 'Xiangqi', 'Shogi')


def unquote(strings):
    text = ''.join(re.findall(r'"((?:[^"\\]|\\.)*)"', strings))
    return re.sub(r'\\(.)', lambda m: {'n': '\n', 't': '\t'}.get(m.group(1), m.group(1)), text)


def translations(path):
    """(context, message) to translation, for the catalogue's current entries."""
    found = {}
    with open(path, encoding='utf-8') as file:
        for block in file.read().split('\n\n'):
            lines = [line for line in block.split('\n') if not line.startswith('#')]
            fields = dict(re.findall(r'^(msgctxt|msgid|msgstr) ((?:".*"\n?)+)',
                                     '\n'.join(lines) + '\n', re.M))
            if 'msgctxt' in fields and 'msgid' in fields:
                found[(unquote(fields['msgctxt']), unquote(fields['msgid']))] = \
                    unquote(fields.get('msgstr', '""'))
    return found


def piece_tables(path):
    """game to (languages, rows of [English, word per language])."""
    tables, game = {}, None
    with open(path, encoding='utf-8') as file:
        for line in file:
            if line.startswith('## '):
                game = None
            heading = re.match(r'### (\w+)', line)
            if heading:
                game = heading.group(1) if heading.group(1) in GAMES else None
                continue
            if game and line.startswith('|') and not line.startswith('|---'):
                cells = [cell.strip() for cell in line.strip().strip('|').split('|')]
                if cells[0] == '#':
                    tables[game] = (cells[2:], [])
                elif game in tables:
                    tables[game][1].append(cells[1:])
    return tables


def main(root):
    tables = piece_tables(os.path.join(root, 'po', 'glossary.md'))
    failures = [f'po/glossary.md has no table of the {game} pieces'
                for game in GAMES if game not in tables]
    catalogues = {}
    for game, (languages, rows) in tables.items():
        for row in rows:
            english, words = row[0], row[1:]
            for language, word in zip(languages, words):
                path = os.path.join(root, 'po', language + '.po')
                if language not in catalogues:
                    catalogues[language] = translations(path) if os.path.exists(path) else {}
                said = catalogues[language].get((game, english))
                if said is None:
                    failures.append(f'po/{language}.po has no {game} {english}')
                elif said != word:
                    failures.append(f'po/{language}.po calls the {game} {english} "{said}", '
                                    f'the glossary "{word}"')
    if failures:
        print('\n'.join(failures))
        return 1
    print(f'the pieces of {len(tables)} games are named as the glossary has them in '
          f'{len(catalogues)} catalogues')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))

#!/usr/bin/env python3
"""Writes the page with the named stylesheets and scripts written into it, so that the menu's
first picture waits for no fetch.

  inline_page.py PAGE OUTPUT FILE...

Each FILE (a path) replaces the <link rel="stylesheet" href="NAME"> or <script src="NAME">
</script> of its base name in PAGE; each must be there once.
"""
import os
import sys


def main():
    if len(sys.argv) < 3:
        sys.exit('usage: inline_page.py PAGE OUTPUT FILE...')
    page_name, output, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(page_name, encoding='utf-8') as file:
        page = file.read()
    for name in files:
        base = os.path.basename(name)
        with open(name, encoding='utf-8') as file:
            text = file.read()
        if base.endswith('.css'):
            tag, end = f'<link rel="stylesheet" href="{base}">', '</style'
            body = f'<style>\n{text}</style>'
        else:
            tag, end = f'<script src="{base}"></script>', '</script'
            body = f'<script>\n{text}</script>'
        if page.count(tag) != 1:
            sys.exit(f'{page_name}: {tag} is not there once')
        if end in text.lower():
            sys.exit(f'{name}: holds {end}, which would end it early in the page')
        page = page.replace(tag, body)
    with open(output, 'w', encoding='utf-8') as file:
        file.write(page)


main()

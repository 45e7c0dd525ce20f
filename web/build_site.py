#!/usr/bin/env python3
"""Writes the site to serve from the program's files and the page's sources.

  build_site.py SOURCES PROGRAM_DIR MENU_JS SITE [CATALOGUES LANGUAGE...]

Every module the page loads is written whole, with the pure modules it imports written into it
(a pure module imports nothing and only declares what it exports). The program's files and the
modules get names that change with their content (NAME.HASH.js), so a host may let browsers keep
them for good; the page itself, the service worker and the manifest keep their names. The entry
module (as a classic script in its own scope) and the stylesheets are written into the page,
whose content policy then names their hashes. Beside each text file stand its gzip and brotli forms, for a host that serves them. The page's
texts are marked for translation (page_texts.py), each language's catalogue (CATALOGUES/
LANGUAGE/LC_MESSAGES/kerval.mo, as msgfmt compiled it for the program) is a file of the site,
and the page's chooser of languages offers each, named in its own language (written into the
chooser's template, which the page puts into the chooser); without them the page is English
only.
"""
import base64
import gettext
import gzip
import hashlib
import html
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_texts  # noqa: E402  (beside this script)

IMPORT = re.compile(r"^import \{([^}]*)\}\s*from '\./([\w]+\.js)';\n", re.M)
DYNAMIC = re.compile(r"import\('\./([\w]+\.js)'\)")
# The page's modules beside the entry, loaded by it once the menu shows.
MODULES = ['kerval_text_view.js', 'kerval_results.js', 'kerval_touch.js', 'kerval_offline.js']
STYLES = ['kerval.css', 'kerval_results.css']
COMPRESSED = ('.html', '.js', '.wasm', '.css', '.webmanifest', '.json')


def fail(message):
    sys.exit('build_site.py: ' + message)


def read(path):
    with open(path, encoding='utf-8') as file:
        return file.read()


def bundle(name, find, seen=None):
    """The module's text with the pure modules it imports written in, each once."""
    seen = set() if seen is None else seen
    text = read(find(name))

    def inline(match):
        wanted = {part.strip() for part in match.group(1).split(',') if part.strip()}
        dependency = match.group(2)
        if dependency in seen:
            return ''
        seen.add(dependency)
        body = read(find(dependency))
        if IMPORT.search(body) or DYNAMIC.search(body):
            fail(f'{dependency} imports a module: a pure module imports nothing')
        exported = set(re.findall(r'^export (?:async )?(?:function|const|let) (\w+)', body, re.M))
        if not wanted <= exported:
            fail(f'{name} imports {sorted(wanted - exported)}, which {dependency} does not export')
        body = re.sub(r'^export ', '', body, flags=re.M)
        if re.search(r'^\s*export\b', body, re.M):
            fail(f'{dependency}: an export of a form this build does not write in')
        return body
    return IMPORT.sub(inline, text)


def hashed_name(name, content):
    stem, extension = os.path.splitext(name)
    return f'{stem}.{hashlib.sha256(content).hexdigest()[:10]}{extension}'


def source_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def write(site, name, content):
    path = os.path.join(site, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as file:
        file.write(content)
    if name.endswith(COMPRESSED):
        with open(path + '.gz', 'wb') as file:
            file.write(gzip.compress(content, compresslevel=9, mtime=0))
        subprocess.run(['brotli', '--force', '--best', '--output=' + path + '.br', path],
                       check=True)


def language_choices(catalogues, languages, files):
    """The chooser's options, one a language: its catalogue a file of the site, the option named
    by the catalogue in its own language."""
    options = []
    for language in languages:
        with open(os.path.join(catalogues, language, 'LC_MESSAGES', 'kerval.mo'), 'rb') as file:
            content = file.read()
        name = hashed_name(f'kerval.{language}.mo', content)
        files[name] = content
        with open(os.path.join(catalogues, language, 'LC_MESSAGES', 'kerval.mo'), 'rb') as file:
            own_name = gettext.GNUTranslations(file).pgettext(*page_texts.LANGUAGE_NAME)
        if own_name == page_texts.LANGUAGE_NAME[1]:
            fail(f'the {language} catalogue does not name its language')
        tag = language.replace('_', '-')
        options.append(f'<option value="{language}" lang="{tag}" data-file="{name}">'
                       f'{html.escape(own_name)}</option>')
    return ''.join(options)


def main():
    if len(sys.argv) < 5:
        sys.exit('usage: build_site.py SOURCES PROGRAM_DIR MENU_JS SITE [CATALOGUES LANGUAGE...]')
    sources, program_dir, menu, site = sys.argv[1:5]
    catalogues = sys.argv[5] if len(sys.argv) > 5 else None
    languages = sys.argv[6:]
    if shutil.which('brotli') is None:
        fail('brotli is not installed (Debian package brotli)')

    def find(name):
        return menu if name == os.path.basename(menu) else os.path.join(sources, name)

    names = {}  # file as the sources name it -> its name in the site
    files = {}  # name in the site -> content
    for name in ['kerval.wasm', 'kerval.js']:
        with open(os.path.join(program_dir, name), 'rb') as file:
            content = file.read()
        names[name] = hashed_name(name, content)
        files[names[name]] = content
    for name in MODULES:
        content = bundle(name, find).encode()
        names[name] = hashed_name(name, content)
        files[names[name]] = content

    def rename(text):
        for old, new in names.items():
            text = text.replace(f"'./{old}'", f"'./{new}'").replace(f'href="{old}"', f'href="{new}"')
        return text

    entry = rename(bundle('kerval_page.js', find))
    page = rename(page_texts.mark_source(read(os.path.join(sources, 'index.html')), 'index.html'))
    choices = '<template id="language-choices"></template>'
    if page.count(choices) != 1:
        fail(f'index.html: {choices} is not there once')
    page = page.replace(choices, choices.replace('</template>', '') +
                        language_choices(catalogues, languages, files) + '</template>')
    script_tag = '<script type="module" src="kerval_page.js"></script>'
    if page.count(script_tag) != 1:
        fail(f'index.html: {script_tag} is not there once')
    inline_sources = {'script': [], 'style': []}
    for style in STYLES:
        tag = f'<link rel="stylesheet" href="{style}">'
        if page.count(tag) != 1:
            fail(f'index.html: {tag} is not there once')
        text = '\n' + read(os.path.join(sources, style))
        if '</style' in text.lower():
            fail(f'{style} holds </style, which would end it early in the page')
        page = page.replace(tag, f'<style>{text}</style>')
        inline_sources['style'].append(text)
    if '</script' in entry.lower():
        fail('the entry holds </script, which would end it early in the page')
    # The entry runs as a classic script in its place in the page, its own scope in a function:
    # a module would wait until the whole page is read, and the menu's first picture came
    # over twice as late (bench/first_paint.sh). Its imports are written in, and what it loads
    # later it loads as modules.
    if re.search(r'^(import|export)\b', entry, re.M):
        fail('the entry keeps an import or export of its own')
    entry = "\n(() => {\n'use strict';\n" + entry + '})();\n'
    page = page.replace(script_tag, f'<script>{entry}</script>')
    inline_sources['script'].append(entry)
    policy = content_security_policy(inline_sources)
    if page.count('@CONTENT_SECURITY_POLICY@') != 1:
        fail('index.html: the content policy\'s place is not there once')
    page = page.replace('@CONTENT_SECURITY_POLICY@', policy)
    files['index.html'] = page.encode()
    files['kerval.webmanifest'] = open(os.path.join(sources, 'kerval.webmanifest'), 'rb').read()
    files['content_security_policy.txt'] = (policy + '\n').encode()

    # The offline worker keeps what the first screen needs; the rest as it is fetched.
    precached = (['./', 'kerval.webmanifest', 'icons/192x192.png'] +
                 [names[name] for name in ['kerval.js', 'kerval.wasm'] + MODULES])
    def content(name):
        name = 'index.html' if name == './' else name
        if name in files:
            return files[name]
        with open(os.path.join(site, name), 'rb') as file:
            return file.read()
    site_hash = hashlib.sha256(b''.join(
        name.encode() + b'\0' + hashlib.sha256(content(name)).digest()
        for name in precached)).hexdigest()[:16]
    worker = read(os.path.join(sources, 'service_worker.js.in'))
    worker = worker.replace('@KERVAL_SITE_HASH@', site_hash).replace(
        '@KERVAL_SITE_FILES@', ''.join(f"  '{name}',\n" for name in precached))
    files['service_worker.js'] = worker.encode()

    # A new build leaves no file of an old one behind (the folders of pictures stay).
    written = {name for written in files for name in (written, written + '.gz', written + '.br')}
    for old in os.listdir(site) if os.path.isdir(site) else []:
        path = os.path.join(site, old)
        if os.path.isfile(path) and old not in written:
            os.remove(path)
    for name, content in files.items():
        write(site, name, content)


def content_security_policy(inline_sources):
    """Only this site's files, the page's own inline script and styles by hash, and the
    program's compilation."""
    scripts = ' '.join(source_hash(text) for text in inline_sources['script'])
    styles = ' '.join(source_hash(text) for text in inline_sources['style'])
    return ("default-src 'none'; "
            f"script-src 'self' {scripts} 'wasm-unsafe-eval'; "
            f"style-src 'self' {styles}; "
            "img-src 'self'; connect-src 'self'; manifest-src 'self'; worker-src 'self'; "
            "base-uri 'none'; form-action 'none'; object-src 'none'")


main()

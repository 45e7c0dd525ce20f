#!/usr/bin/env python3
"""Writes the site to serve from the program's files and the page's sources.

  build_site.py SOURCES PROGRAM_DIR MENU_JS SITE [CATALOGUES LANGUAGE...]

The page is one answer: its entry (a classic script in its own scope) and stylesheets in the
page where they stand, then the program, its runtime and the page's parts it drives
as a second script after all the first screen shows, with the program's bytes in a data block
before it, and the Results panel's script after the panel. Every module is written
whole into the script that imports it: a pure module (one that imports nothing and only
declares what it exports) in the importer's own scope, any other in a scope of its own. The
page's content policy names both scripts by their hashes. The page, the service worker and the
manifest keep their names; the languages' catalogues get names that change with their content
(NAME.HASH.mo), so a host may let browsers keep them for good. Beside each text file stand its
gzip and brotli forms, for a host that serves them. The page's texts are marked for translation
(page_texts.py), each language's catalogue (CATALOGUES/LANGUAGE/LC_MESSAGES/kerval.mo, as msgfmt
compiled it for the program) is a file of the site, and the page's chooser of languages offers
each, named in its own language (written into the chooser's template, which the page puts into
the chooser); without them the page is English only.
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
from byte_text import ranked_text_of_bytes  # noqa: E402

IMPORT = re.compile(r"^import \{([^}]*)\}\s*from '\./([\w]+\.js)';\n", re.M)
DYNAMIC = re.compile(r"import\('\./([\w]+\.js)'\)")
STYLES = ['kerval.css', 'kerval_results.css']
COMPRESSED = ('.html', '.js', '.css', '.webmanifest', '.json')
# The program's bytes in the page: a data block, which the page does not run.
WASM_TYPE = 'text/x-kerval-wasm'


def fail(message):
    sys.exit('build_site.py: ' + message)


def read(path):
    with open(path, encoding='utf-8') as file:
        return file.read()


def exported_names(name, body):
    names = set(re.findall(r'^export (?:async )?(?:function|const|let) (\w+)', body, re.M))
    body = re.sub(r'^export ', '', body, flags=re.M)
    if re.search(r'^\s*export\b', body, re.M):
        fail(f'{name}: an export of a form this build does not write in')
    return names, body


def bundle(name, source, seen=None):
    """The module's text with the modules it imports written in, each once: a pure module's
    declarations in this module's scope, any other module in a scope of its own that gives this
    one the names it imports."""
    seen = set() if seen is None else seen
    text = source(name)
    if DYNAMIC.search(text):
        fail(f'{name} imports a module as it runs: this build writes every module in')

    def inline(match):
        wanted = {part.strip() for part in match.group(1).split(',') if part.strip()}
        dependency = match.group(2)
        pure = not IMPORT.search(source(dependency))
        if dependency in seen:
            if pure:
                return ''
            fail(f'{dependency} is imported twice: a module with imports is written in once')
        seen.add(dependency)
        exported, body = exported_names(dependency, source(dependency) if pure
                                        else bundle(dependency, source))
        if not wanted <= exported:
            fail(f'{name} imports {sorted(wanted - exported)}, which {dependency} does not export')
        if pure:
            return body
        names = ', '.join(sorted(wanted))
        return f'const {{ {names} }} = (() => {{\n{body}\nreturn {{ {names} }};\n}})();\n'
    return IMPORT.sub(inline, text)


# Where Debian keeps the JavaScript modules its terser needs, which a node of another origin
# does not look in by itself.
DEBIAN_NODE_MODULES = '/usr/share/nodejs'


def minified(text, what):
    """The script as terser writes it: the same program in fewer bytes, its comments gone."""
    env = dict(os.environ)
    env['NODE_PATH'] = os.pathsep.join(filter(None, [DEBIAN_NODE_MODULES, env.get('NODE_PATH')]))
    run = subprocess.run(['terser', '--compress', '--mangle', '--ecma', '2020'], input=text,
                         capture_output=True, text=True, env=env, check=False)
    if run.returncode != 0 or not run.stdout.strip():
        fail(f'terser could not write {what} smaller: {run.stderr.strip()}')
    return run.stdout


def script(text, what):
    """A script for the page in a scope of its own, minified: checked to keep no import or
    export of its own, and to hold no end of script."""
    if re.search(r'^(import|export)\b', text, re.M):
        fail(f'{what} keeps an import or export of its own')
    text = minified("(() => {\n'use strict';\n" + text + '})();\n', what)
    if '</script' in text.lower():
        fail(f'{what} holds </script, which would end it early in the page')
    return text


# The runtime Emscripten writes for a modular program: its function, and the lines that would
# hand it to other module systems, which the page has none of.
RUNTIME_START = 'var create_kerval = '
RUNTIME_END = re.compile(r"\nif \(typeof exports === 'object' && typeof module === 'object'\)\n.*\Z", re.S)


def runtime_module(path):
    """The program's runtime as the text of a pure module that exports create_kerval."""
    text = read(path)
    if text.count('\n' + RUNTIME_START) != 1 or not RUNTIME_END.search(text):
        fail(f'{path}: not the runtime of a modular program named create_kerval')
    return RUNTIME_END.sub('\n', text.replace('\n' + RUNTIME_START, '\nexport const create_kerval = '))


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
    for tool in ['brotli', 'terser']:
        if shutil.which(tool) is None:
            fail(f'{tool} is not installed (Debian package {tool})')

    runtime = runtime_module(os.path.join(program_dir, 'kerval.js'))

    def source(name):
        if name == 'kerval.js':
            return runtime
        return read(menu if name == os.path.basename(menu) else os.path.join(sources, name))

    files = {}  # name in the site -> content
    page = page_texts.mark_source(read(os.path.join(sources, 'index.html')), 'index.html')
    choices = '<template id="language-choices"></template>'
    if page.count(choices) != 1:
        fail(f'index.html: {choices} is not there once')
    page = page.replace(choices, choices.replace('</template>', '') +
                        language_choices(catalogues, languages, files) + '</template>')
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

    def put_script(name, before=''):
        nonlocal page
        tag = f'<script type="module" src="{name}"></script>'
        if page.count(tag) != 1:
            fail(f'index.html: {tag} is not there once')
        text = script(bundle(name, source), name)
        page = page.replace(tag, f'{before}<script>{text}</script>')
        inline_sources['script'].append(text)
    # The entry runs as a classic script in its place in the page: a module would wait until the
    # whole page is read, and the menu's first picture came over twice as late
    # (bench/first_paint.sh).
    put_script('kerval_page.js')
    with open(os.path.join(program_dir, 'kerval.wasm'), 'rb') as file:
        wasm = file.read()
    wasm_text = ranked_text_of_bytes(wasm)
    if '</script' in wasm_text.lower():
        fail("the program's bytes hold </script as text, which would end them early in the page")
    put_script('kerval_program.js', f'<script type="{WASM_TYPE}" id="kerval-wasm">'
                                    f'{wasm_text}</script>\n')
    put_script('kerval_results_panel.js')
    policy = content_security_policy(inline_sources)
    if page.count('@CONTENT_SECURITY_POLICY@') != 1:
        fail('index.html: the content policy\'s place is not there once')
    page = page.replace('@CONTENT_SECURITY_POLICY@', policy)
    files['index.html'] = page.encode()
    files['kerval.webmanifest'] = open(os.path.join(sources, 'kerval.webmanifest'), 'rb').read()
    files['content_security_policy.txt'] = (policy + '\n').encode()

    # The offline worker keeps what the first screen needs; the rest as it is fetched.
    precached = ['./', 'kerval.webmanifest', 'icons/192x192.png']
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

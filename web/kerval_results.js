'use strict';
// The player's results on the page: the journal's lines in local storage, the Results panel
// (figures computed by the program itself), export and import, the Share button after a daily
// puzzle, past days' puzzles and when the next daily puzzles come. Text from outside (imported
// lines, the journal, the address) is only ever shown as text.

var kerval_results = (function () {
  // Each line is kept under a key of its own, so that an append never rewrites what is there
  // and two tabs appending at once both keep their lines. The keys sort in the journal's order.
  const key_prefix = 'kerval-result ';
  const section = document.getElementById('results');
  const notice = document.getElementById('results-notice');
  const share_box = document.getElementById('share');
  const share_text = document.getElementById('share-text');
  const share_state = document.getElementById('share-state');
  const figures = document.getElementById('results-figures');
  const next_daily = document.getElementById('next-daily');
  const export_box = document.getElementById('export');
  const export_text = document.getElementById('export-text');
  const export_state = document.getElementById('export-state');
  const import_text = document.getElementById('import-text');
  const import_file = document.getElementById('import-file');
  const import_summary = document.getElementById('import-summary');
  const import_refusals = document.getElementById('import-refusals');
  const past_day = document.getElementById('past-day');
  const daily_date = document.getElementById('daily-date');

  let serial = 0;        // tells apart keys made in the same millisecond
  let bytes = null;      // the journal as UTF-8, between the program's two calls that read it
  let program_ready = false;
  const kept_here = [];  // this visit's lines that storage could not keep

  function show_notice(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  // The page's local storage, or null (storage disabled, or refused to this page).
  function storage() {
    try {
      const store = window.localStorage;
      store.length;  // some browsers refuse only on use
      return store;
    } catch {
      show_notice('Your results cannot be kept: this browser gives the page no storage. ' +
                  'The game plays on.');
      return null;
    }
  }

  function journal_lines() {
    const store = storage();
    const keys = [];
    if (store) {
      for (let i = 0; i < store.length; ++i) {
        const key = store.key(i);
        if (key !== null && key.startsWith(key_prefix)) keys.push(key);
      }
    }
    keys.sort();
    return keys.map((key) => store.getItem(key) ?? '').concat(kept_here);
  }

  function journal_text() {
    const lines = journal_lines();
    return lines.length ? lines.join('\n') + '\n' : '';
  }

  function append(line) {
    const store = storage();
    let kept = false;
    if (store) {
      const key = key_prefix + String(Date.now()).padStart(15, '0') + ' ' +
        String(serial++).padStart(6, '0') + ' ' + Math.random().toString(36).slice(2, 10);
      try {
        store.setItem(key, line);
        kept = true;
      } catch {
        show_notice("Your results cannot be kept: the page's storage is full. The game plays on.");
      }
    }
    if (!kept) kept_here.push(line);
    queueMicrotask(refresh);
    return kept;
  }

  function read_bytes() {
    if (bytes === null) bytes = new TextEncoder().encode(journal_text());
    return bytes;
  }

  function read_done() {
    bytes = null;
  }

  function warn(text) {
    show_notice('Results: ' + text);
  }

  function share(text) {
    share_text.textContent = text.replace(/\n$/, '');
    share_state.textContent = '';
    share_box.hidden = false;
  }

  async function share_now() {
    const text = share_text.textContent;
    try {
      if (navigator.share) {
        await navigator.share({ text });
        share_state.textContent = 'shared';
      } else {
        await navigator.clipboard.writeText(text);
        share_state.textContent = 'copied';
      }
    } catch {
      share_state.textContent = 'select the text above to copy it';
    }
  }

  // Calls the program with a string argument placed in its memory; the answer as text.
  function ask_program(name, ...texts) {
    const pointers = texts.map((text) => {
      const size = Module.lengthBytesUTF8(text) + 1;
      const pointer = Module._malloc(size);
      Module.stringToUTF8(text, pointer, size);
      return [pointer, size - 1];
    });
    try {
      const last = pointers[pointers.length - 1];
      const args = pointers.map(([pointer]) => pointer);
      if (name === '_kerval_results_import') args.push(last[1]);
      return Module.UTF8ToString(Module[name](...args));
    } finally {
      pointers.forEach(([pointer]) => Module._free(pointer));
    }
  }

  function refresh() {
    if (!program_ready) return;
    figures.textContent = ask_program('_kerval_results_statistics', journal_text());
  }

  // Today is the player's own date in the browser's zone, as the program takes it: the next
  // daily puzzles come at its next midnight, told again when that has come.
  let next_daily_timer = 0;
  function tell_next_daily() {
    const now = new Date();
    const next = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
    next_daily.textContent = 'The next daily puzzles come ' + next.toLocaleString(undefined, {
      weekday: 'long', day: 'numeric', month: 'long', hour: '2-digit', minute: '2-digit',
    }) + ', your time (midnight).';
    next_daily.dataset.moment = next.toISOString();
    const two = (n) => String(n).padStart(2, '0');
    daily_date.max = `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
    clearTimeout(next_daily_timer);
    next_daily_timer = setTimeout(tell_next_daily, next - now + 1000);
  }

  function show_export() {
    const text = journal_text();
    export_text.value = text;
    const link = document.getElementById('export-download');
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    export_state.textContent = '';
    export_box.hidden = false;
  }

  async function copy_export() {
    try {
      await navigator.clipboard.writeText(export_text.value);
      export_state.textContent = 'copied';
    } catch {
      export_text.select();
      export_state.textContent = 'selected: copy it with your browser';
    }
  }

  function import_from(text) {
    import_refusals.replaceChildren();
    const answer = ask_program('_kerval_results_import', journal_text(), text).split('\n');
    let kept = 0;
    let wanted = 0;
    for (const line of answer) {
      const space = line.indexOf(' ');
      const kind = line.slice(0, space);
      const rest = line.slice(space + 1);
      if (kind === 'new') {
        ++wanted;
        if (append(rest)) ++kept;
      } else if (kind === 'refused' || kind === 'whole') {
        const item = document.createElement('li');
        item.textContent = kind === 'whole' ? 'Nothing imported: ' + rest : rest;
        import_refusals.append(item);
      } else if (kind === 'summary') {
        import_summary.textContent = kept === wanted ? rest[0].toUpperCase() + rest.slice(1) + '.'
          : `Only ${kept} of ${wanted} new results could be kept.`;
      }
    }
    refresh();
  }

  async function import_now() {
    const file = import_file.files[0];
    const text = file ? await file.text() : import_text.value;
    import_from(text);
    import_file.value = '';
  }

  // Keys typed into the panel's fields are the field's, not the game's.
  section.addEventListener('keydown', (event) => {
    if (event.target instanceof HTMLInputElement || event.target instanceof HTMLTextAreaElement)
      event.stopPropagation();
  });
  document.getElementById('share-button').addEventListener('click', share_now);
  document.getElementById('export-button').addEventListener('click', show_export);
  document.getElementById('export-copy').addEventListener('click', copy_export);
  document.getElementById('import-button').addEventListener('click', import_now);
  past_day.addEventListener('submit', (event) => {
    event.preventDefault();
    if (daily_date.value) location.hash = 'daily-' + daily_date.value;
  });
  document.addEventListener('visibilitychange', tell_next_daily);
  tell_next_daily();
  storage();

  // Once the program runs, the panel shows its figures.
  const started = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => {
    started?.();
    program_ready = true;
    refresh();
  };

  return { append, read_bytes, read_done, warn, share, journal_text, import_from };
})();

// The Results panel of the page, over the player's journal (kerval_journal.js): the figures
// (computed by the program itself), export and import, the Share button after a daily puzzle,
// past days' puzzles and when the next daily puzzles come. Text from outside (imported
// lines, the journal, the address) is only ever shown as text.
import {
  figure_lines, import_sentence, local_date, next_daily_text, next_midnight, read_import_answer,
} from './kerval_results_format.js';

// The largest text an import reads, as the desktop's --import-results: a lifetime of results
// is far less, and more would only take the page's memory.
export const import_byte_cap = 64 * 1024 * 1024;

// tr gives the page's words in the player's language (kerval_language.js's translator); the
// journal is the one the program keeps (open_journal).
export function start_results(tr, journal) {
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

  let program = null;    // the running program, once it runs
  let refresh_due = false;

  function show_notice(text) {
    notice.textContent = text;
    notice.hidden = false;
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
        share_state.textContent = tr('shared');
      } else {
        await navigator.clipboard.writeText(text);
        share_state.textContent = tr('copied');
      }
    } catch {
      share_state.textContent = tr('select the text above to copy it');
    }
  }

  // Calls the program's function with texts placed in its memory, each as a pointer and its
  // length in bytes; the answer as text.
  function ask_program(name, ...texts) {
    const placed = texts.map((text) => {
      const size = program.lengthBytesUTF8(text) + 1;
      const pointer = program._malloc(size);
      if (pointer === 0) throw new RangeError('out of memory');
      program.stringToUTF8(text, pointer, size);
      return [pointer, size - 1];
    });
    try {
      return program.UTF8ToString(program[name](...placed.flat()));
    } finally {
      placed.forEach(([pointer]) => program._free(pointer));
    }
  }

  // The figures once for whatever was appended meanwhile, not once a line.
  function schedule_refresh() {
    if (refresh_due) return;
    refresh_due = true;
    queueMicrotask(() => {
      refresh_due = false;
      refresh();
    });
  }

  // The tables' rows as rows of cells, so that where the table is wider than the panel each
  // game stands as a block of its cells, each cell headed by its column's heading.
  function show_figures(answer) {
    const lines = figure_lines(answer);
    figures.replaceChildren(...lines.flatMap((line, i) => {
      const end = i + 1 < lines.length ? '\n' : '';
      if (!line.cells) return [line.text + end];
      const row = document.createElement('span');
      row.className = line.heading_row ? 'figure-row figure-headings' : 'figure-row';
      row.append(...line.cells.map((cell) => {
        const element = document.createElement('span');
        element.dataset.heading = cell.heading;
        element.textContent = cell.text;
        return element;
      }), end);
      return [row];
    }));
    fit_figures();
  }

  // Stacked only where the table as the program aligns it would not fit.
  function fit_figures() {
    figures.classList.remove('stacked');
    figures.classList.toggle('stacked', figures.scrollWidth > figures.clientWidth);
  }
  let figures_width = 0;
  new ResizeObserver(() => {
    if (figures.clientWidth === figures_width) return;
    figures_width = figures.clientWidth;
    fit_figures();
  }).observe(figures);

  function refresh() {
    if (!program) return;
    try {
      show_figures(ask_program('_kerval_results_statistics', journal.journal_text()));
    } catch {
      figures.textContent = tr('Your results are kept, but this browser gave too little memory ' +
                               'to work out their figures.');
    }
  }

  // Today is the player's own date in the browser's zone, as the program takes it: the next
  // daily puzzles come at its next midnight, told again when that has come.
  let next_daily_timer = 0;
  function tell_next_daily() {
    const now = new Date();
    const next = next_midnight(now);
    next_daily.textContent = next_daily_text(next, undefined, tr);
    next_daily.dataset.moment = next.toISOString();
    daily_date.max = local_date(now);
    clearTimeout(next_daily_timer);
    next_daily_timer = setTimeout(tell_next_daily, next - now + 1000);
  }

  function show_export() {
    const text = journal.journal_text();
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
      export_state.textContent = tr('copied');
    } catch {
      export_text.select();
      export_state.textContent = tr('selected: copy it with your browser');
    }
  }

  // An import refused as a whole: nothing is appended.
  function refuse_import(why) {
    import_refusals.replaceChildren();
    const item = document.createElement('li');
    item.textContent = tr('Nothing imported: %s', [why]);
    import_refusals.append(item);
    import_summary.textContent = '';
  }

  const too_large = tr('the text is larger than %s MB, more than a journal holds',
                       [import_byte_cap / 1024 / 1024]);

  function import_from(text) {
    import_refusals.replaceChildren();
    const refuse = refuse_import;
    if (text.length > import_byte_cap) {
      refuse(too_large);
      return;
    }
    let plan;
    try {
      plan = read_import_answer(ask_program('_kerval_results_import', journal.journal_text(), text));
    } catch {
      refuse(tr('this browser gave too little memory to read it; your results are as they were'));
      return;
    }
    if (plan.whole !== null) {
      refuse(plan.whole);
      return;
    }
    let kept = 0;
    for (const line of plan.new_lines) if (journal.append(line)) ++kept;
    for (const why of plan.refusals) {
      const item = document.createElement('li');
      item.textContent = why;
      import_refusals.append(item);
    }
    import_summary.textContent = import_sentence(plan.summary, kept, plan.new_lines.length, tr);
  }

  async function import_now() {
    const file = import_file.files[0];
    if (file && file.size > import_byte_cap) refuse_import(too_large);
    else import_from(file ? await file.text() : import_text.value);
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
  journal.attach({ notice: show_notice, share, changed: schedule_refresh });

  return {
    // Once the program runs, the panel shows its figures, and then, in a task of its own, when
    // the next daily puzzles come (the page's own words stand there until then: the browser's
    // first dates take it a while, which neither the program's start nor the figures wait for).
    program_ready(running) {
      program = running;
      refresh();
      setTimeout(tell_next_daily);
    },
  };
}

// The player's journal as the program keeps it: its lines in the page's local storage (or, where
// storage refuses one, kept for this visit), read and appended by the program. It needs nothing
// of the page's panels, so the program starts before they are read; what it has to show (a
// notice, the share line, new figures) waits for the Results panel (kerval_results.js).
import { key_prefix, line_key } from './kerval_results_format.js';

// tr gives the page's words in the player's language (kerval_language.js's translator).
export function open_journal(tr) {
  let bytes = null;      // the journal as UTF-8, between the program's two calls that read it
  const kept_here = [];  // this visit's lines that storage could not keep
  let panel = null;      // the Results panel's { notice, share, changed }, once it is there
  const waiting = [];    // what came for the panel before it was there, oldest first

  function tell(what, ...values) {
    if (panel) panel[what](...values);
    else waiting.push([what, values]);
  }

  // The page's local storage, or null (storage disabled, or refused to this page).
  function storage() {
    try {
      const store = window.localStorage;
      store.length;  // some browsers refuse only on use
      return store;
    } catch {
      tell('notice', tr('Your results cannot be kept: this browser gives the page no storage. ' +
                        'The game plays on.'));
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
      try {
        store.setItem(line_key(line), line);
        kept = true;
      } catch {
        tell('notice', "Your results cannot be kept: the page's storage is full. The game plays on.");
      }
    }
    if (!kept) kept_here.push(line);
    tell('changed');
    return kept;
  }

  storage();
  return {
    append, journal_text,
    read_bytes() {
      if (bytes === null) bytes = new TextEncoder().encode(journal_text());
      return bytes;
    },
    read_done() {
      bytes = null;
    },
    warn(text) {
      tell('notice', tr('Results: %s', [text]));
    },
    share(text) {
      tell('share', text);
    },
    // The panel takes what waited for it, in order, and from then on what comes.
    attach(shown) {
      panel = shown;
      for (const [what, values] of waiting.splice(0)) panel[what](...values);
    },
  };
}

// The program and the page's parts it drives, handed to the page's entry (kerval_page.js). The
// build writes this into the page after all the first screen shows, with the program's runtime
// and the modules it imports, and the program's own bytes in the data block before it (web/
// build_site.py): so they come in the page's own answer, with no round trip of their own, and
// the menu's picture does not wait for them.
import { create_kerval } from './kerval.js';
import { start_text_view } from './kerval_text_view.js';
import { start_touch } from './kerval_touch.js';
import { open_journal } from './kerval_journal.js';
import { keep_offline } from './kerval_offline.js';
import { bytes_of_ranked_text } from './kerval_byte_text.js';

// The program's bytes, as the build writes them into the data block before this script.
function program_bytes() {
  const block = document.getElementById('kerval-wasm');
  const bytes = bytes_of_ranked_text(block.text);
  block.remove();
  return bytes;
}

// Compiled off the page's thread while the page finishes loading; a browser that cannot compile
// it (or has no WebAssembly) gets the page's notice when the program starts.
const compiled = (async () => WebAssembly.compile(program_bytes()))();
compiled.catch(() => {});
document.dispatchEvent(new CustomEvent('kerval-program', {
  detail: { create_kerval, compiled, start_text_view, start_touch, keep_offline, open_journal },
}));

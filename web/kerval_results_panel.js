// The Results panel's script, handed to the page's entry (kerval_page.js). The build writes it
// into the page after the panel, so that the program's script before the panels comes sooner; its
// journal (kerval_journal.js) is the program's.
import { start_results } from './kerval_results.js';

document.dispatchEvent(new CustomEvent('kerval-results', { detail: start_results }));

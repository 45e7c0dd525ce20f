// What the first-paint benches share (first_paint.mjs, first_paint_trace.mjs): their arguments,
// a server for each site, the note each page makes of its first picture, and the median.
//   node BENCH.mjs SITE NODE_MODULES CHROMIUM LOADS [SITE...]
import path from 'node:path';
import { serve } from '../tests/web/harness.mjs';

export function read_arguments() {
  const [site, node_modules, chromium_path, loads_text, ...other_sites] = process.argv.slice(2);
  const loads = Number(loads_text);
  if (!(loads >= 1)) {
    console.error(`${path.basename(process.argv[1])}: ${loads_text} is no number of loads`);
    process.exit(2);
  }
  return { folders: [site, ...other_sites], node_modules, chromium_path, loads };
}

// Each site on a server of its own (the first also answers pages, such as the bare page); a
// site is named by its folder, and its place where two share a name.
export async function serve_sites(folders, pages = {}) {
  const base = (folder) => path.basename(path.resolve(folder));
  const sites = [];
  for (const [index, folder] of folders.entries()) {
    const server = await serve(path.resolve(folder), index === 0 ? { pages } : {});
    const shared = folders.filter((other) => base(other) === base(folder)).length > 1;
    sites.push({ name: shared ? `${base(folder)}#${index + 1}` : base(folder), server,
                 origin: `http://127.0.0.1:${server.address().port}` });
  }
  return sites;
}

// Run in each page before its own scripts: the first putImageData on a canvas notes the time of
// the next frame, the frame that shows it (also as the mark kerval-first-picture, for a trace);
// every page measured draws its picture that way (kerval's page paints the program's menu
// picture while the program loads). The time of the second putImageData is kerval's program
// presenting its own first picture, the same menu.
export function note_first_picture() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  let puts = 0;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    if (++puts === 1) {
      window.first_picture = null;
      requestAnimationFrame(() => {
        window.first_picture = performance.now();
        performance.mark('kerval-first-picture');
      });
    } else if (puts === 2) {
      window.program_picture = performance.now();
    }
  };
}

// Over the loads that gave the figure (the browser may report no first paint for a load).
export function median(values) {
  const sorted = values.filter(Number.isFinite).sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

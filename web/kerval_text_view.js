// The game as text beside the canvas: the program's own description of its screen, as headings,
// lists and tables a screen reader walks, and the news of each new picture said once by the
// page's live region. It takes no key: every key typed here still reaches the game.

// The layout with the game as text beside the game (kerval.css).
const desk_layout = '(orientation: landscape) and (min-width: 1200px) and (min-height: 600px)';

export function start_text_view(page) {
  const blocks = document.getElementById('text-blocks');
  const news = document.getElementById('news');
  let serial = -1;

  function element(tag, text) {
    const made = document.createElement(tag);
    if (text !== undefined) made.textContent = text;
    return made;
  }

  // A table of the description: a header for each column and each row, a cell for each square.
  function table_of(table) {
    const made = element('table');
    made.append(element('caption', table.caption));
    const head = element('tr');
    head.append(element('td'));
    for (const header of table.columns) {
      const cell = element('th', header);
      cell.scope = 'col';
      head.append(cell);
    }
    made.append(element('thead'));
    made.tHead.append(head);
    const body = element('tbody');
    table.cells.forEach((cells, row) => {
      const line = element('tr');
      const header = element('th', table.rows[row] ?? '');
      header.scope = 'row';
      line.append(header);
      for (const cell of cells) line.append(element('td', cell));
      body.append(line);
    });
    made.append(body);
    return made;
  }

  function block_of(block) {
    const section = element('section');
    if (block.kind) section.dataset.kind = block.kind;

    const heading = element('h3', block.heading);
    section.append(heading);
    if (block.lines.length > 0) {
      const list = element('ul');
      // The fixed screen's rows stay the program's English: a screen reader says them in an
      // English voice, and the heading in the page's.
      if (block.lang) list.lang = block.lang;
      for (const line of block.lines) list.append(element('li', line));
      section.append(list);
    }
    if (block.table) section.append(table_of(block.table));
    return section;
  }

  // A description from the program (serial, blocks each with heading, lines and a table or
  // null, news): the blocks replace the old ones, and the news, if any, replaces the
  // live region's last, so each line is said once.
  function render(description) {
    if (description.serial === serial) return;
    serial = description.serial;
    if (description.lang) blocks.lang = news.lang = description.lang;
    blocks.replaceChildren(...description.blocks.map(block_of));
    if (description.news.length > 0)
      news.replaceChildren(...description.news.map((line) => element('p', line)));
    // The verdict as its words, where the program says it so, for the page's own line.
    const verdict = description.blocks.find((block) => block.kind === 'verdict');
    if (verdict && verdict.lines.length > 0) page.say_waiting_line(verdict.lines.join(' '));
  }

  // A new description, as JSON. The text follows the picture it describes by a frame, so that
  // the picture never waits for the text's layout; descriptions that come within one frame are
  // rendered as one, the news of each kept.
  let waiting = [];
  function show(json) {
    waiting.push(json);
    if (waiting.length > 1) return;
    requestAnimationFrame(() => setTimeout(() => {
      const descriptions = waiting.map((text) => JSON.parse(text));
      waiting = [];
      const last = descriptions[descriptions.length - 1];
      last.news = descriptions.flatMap((description) => description.news);
      render(last);
    }));
  }

  // At a desk the text stands open beside the game, where it moves nothing; elsewhere it waits
  // under its heading, out of the game's way, until opened.
  if (matchMedia(desk_layout).matches) document.getElementById('text-view').open = true;

  return { show };
}

// The three buttons that give the keys a tap cannot: Enter, and Esc where it goes back or ends
// the program from the menu; each offered at the prompts where its key does something.

// The buttons and the prompts where each is offered, as the program names its prompts.
const buttons = [
  { id: 'key-solution', key: 'Enter', code: 'Enter', prompts: ['figure', 'column', 'row'] },
  { id: 'key-back', key: 'Escape', code: 'Escape', prompts: ['figure'] },
  { id: 'key-quit', key: 'Escape', code: 'Escape', prompts: ['menu'] },
];

export function start_touch(program) {
  const canvas = document.getElementById('screen');
  const offer_buttons = () => {
    const now = program.UTF8ToString(program._kerval_dialogue_prompt());
    canvas.dataset.prompt = now;  // for the page's styles and its tests
    for (const button of buttons)
      document.getElementById(button.id).hidden = !button.prompts.includes(now);
  };
  // A button is its key typed: it goes through the page's keyboard, as a key press would.
  for (const button of buttons) {
    const element = document.getElementById(button.id);
    element.addEventListener('click', () => {
      window.dispatchEvent(new KeyboardEvent('keydown', { key: button.key, code: button.code }));
    });
    // A press on a button leaves the focus where it was, so typed keys still reach the game.
    element.addEventListener('mousedown', (event) => event.preventDefault());
  }
  // The program draws whenever its prompt changes; the buttons follow each new picture.
  canvas.addEventListener('kerval-present', offer_buttons);
  offer_buttons();
}

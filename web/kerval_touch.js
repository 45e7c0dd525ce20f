// Taps, pen and mouse presses on the canvas go to the program, which turns them into the keys
// of the prompt waiting; three buttons give the keys a press cannot: Enter, and Esc where it
// goes back or ends the program from the menu.
'use strict';

(function () {
  const screen_width = 640;
  const screen_height = 480;
  const canvas = document.getElementById('screen');

  // The buttons and the prompts where each is offered, as the program names its prompts.
  const buttons = [
    { id: 'key-solution', key: 'Enter', code: 'Enter', prompts: ['figure', 'column', 'row'] },
    { id: 'key-back', key: 'Escape', code: 'Escape', prompts: ['figure'] },
    { id: 'key-quit', key: 'Escape', code: 'Escape', prompts: ['menu'] },
  ];

  // Nothing is asked of the program before its runtime is up.
  function prompt() {
    return typeof Module !== 'undefined' && Module.calledRun
      ? Module.UTF8ToString(Module._kerval_dialogue_prompt()) : 'none';
  }

  function offer_buttons() {
    const now = prompt();
    for (const button of buttons)
      document.getElementById(button.id).hidden = !button.prompts.includes(now);
  }

  // The screen pixel under the press; the canvas may be scaled by any factor.
  function on_pointer_down(event) {
    if (event.button !== 0 || typeof Module === 'undefined' || !Module.calledRun) return;
    event.preventDefault();
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * screen_width / box.width);
    const y = Math.floor((event.clientY - box.top) * screen_height / box.height);
    if (x < 0 || y < 0 || x >= screen_width || y >= screen_height) return;
    Module._kerval_pointer_press(x, y);
    kerval_page.input_arrived();
  }

  // A button is its key typed: it goes through the page's keyboard, as a key press would.
  for (const button of buttons) {
    const element = document.getElementById(button.id);
    element.addEventListener('click', () => {
      window.dispatchEvent(new KeyboardEvent('keydown', { key: button.key, code: button.code }));
    });
    // A press on a button leaves the focus where it was, so typed keys still reach the game.
    element.addEventListener('mousedown', (event) => event.preventDefault());
  }

  canvas.addEventListener('pointerdown', on_pointer_down);
  // The program draws whenever its prompt changes; the buttons follow each new picture.
  canvas.addEventListener('kerval-present', offer_buttons);
  offer_buttons();
})();

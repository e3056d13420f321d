// Whether the focus was last moved by the keyboard. Only then is the focused control ringed, and
// only then does Enter press it instead of meaning equals: after a click on a key or a row, typing
// a sum shows no ring and Enter still gives the result.
const root = document.documentElement;

// Follows the pointer and the Tab key until the returned function is called.
export function followFocusModality(): () => void {
  const onPointer = () => delete root.dataset.keyboardFocus;
  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Tab') root.dataset.keyboardFocus = '';
  };
  window.addEventListener('pointerdown', onPointer, true);
  window.addEventListener('keydown', onKey, true);
  return () => {
    window.removeEventListener('pointerdown', onPointer, true);
    window.removeEventListener('keydown', onKey, true);
  };
}

// Moves the focus as a key asked for it, with the ring that says so.
export function focusFromKeyboard(element: HTMLElement | null | undefined) {
  if (!element) return;
  root.dataset.keyboardFocus = '';
  element.focus();
}

const pressedByEnter = 'button, a[href], summary, [role="button"], [role="switch"], [role="link"], [role="checkbox"]';

// A control the keyboard's focus is on, which Enter presses.
export function onFocusedControl(target: EventTarget | null): boolean {
  return 'keyboardFocus' in root.dataset && target instanceof Element && target.matches(pressedByEnter);
}

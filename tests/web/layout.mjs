// The main screen's parts as boxes, for the layout cases of the browsers and of the desktop window.

// In the page: the boxes of the screen's parts.
export function measure() {
  const box = (element) => {
    const { left, top, right, bottom } = element.getBoundingClientRect();
    return { left, top, right, bottom };
  };
  const list = document.querySelector('main ul').parentElement;
  const add = [...list.querySelectorAll(':scope > button')].find((b) => b.textContent.trim() === 'Add currency');
  return {
    width: innerWidth,
    height: innerHeight,
    scrollWidth: document.documentElement.scrollWidth,
    scrollHeight: document.documentElement.scrollHeight,
    list: box(list),
    rows: [...list.querySelectorAll('li')].map(box),
    add: box(add),
    status: box(document.querySelector('main p.truncate').parentElement),
    keys: [...document.querySelectorAll('main [data-key]')].map(box),
    hide: box(document.querySelector('main button[aria-label="Hide keypad"]')),
    header: [...document.querySelectorAll('header img, header h1, header nav button')]
      .filter((element) => element.getClientRects().length > 0 && getComputedStyle(element).position !== 'absolute')
      .map(box),
  };
}

export const inside = (inner, outer, slack = 0.5) =>
  inner.left >= outer.left - slack && inner.right <= outer.right + slack && inner.top >= outer.top - slack && inner.bottom <= outer.bottom + slack;
export const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;
export const span = (boxes) => ({
  left: Math.min(...boxes.map((b) => b.left)),
  top: Math.min(...boxes.map((b) => b.top)),
  right: Math.max(...boxes.map((b) => b.right)),
  bottom: Math.max(...boxes.map((b) => b.bottom)),
});
export const show = (b) => `${Math.round(b.left)},${Math.round(b.top)}–${Math.round(b.right)},${Math.round(b.bottom)}`;

import { useLayoutEffect, useRef } from 'preact/hooks';
import { liveMembers, type CurrencyRowModel, type LiveRow, type LiveTexts } from './generated/view-types';

// The texts of a row that change with every key (the engine's description names them) are drawn by
// small components of their own, so that a key press redraws three texts per row instead of every row.

type Listener = (texts: LiveTexts) => void;

export class LiveRows {
  private texts = new Map<string, LiveTexts>();
  private listeners = new Map<string, Set<Listener>>();

  get(code: string): LiveTexts {
    return this.texts.get(code) ?? { amount: '', amountSize: 1.75, expression: '' };
  }

  // Takes the rows' live texts and tells each changed row.
  update(rows: CurrencyRowModel[]) {
    for (const row of rows) {
      const old = this.texts.get(row.code);
      if (old && liveMembers.every((name) => old[name] === row[name])) continue;
      const texts: LiveTexts = { amount: row.amount, amountSize: row.amountSize, expression: row.expression };
      this.texts.set(row.code, texts);
      for (const listener of this.listeners.get(row.code) ?? []) listener(texts);
    }
  }

  // Texts of single rows: [code, amount, amountSize, expression].
  updateLive(rows: LiveRow[]) {
    for (const [code, amount, amountSize, expression] of rows) {
      const texts: LiveTexts = { amount, amountSize, expression };
      this.texts.set(code, texts);
      for (const listener of this.listeners.get(code) ?? []) listener(texts);
    }
  }

  subscribe(code: string, listener: Listener): () => void {
    let set = this.listeners.get(code);
    if (!set) this.listeners.set(code, (set = new Set()));
    set.add(listener);
    return () => set.delete(listener);
  }
}

// Refs of the row's amount and expression elements, written directly on every change: a key
// press then touches three DOM properties per row and no component at all.
export function useLiveElements(live: LiveRows, code: string) {
  const amount = useRef<HTMLSpanElement>(null);
  const expression = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    let shown: LiveTexts | null = null;
    const draw = (texts: LiveTexts) => {
      if (amount.current) {
        if (shown?.amount !== texts.amount) amount.current.textContent = texts.amount;
        if (shown?.amountSize !== texts.amountSize) amount.current.style.fontSize = `${texts.amountSize}rem`;
      }
      if (expression.current && shown?.expression !== texts.expression) expression.current.textContent = texts.expression;
      shown = texts;
    };
    draw(live.get(code));
    return live.subscribe(code, draw);
  }, [live, code]);
  return { amount, expression, texts: live.get(code) };
}

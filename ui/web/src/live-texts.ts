import { useLayoutEffect, useRef } from 'preact/hooks';
import type { CurrencyRowModel } from './types';

// The texts of a row that change with every key: drawn by small components of their own, so that
// a key press redraws three texts per row instead of every row.
export interface LiveTexts {
  amount: string;
  amountSize: number;
  expression: string;
}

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
      if (old && old.amount === row.amount && old.amountSize === row.amountSize && old.expression === row.expression) continue;
      const texts = { amount: row.amount, amountSize: row.amountSize, expression: row.expression };
      this.texts.set(row.code, texts);
      for (const listener of this.listeners.get(row.code) ?? []) listener(texts);
    }
  }

  // Texts of single rows: [code, amount, amountSize, expression].
  updateLive(rows: [string, string, number, string][]) {
    for (const [code, amount, amountSize, expression] of rows) {
      const texts = { amount, amountSize, expression };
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

// Whether two lists differ in nothing but their live texts.
export function sameRowsBesideLiveTexts(a: CurrencyRowModel[], b: CurrencyRowModel[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    const x = a[i] as CurrencyRowModel;
    const y = b[i] as CurrencyRowModel;
    if (
      x.code !== y.code ||
      x.flag !== y.flag ||
      x.badge !== y.badge ||
      x.subtitle !== y.subtitle ||
      x.rateText !== y.rateText ||
      x.rateLabel !== y.rateLabel ||
      x.removeLabel !== y.removeLabel ||
      x.reorderLabel !== y.reorderLabel ||
      x.active !== y.active ||
      x.canRemove !== y.canRemove
    )
      return false;
  }
  return true;
}

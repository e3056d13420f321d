import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { ChevronRight, CircleMinus, GripVertical } from 'lucide-preact';
import type { JSX } from 'preact';
import { memo } from 'preact/compat';
import type { Engine } from '../engine';
import type { CurrencyRowModel } from '../types';
import { FlagBadge } from './flag-badge';

interface CurrencyRowProps {
  engine: Engine;
  row: CurrencyRowModel;
  editing: boolean;
}

function CurrencyRowView({ engine, row, editing }: CurrencyRowProps) {
  const { attributes, listeners, setNodeRef, setActivatorNodeRef, transform, transition, isDragging } = useSortable({
    id: row.code,
    disabled: !editing,
  });
  const control = `row:${row.code}`;
  const look = row.active
    ? 'border-emerald-500/80 bg-white shadow-sm dark:bg-zinc-800'
    : 'border-transparent bg-white/70 hover:bg-white dark:bg-zinc-800/50 dark:hover:bg-zinc-800/80';

  return (
    <li
      ref={setNodeRef}
      style={{ transform: CSS.Translate.toString(transform), transition }}
      class={`flex items-center gap-1 rounded-2xl border-2 pr-1.5 pl-3.5 transition-colors ${look} ${
        isDragging ? 'relative z-10 shadow-lg' : ''
      }`}
      data-code={row.code}
    >
      {editing && (
        <button
          type="button"
          class="-ml-1 shrink-0 rounded-full p-1 text-rose-500 disabled:opacity-30"
          aria-label={row.removeLabel}
          title={row.removeLabel}
          disabled={!row.canRemove}
          onClick={() => engine.removeRow(row.code)}
        >
          <CircleMinus size={20} aria-hidden="true" />
        </button>
      )}
      <button
        type="button"
        class="flex min-w-0 flex-1 items-center gap-3 py-2.5 text-left select-none"
        aria-label={editing ? row.rateLabel : undefined}
        aria-pressed={editing ? undefined : row.active}
        onClick={() => engine.rowClick(row.code)}
        onPointerDown={() => engine.press(control, 'down')}
        onPointerUp={() => engine.press(control, 'up')}
        onPointerLeave={() => engine.press(control, 'leave')}
        onPointerCancel={() => engine.press(control, 'cancel')}
        onContextMenu={(event) => {
          event.preventDefault();
          engine.press(control, 'menu');
        }}
      >
        <FlagBadge code={row.code} flag={row.flag} />
        <span class="flex w-[5.5rem] shrink-0 flex-col">
          <span class="font-semibold tracking-tight">{row.code}</span>
          <span
            class={`truncate text-xs ${
              row.badge !== null && !editing
                ? 'font-medium text-amber-600 dark:text-amber-400'
                : 'text-zinc-500 dark:text-zinc-400'
            }`}
          >
            {row.subtitle}
          </span>
        </span>
        {editing ? (
          <span class="ml-auto flex min-w-0 items-center gap-0.5 text-sm text-zinc-500 dark:text-zinc-400">
            <span class={`truncate ${row.badge !== null ? 'font-medium text-amber-600 dark:text-amber-400' : ''}`}>
              {row.rateText}
            </span>
            <ChevronRight size={16} class="shrink-0" aria-hidden="true" />
          </span>
        ) : (
          <span class="flex min-w-0 flex-1 flex-col items-end pr-2 text-right">
            {row.active && (
              <span class="block h-5 max-w-full truncate text-sm text-zinc-500 tabular-nums dark:text-zinc-400" dir="ltr">
                {row.expression}
              </span>
            )}
            <span
              class={`block max-w-full truncate leading-tight font-semibold tracking-tight tabular-nums ${
                row.active ? '' : 'text-zinc-700 dark:text-zinc-200'
              }`}
              style={{ fontSize: `${row.amountSize}rem` }}
            >
              {row.amount}
            </span>
          </span>
        )}
      </button>
      {editing && (
        <button
          type="button"
          ref={setActivatorNodeRef}
          class="shrink-0 cursor-grab touch-none rounded-full p-2 text-zinc-400 active:cursor-grabbing"
          {...(attributes as JSX.HTMLAttributes<HTMLButtonElement>)}
          {...listeners}
          aria-label={row.reorderLabel}
          title={row.reorderLabel}
        >
          <GripVertical size={20} aria-hidden="true" />
        </button>
      )}
    </li>
  );
}

const sameRow = (a: CurrencyRowModel, b: CurrencyRowModel) =>
  a.code === b.code &&
  a.flag === b.flag &&
  a.amount === b.amount &&
  a.amountSize === b.amountSize &&
  a.expression === b.expression &&
  a.badge === b.badge &&
  a.subtitle === b.subtitle &&
  a.rateText === b.rateText &&
  a.rateLabel === b.rateLabel &&
  a.active === b.active &&
  a.canRemove === b.canRemove;

// Rows whose texts did not change are not drawn again.
export const CurrencyRow = memo(
  CurrencyRowView,
  (a, b) => a.engine === b.engine && a.editing === b.editing && sameRow(a.row, b.row),
);

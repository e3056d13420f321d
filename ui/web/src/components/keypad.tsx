import { ChevronDown, ChevronUp, Delete, Keyboard } from 'lucide-preact';
import type { ComponentChildren } from 'preact';
import { memo } from 'preact/compat';
import { act, type Engine } from '../engine';
import type { KeyKind, ScreenTexts, SwipeControl } from '../generated/view-types';

const keyLooks: Record<KeyKind, string> = {
  num: 'bg-white text-2xl font-medium text-zinc-900 active:bg-zinc-100 dark:bg-zinc-800 dark:text-zinc-50 dark:active:bg-zinc-700',
  fn: 'bg-zinc-200/80 text-lg font-semibold text-zinc-700 active:bg-zinc-300 dark:bg-zinc-700/60 dark:text-zinc-200 dark:active:bg-zinc-600',
  op: 'bg-emerald-500/12 text-[1.7rem] font-medium text-emerald-700 active:bg-emerald-500/25 dark:text-emerald-400',
  eq: 'bg-emerald-500 text-[1.7rem] font-medium text-white shadow-md shadow-emerald-500/30 active:bg-emerald-600',
};

// A one-row grid whose row folds between the content's height and none.
function Fold({ open, children }: { open: boolean; children: ComponentChildren }) {
  return (
    <div
      class={`grid transition-[grid-template-rows] duration-300 ease-fold ${open ? 'grid-rows-[1fr]' : 'grid-rows-[0fr]'}`}
    >
      <div class="min-h-0 overflow-hidden" inert={!open} aria-hidden={!open}>
        {children}
      </div>
    </div>
  );
}

// Pointer handlers of a swipe-or-tap control; the engine decides what a release means.
function swipeHandlers(engine: Engine, control: SwipeControl) {
  return {
    onPointerDown: (event: PointerEvent) => {
      (event.currentTarget as HTMLElement).setPointerCapture(event.pointerId);
      act(engine, { type: 'swipe', control, event: 'down', y: event.clientY });
    },
    onPointerUp: (event: PointerEvent) => act(engine, { type: 'swipe', control, event: 'up', y: event.clientY }),
    onPointerCancel: () => act(engine, { type: 'swipe', control, event: 'cancel', y: 0 }),
    // A click that no pointer made (detail 0) is the keyboard activating the control.
    onClick: (event: MouseEvent) => act(engine, { type: 'swipeClick', control, fromPointer: event.detail !== 0 }),
  };
}

interface KeypadProps {
  engine: Engine;
  texts: ScreenTexts;
  open: boolean;
}

function KeypadView({ engine, texts, open }: KeypadProps) {
  return (
    <div class="pb-[calc(env(safe-area-inset-bottom)+0.5rem)]">
      <Fold open={open}>
        <button
          type="button"
          class="group flex h-6 w-full touch-none items-center justify-center"
          aria-label={texts.hideKeypad}
          title={texts.hideKeypad}
          {...swipeHandlers(engine, 'hide')}
        >
          <span class="rounded-full px-4 text-zinc-400 transition-colors duration-150 group-hover:bg-zinc-200 group-hover:text-zinc-600 dark:text-zinc-500 dark:group-hover:bg-zinc-800 dark:group-hover:text-zinc-300">
            <ChevronDown size={20} aria-hidden="true" />
          </span>
        </button>
        {/* Keys keep a calculator's order in right-to-left text too, as the expression does. */}
        <div class="grid grid-cols-4 gap-2 px-4 pb-2 short:gap-1.5 short:pb-1" dir="ltr">
          {texts.keys.map((key) => (
            <button
              key={key.id}
              type="button"
              class={`grid h-[clamp(2.5rem,7dvh,4.25rem)] place-items-center wide:h-[clamp(2.75rem,9dvh,5rem)] rounded-2xl transition-[transform,background-color] duration-150 select-none active:scale-[0.96] ${keyLooks[key.kind]}`}
              aria-label={key.name}
              data-key={key.id}
              // A pressed key keeps no focus, so that typing afterwards draws no focus ring on it.
              onMouseDown={(event) => event.preventDefault()}
              onClick={() => act(engine, { type: 'keypadClick', key: key.id })}
              {...(key.id === 'back'
                ? {
                    onPointerDown: () => act(engine, { type: 'backPress', event: 'down' }),
                    onPointerUp: () => act(engine, { type: 'backPress', event: 'up' }),
                    onPointerLeave: () => act(engine, { type: 'backPress', event: 'leave' }),
                    onPointerCancel: () => act(engine, { type: 'backPress', event: 'cancel' }),
                    onContextMenu: (event: MouseEvent) => {
                      event.preventDefault();
                      act(engine, { type: 'backPress', event: 'menu' });
                    },
                  }
                : {})}
            >
              {key.id === 'back' ? <Delete size={24} aria-hidden="true" /> : <span aria-hidden="true">{key.label}</span>}
            </button>
          ))}
        </div>
      </Fold>
      <Fold open={!open}>
        <div class="px-4 py-2">
          <button
            type="button"
            class="group flex h-12 w-full touch-none items-center justify-center gap-2 rounded-2xl bg-white shadow-sm dark:bg-zinc-800"
            {...swipeHandlers(engine, 'show')}
          >
            <Keyboard size={18} class="text-zinc-600 dark:text-zinc-300" aria-hidden="true" />
            <span class="text-sm font-medium text-zinc-600 transition-colors group-hover:text-zinc-900 dark:text-zinc-300 dark:group-hover:text-zinc-50">
              {texts.showKeypad}
            </span>
            <ChevronUp size={16} class="text-zinc-400" aria-hidden="true" />
          </button>
        </div>
      </Fold>
    </div>
  );
}

export const Keypad = memo(KeypadView);

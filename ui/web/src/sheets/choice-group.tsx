import { useRef } from 'preact/hooks';

export interface Choice<Id extends string> {
  id: Id;
  label: string;
  checked: boolean;
}

interface ChoiceGroupProps<Id extends string> {
  label: string;
  choices: Choice<Id>[];
  onChoose: (id: Id) => void;
  class?: string;
}

// Three equal buttons of which one is chosen, a radio group to assistive technology: the rate
// sheet's "Which rate to use" and the settings' theme.
export function ChoiceGroup<Id extends string>({ label, choices, onChoose, class: extra = '' }: ChoiceGroupProps<Id>) {
  const group = useRef<HTMLDivElement>(null);
  // Arrow keys move the choice along the group, as in any radio group.
  const onKeyDown = (event: KeyboardEvent) => {
    const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
    if (!step) return;
    event.preventDefault();
    const index = choices.findIndex((choice) => choice.checked);
    const next = choices[(index + step + choices.length) % choices.length];
    if (!next) return;
    onChoose(next.id);
    group.current?.querySelector<HTMLElement>(`[data-choice="${next.id}"]`)?.focus();
  };
  return (
    <div
      ref={group}
      role="radiogroup"
      aria-label={label}
      class={`grid grid-cols-3 gap-1 rounded-xl bg-zinc-200/80 p-1 dark:bg-zinc-800 ${extra}`}
      onKeyDown={onKeyDown}
    >
      {choices.map((choice) => (
        <button
          key={choice.id}
          type="button"
          role="radio"
          aria-checked={choice.checked}
          tabIndex={choice.checked ? 0 : -1}
          data-choice={choice.id}
          class={`rounded-lg py-1.5 text-sm font-medium transition-colors ${
            choice.checked ? 'bg-white shadow-sm dark:bg-zinc-700' : 'text-zinc-600 dark:text-zinc-400'
          }`}
          onClick={() => onChoose(choice.id)}
        >
          {choice.label}
        </button>
      ))}
    </div>
  );
}

import createModule from '@engine/zorpa_web.js';
import wasmUrl from '@engine/zorpa_web.wasm?url';
import type { DragMoment, MainScreenModel, ScreenAction, ScreenTexts, Update } from './generated/view-types';

// The engine's browser build as embind exposes it. Every decision and text is made there.
export interface Engine {
  // Creates the store over the browser's services and restores the stored state.
  start(): void;
  // A desktop shell or a native host carries the interface (the host flags are the engine's).
  inAnyHost(): boolean;
  // Called after every change the main screen would draw differently.
  setListener(listener: () => void): void;
  // The main screen has been handed to the renderer: timers and the first refresh start.
  firstDraw(): void;
  model(): string;
  // Since the last model or update: {"live": [[code, amount, amountSize, expression], ...]} when only
  // those texts changed, else {"model": ..., "rowsChanged": ...}.
  update(): string;
  texts(): string;
  // `onControl`: the keyboard's focus is on a control, which Enter then presses.
  keyDown(key: string, alt: boolean, control: boolean, command: boolean, inTextField: boolean, textSelected: boolean, onControl: boolean): boolean;
  // A ScreenAction as JSON; empty when done, else why the engine refused it.
  act(action: string): string;
  // What assistive technology hears at a moment of a drag; `target` is empty over no row.
  reorderText(moment: DragMoment, code: string, target: string): string;
}

export async function loadEngine(): Promise<Engine> {
  return (await createModule({
    locateFile: (path: string) => (path.endsWith('.wasm') ? wasmUrl : path),
    // Fetched only by the engine's first update check, which runs in the desktop shell alone.
    loadUpdateFlow: () => import('./update-flow'),
  })) as Engine;
}

export const readModel = (engine: Engine): MainScreenModel => JSON.parse(engine.model()) as MainScreenModel;
export const readUpdate = (engine: Engine): Update => JSON.parse(engine.update()) as Update;
export const readTexts = (engine: Engine): ScreenTexts => JSON.parse(engine.texts()) as ScreenTexts;

// Sends an action of the main screen; one the engine does not know is an error, never ignored.
export function act(engine: Engine, action: ScreenAction) {
  const refusal = engine.act(JSON.stringify(action));
  if (refusal) throw new Error(`the engine refused ${action.type}: ${refusal}`);
}

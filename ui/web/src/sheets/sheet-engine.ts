import type { Engine } from '../engine';
import type { SheetAction, SheetModel } from '../generated/view-types';

// The sheets' entry points of the engine's browser build.
export interface SheetEngine {
  // The open sheet's model as JSON; it also makes the engine's sheet follow the main screen's.
  sheetModel(): string;
  // An event of the open sheet, a SheetAction as JSON; empty when done, else why it was refused.
  sheetAction(action: string): string;
  // Called after every change the open sheet would draw differently.
  setSheetListener(listener: () => void): void;
}

export const sheetEngine = (engine: Engine) => engine as unknown as SheetEngine;

export const readSheet = (engine: SheetEngine): SheetModel => JSON.parse(engine.sheetModel()) as SheetModel;

// Sends an event of the open sheet; one the engine does not know is an error, never ignored.
export function act(engine: SheetEngine, action: SheetAction) {
  const refusal = engine.sheetAction(JSON.stringify(action));
  if (refusal) throw new Error(`the engine refused ${action.type}: ${refusal}`);
}

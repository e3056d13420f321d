import type { Engine } from '../engine';
import type { SheetModel } from './types';

// The sheets' entry points of the engine's browser build.
export interface SheetEngine {
  // The open sheet's model as JSON; it also makes the engine's sheet follow the main screen's.
  sheetModel(): string;
  // An event of the open sheet: its name and one text argument (a code, a text, an id).
  sheetAction(action: string, argument: string): void;
  // Called after every change the open sheet would draw differently.
  setSheetListener(listener: () => void): void;
}

export const sheetEngine = (engine: Engine) => engine as unknown as SheetEngine;

export const readSheet = (engine: SheetEngine): SheetModel => JSON.parse(engine.sheetModel()) as SheetModel;

// Sends an event; the argument is empty for events without one.
export const act = (engine: SheetEngine, action: string, argument = '') => engine.sheetAction(action, argument);

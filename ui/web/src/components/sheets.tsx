import type { Engine } from '../engine';
import { SheetLayer } from '../sheets/sheet-layer';
import type { OpenSheet } from '../types';

interface SheetsProps {
  engine: Engine;
  sheet: OpenSheet;
}

// Where the open sheet is drawn over the main screen: the currency picker ('add'), the history,
// the settings and the rate sheet of `sheet.code`.
export function Sheets({ engine, sheet }: SheetsProps) {
  return <SheetLayer engine={engine} sheet={sheet} />;
}

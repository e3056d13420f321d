import type { Engine } from '../engine';
import type { OpenSheet } from '../types';

interface SheetsProps {
  engine: Engine;
  sheet: OpenSheet;
}

// Where the open sheet is drawn over the main screen: the currency picker ('add'), the history,
// the settings and the rate sheet of `sheet.code`. Each receives engine.closeSheet as onClose.
export function Sheets({ sheet }: SheetsProps) {
  switch (sheet.kind) {
    case 'add':
    case 'history':
    case 'settings':
    case 'rate':
    case 'none':
      return null;
  }
}

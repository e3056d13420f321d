import { useEffect, useState } from 'preact/hooks';
import type { Engine } from '../engine';
import type { OpenSheet } from '../generated/view-types';

interface SheetsProps {
  engine: Engine;
  sheet: OpenSheet;
  // The sheets' texts follow the pointer; a new count moves the focus to the picker's search.
  finePointer: boolean;
  searchFocus: number;
}

type Layer = (typeof import('../sheets/sheet-layer'))['SheetLayer'];

// The sheets' code is fetched after the main screen's first paint, or as soon as a sheet opens.
let loading: Promise<Layer> | null = null;
const loadLayer = () => (loading ??= import('../sheets/sheet-layer').then((module) => module.SheetLayer));

// Where the open sheet is drawn over the main screen: the currency picker ('add'), the history,
// the settings and the rate sheet of `sheet.code`.
export function Sheets({ engine, sheet, finePointer, searchFocus }: SheetsProps) {
  const [layer, setLayer] = useState<{ SheetLayer: Layer } | null>(null);
  const wanted = sheet.kind !== 'none';
  useEffect(() => {
    if (layer) return;
    let mounted = true;
    const load = () => void loadLayer().then((SheetLayer) => mounted && setLayer({ SheetLayer }));
    if (wanted) load();
    else requestAnimationFrame(() => setTimeout(load, 0));
    return () => {
      mounted = false;
    };
  }, [layer, wanted]);
  if (!layer) return null;
  return <layer.SheetLayer engine={engine} sheet={sheet} finePointer={finePointer} searchFocus={searchFocus} />;
}

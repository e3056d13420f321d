import { useLayoutEffect, useMemo, useState } from 'preact/hooks';
import type { Engine } from '../engine';
import type { OpenSheet } from '../generated/view-types';
import { CurrencyPicker } from './currency-picker';
import { HistorySheet } from './history-sheet';
import { RateSheet } from './rate-sheet';
import { SettingsSheet } from './settings-sheet';
import { readSheet, sheetEngine } from './sheet-engine';

// The open sheet over the main screen. Its model is read again after every change the engine
// reports for it, and whenever the main screen opens or closes a sheet.
interface SheetLayerProps {
  engine: Engine;
  sheet: OpenSheet;
  finePointer: boolean;
  searchFocus: number;
}

export function SheetLayer({ engine: mainEngine, sheet, finePointer, searchFocus }: SheetLayerProps) {
  const engine = sheetEngine(mainEngine);
  const [version, setVersion] = useState(0);
  useLayoutEffect(() => {
    // An event may change the store more than once; one redraw serves them all.
    let queued = false;
    engine.setSheetListener(() => {
      if (queued) return;
      queued = true;
      queueMicrotask(() => {
        queued = false;
        setVersion((v) => v + 1);
      });
    });
  }, [engine]);
  const model = useMemo(() => readSheet(engine), [engine, version, sheet.kind, sheet.code, finePointer]);
  const key = `${model.kind}:${sheet.code}`;
  switch (model.kind) {
    case 'add':
      return <CurrencyPicker key={key} engine={engine} model={model} searchFocus={searchFocus} />;
    case 'rate':
      return <RateSheet key={key} engine={engine} model={model} />;
    case 'history':
      return <HistorySheet key={key} engine={engine} model={model} />;
    case 'settings':
      return <SettingsSheet key={key} engine={engine} model={model} />;
    case 'none':
      return null;
  }
}

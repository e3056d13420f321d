// The shapes of the engine's models as it hands them over; the view draws them as they are.

export type SheetKind = 'none' | 'add' | 'history' | 'settings' | 'rate';

export interface OpenSheet {
  kind: SheetKind;
  code: string;
}

export interface CurrencyRowModel {
  code: string;
  flag: string | null;
  amount: string;
  amountSize: number;
  expression: string;
  badge: string | null;
  subtitle: string;
  rateText: string;
  rateLabel: string;
  removeLabel: string;
  reorderLabel: string;
  active: boolean;
  canRemove: boolean;
}

export type HeaderButtonId = 'history' | 'share' | 'edit' | 'add' | 'settings';

export interface HeaderButtonModel {
  id: HeaderButtonId;
  label: string;
  icon: string;
  disabled: boolean;
  active: boolean;
}

export interface StatusLineModel {
  offline: boolean;
  text: string;
  source: string;
  loading: boolean;
}

export interface MainScreenModel {
  wideHeaderInset: boolean;
  header: HeaderButtonModel[];
  editing: boolean;
  hint: string;
  rows: CurrencyRowModel[];
  updateBanner: string | null;
  status: StatusLineModel;
  toast: string | null;
  keypadOpen: boolean;
  openSheet: OpenSheet;
}

export type KeyKind = 'num' | 'fn' | 'op' | 'eq';

export interface KeypadKeyModel {
  id: string;
  label: string;
  kind: KeyKind;
  name: string;
}

// Texts and keys fixed for the run.
export interface ScreenTexts {
  productName: string;
  addCurrency: string;
  hideKeypad: string;
  showKeypad: string;
  refreshRates: string;
  reorderInstructions: string;
  keys: KeypadKeyModel[];
}

export type PressEvent = 'down' | 'up' | 'leave' | 'cancel' | 'menu';

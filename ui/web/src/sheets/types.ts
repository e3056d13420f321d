// The shapes of the sheets' models as the engine hands them over; the view draws them as they are.

export interface SheetFrameModel {
  title: string;
  badgeCode: string | null;
  badgeFlag: string | null;
  label: string;
  hasBack: boolean;
  backLabel: string;
  closeLabel: string;
}

export interface PickerRowModel {
  code: string;
  name: string;
  flag: string | null;
  listed: boolean;
  disabled: boolean;
}

// A section lists codes of `rows` in the order it shows them; the last one is always the
// catalogue or a part of it in catalogue order.
export interface PickerSectionModel {
  title: string;
  codes: string[];
  emptyText: string | null;
}

export interface PickerModel {
  kind: 'add';
  frame: SheetFrameModel;
  searchPlaceholder: string;
  search: string;
  rows: PickerRowModel[];
  sections: PickerSectionModel[];
}

export type RateModeId = 'market' | 'fee' | 'rate';

export interface RateSheetModel {
  kind: 'rate';
  frame: SheetFrameModel;
  code: string;
  marketLead: string;
  marketRate: string;
  compareLabel: string;
  compareWith: string;
  compareChoices: string[];
  modeLabel: string;
  modes: { id: RateModeId; label: string; checked: boolean }[];
  mode: RateModeId;
  marketText: string;
  feeWord: string;
  feeLabel: string;
  feeText: string;
  feeUnit: string;
  presets: { label: string; text: string; highlighted: boolean }[];
  feeLead: string;
  feeExample: string | null;
  feeEnd: string;
  rateLead: string;
  rateText: string;
  rateLabel: string;
  rateUnit: string;
  flipLabel: string;
  rateExplanation: string;
  saveLabel: string;
  savable: boolean;
}

export interface HistoryRowModel {
  id: string;
  expression: string;
  amount: string;
  time: string;
  others: string | null;
}

export interface HistorySheetModel {
  kind: 'history';
  frame: SheetFrameModel;
  clearLabel: string | null;
  clearArmed: boolean;
  emptyText: string | null;
  groups: { label: string; rows: HistoryRowModel[] }[];
  footer: string | null;
  deleteLabel: string;
}

export interface SettingsSheetModel {
  kind: 'settings';
  frame: SheetFrameModel;
  page: 'main' | 'licenses';
  preferencesTitle: string;
  switches: { id: string; label: string; hint: string | null; checked: boolean }[];
  ratesTitle: string;
  ratesText: string;
  aboutTitle: string;
  links: { id: string; label: string; external: boolean }[];
  aboutText: string;
  aboutLink: string;
  licences: 'loading' | 'loaded' | 'failed';
  licencesText: string;
}

export type SheetModel = { kind: 'none' } | PickerModel | RateSheetModel | HistorySheetModel | SettingsSheetModel;

import type { Theme } from './generated/view-types';

// The browser's own colours for its frame around the page, as the page's background.
const frameColours = { light: '#f4f4f5', dark: '#09090b' } as const;

// Shows the theme the engine says: data-theme on the root picks Tailwind's dark variant
// (styles.css) and the browser's own controls' colours; without it the system's choice holds.
export function applyTheme(theme: Theme) {
  const root = document.documentElement;
  if (theme === 'system') delete root.dataset.theme;
  else root.dataset.theme = theme;
  document.querySelector('meta[name="color-scheme"]')?.setAttribute('content', theme === 'system' ? 'light dark' : theme);
  for (const meta of document.querySelectorAll<HTMLMetaElement>('meta[name="theme-color"]')) {
    const own = meta.media.includes('dark') ? 'dark' : 'light';
    meta.content = frameColours[theme === 'system' ? own : theme];
  }
}

// The theme the engine last stored, shown before the engine has loaded: a start in a chosen theme
// then paints in it at once, not in the system's first. The engine's record is read as it wrote
// it; anything else leaves the system's theme.
export function applyStoredTheme() {
  try {
    const host = (globalThis as { zorpaHost?: { storage?: Pick<Storage, 'getItem'> } }).zorpaHost;
    const text = (host?.storage ?? localStorage).getItem('zorpa');
    const theme: unknown = text ? (JSON.parse(text) as { state?: { theme?: unknown } } | null)?.state?.theme : undefined;
    if (theme === 'light' || theme === 'dark') applyTheme(theme);
  } catch {
    // Storage that cannot be reached, or a record that does not read: the engine says more.
  }
}

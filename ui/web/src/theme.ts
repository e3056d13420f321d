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

import '@fontsource-variable/inter';
import './styles.css';
import { dropKeptScreen, showsKeptScreen } from './first-screen';
import { applyStoredTheme } from './theme';

applyStoredTheme();

// The page paints nothing while scripts run. A main screen kept from the last run, which the
// start page may carry, gets its paint before the interface's code and engine load.
if (showsKeptScreen()) await new Promise((painted) => requestAnimationFrame(() => setTimeout(painted, 0)));
try {
  await import('./start');
} catch (error) {
  // A kept screen that no longer answers would look like a frozen one.
  dropKeptScreen(document.getElementById('root') as HTMLElement);
  throw error;
}

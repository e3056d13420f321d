// The interface's start: the engine, its restore, and the main screen's first draw.
import { render } from 'preact';
import { App } from './app';
import { loadEngine } from './engine';
import { dropKeptScreen } from './first-screen';

// Nothing is drawn until the stored state has been restored into the store.
const engine = await loadEngine();
// Only a plain browser keeps the files offline; hosts never even load the registration code.
if (!engine.inAnyHost() && 'serviceWorker' in navigator)
  import('./register-offline-worker').then((m) => m.registerOfflineWorker(), () => {});
engine.start();
// The main screen the start page may carry from the last run goes in the task that draws the
// interface's own, so that no frame shows neither.
const root = document.getElementById('root') as HTMLElement;
if (dropKeptScreen(root)) performance.mark('zorpa-kept-screen-replaced');
render(<App engine={engine} />, root);

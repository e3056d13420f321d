import '@fontsource-variable/inter';
import './styles.css';
import { render } from 'preact';
import { App } from './app';
import { loadEngine } from './engine';

// Nothing is drawn until the stored state has been restored into the store.
const engine = await loadEngine();
// Only a plain browser keeps the files offline; hosts never even load the registration code.
if (!engine.inAnyHost() && 'serviceWorker' in navigator)
  import('./register-offline-worker').then((m) => m.registerOfflineWorker(), () => {});
engine.start();
render(<App engine={engine} />, document.getElementById('root') as HTMLElement);

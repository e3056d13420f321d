import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { readModel, readTexts, type Engine } from './engine';
import { MainScreen } from './components/main-screen';

// Text fields keep their keys; every other target lets the engine decide.
const textInputTypes = new Set(['text', 'search', 'email', 'number', 'password', 'tel', 'url', '']);

function inTextField(target: EventTarget | null): boolean {
  if (target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement) return true;
  if (target instanceof HTMLInputElement) return textInputTypes.has(target.type);
  return target instanceof HTMLElement && target.isContentEditable;
}

function textSelected(): boolean {
  const selection = window.getSelection();
  return !!selection && !selection.isCollapsed && selection.toString().length > 0;
}

export function App({ engine }: { engine: Engine }) {
  const texts = useMemo(() => readTexts(engine), [engine]);
  const [model, setModel] = useState(() => readModel(engine));
  // While a row is dragged its sensor owns the keyboard.
  const dragging = useRef(false);

  useEffect(() => {
    // An action may change the store more than once; one redraw serves them all.
    let queued = false;
    engine.setListener(() => {
      if (queued) return;
      queued = true;
      queueMicrotask(() => {
        queued = false;
        setModel(readModel(engine));
      });
    });
    engine.firstDraw();

    const onVisibility = () => engine.visibility(document.visibilityState === 'visible');
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented || dragging.current || event.isComposing) return;
      const consumed = engine.keyDown(
        event.key,
        event.altKey,
        event.ctrlKey,
        event.metaKey,
        inTextField(event.target),
        textSelected(),
      );
      if (consumed) event.preventDefault();
    };
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('visibilitychange', onVisibility);
      window.removeEventListener('keydown', onKey);
    };
  }, [engine]);

  return <MainScreen engine={engine} model={model} texts={texts} onDragging={(on) => (dragging.current = on)} />;
}

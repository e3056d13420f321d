// Writes the view's TypeScript types (ui/web/src/generated/view-types.ts) with the engine's
// generator from the wasm build, and only when they changed, so that nothing rebuilds for nothing.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const repo = resolve(import.meta.dirname, '..');
export const viewTypesFile = resolve(repo, 'ui/web/src/generated/view-types.ts');

export function writeViewTypes(engineDir = resolve(repo, process.env.ZORPA_WASM_DIR ?? 'build/wasm/ui/bindings')) {
  const generator = resolve(engineDir, 'view_types.js');
  if (!existsSync(generator)) throw new Error(`${generator} is missing: build the wasm preset first (make wasm)`);
  const text = execFileSync(process.execPath, [generator], { encoding: 'utf8' });
  if (existsSync(viewTypesFile) && readFileSync(viewTypesFile, 'utf8') === text) return;
  mkdirSync(dirname(viewTypesFile), { recursive: true });
  writeFileSync(viewTypesFile, text);
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) writeViewTypes();

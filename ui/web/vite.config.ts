import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import preact from '@preact/preset-vite';
import tailwindcss from '@tailwindcss/vite';
import { defineConfig, type Plugin } from 'vite';
import { licences } from '../../scripts/gen-licenses.mjs';
import { flagAtlas } from '../../scripts/flag-atlas.mjs';
import { writeViewTypes } from '../../scripts/view-types.mjs';

const here = import.meta.dirname;
const repo = resolve(here, '../..');
// The engine's browser build; `make web` builds it into the wasm preset's folder.
const engineDir = resolve(repo, process.env.ZORPA_WASM_DIR ?? 'build/wasm/ui/bindings');

// The square flags the currency list can ask for, and no others, drawn into one picture.
const flags = flagAtlas({
  names: readFileSync(resolve(here, 'flag-names.txt'), 'utf8').split(/\s+/).filter(Boolean),
  source: resolve(repo, 'node_modules/flag-icons/flags/1x1'),
  out: resolve(repo, 'build/flag-atlas/flags.webp'),
});

// The Latin subset of the interface font is asked for by the start page itself, so that it arrives
// while the scripts load instead of after the first layout has found it missing.
function preloadFont(): Plugin {
  return {
    name: 'zorpa-preload-font',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(_html, context) {
        const font = Object.keys(context.bundle ?? {}).find((name) => /\/inter-latin-wght-normal-[^/]*\.woff2$/.test(name));
        if (!font) throw new Error('the Latin subset of the interface font is not in the bundle');
        return [
          { tag: 'link', attrs: { rel: 'preload', href: `/${font}`, as: 'font', type: 'font/woff2', crossorigin: '' }, injectTo: 'head' },
        ];
      },
    },
  };
}

// The view's types, generated from the engine's descriptions by the engine's own build.
function viewTypes(): Plugin {
  return { name: 'zorpa-view-types', buildStart: () => writeViewTypes(engineDir) };
}

export default defineConfig({
  root: here,
  // Absolute, so that the start page served at any path of the site finds its files.
  base: '/',
  publicDir: resolve(here, 'public'),
  plugins: [viewTypes(), preact(), tailwindcss(), flags, licences(), preloadFont()],
  resolve: {
    alias: { '@engine': engineDir },
  },
  build: {
    // ZORPA_WEB_OUT: the desktop window's copy, built over its own engine (ZORPA_WASM_DIR).
    outDir: resolve(repo, process.env.ZORPA_WEB_OUT ?? 'dist'),
    emptyOutDir: true,
    target: 'es2022',
    // Browsers that draw OKLCH themselves, so the palette ships as defined.
    cssTarget: ['chrome111', 'safari16.4', 'firefox128'],
    assetsInlineLimit: 0,
    reportCompressedSize: true,
  },
});

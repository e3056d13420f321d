#!/usr/bin/env node
// Completes a built interface folder (dist/) as an installable web app: the raster icons drawn
// from the product mark, the web manifest, and the offline worker (sw.js with its Workbox runtime).
// Usage: node shell/web/build-offline.mjs [--dir PATH]; run after `vite build`.
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { generateSW } from 'workbox-build';

// File names Vite gives its output: a dash and eight base64url characters before the extension.
export const hashedName = /^assets\/.+-[\w-]{8}\.\w+$/;

export const manifest = {
  name: 'Zorpa – Currency Calculator',
  short_name: 'Zorpa',
  description: 'Calculate in any currency and see it converted instantly.',
  start_url: './',
  scope: './',
  display: 'standalone',
  background_color: '#f4f4f5',
  theme_color: '#10b981',
  lang: 'en',
  icons: [
    { src: 'pwa-192.png', sizes: '192x192', type: 'image/png' },
    { src: 'pwa-512.png', sizes: '512x512', type: 'image/png' },
    { src: 'pwa-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
};

// The mark's square without its rounded corners. Its arrows lie within 30 % of the side from the
// centre, inside the 40 % safe zone of a maskable icon, so they keep their place and size.
function fullBleed(mark) {
  const square = mark.replace(/(<rect\b[^>]*?)\s+rx="[^"]*"/, '$1');
  if (square === mark) throw new Error('the product mark has no rounded square to widen');
  return square;
}

function render(svg, size, file) {
  const png = execFileSync('rsvg-convert', ['--width', String(size), '--height', String(size), '--format', 'png'], {
    input: svg,
    maxBuffer: 1 << 26,
  });
  writeFileSync(file, png);
}

function renderIcons(dir) {
  const mark = readFileSync(join(dir, 'favicon.svg'), 'utf8');
  render(mark, 192, join(dir, 'pwa-192.png'));
  render(mark, 512, join(dir, 'pwa-512.png'));
  render(fullBleed(mark), 512, join(dir, 'pwa-maskable-512.png'));
  // iOS rounds the corners itself and would fill transparent ones with black.
  render(fullBleed(mark), 180, join(dir, 'apple-touch-icon.png'));
}

export async function buildOffline(dir) {
  for (const needed of ['index.html', 'favicon.svg']) statSync(join(dir, needed));
  renderIcons(dir);
  writeFileSync(join(dir, 'manifest.json'), `${JSON.stringify(manifest, null, 2)}\n`);

  // A folder built before holds the previous worker; its runtime name may have changed since.
  for (const name of readdirSync(dir))
    if (name === 'sw.js' || /^workbox-.*\.js(\.map)?$/.test(name) || name === 'sw.js.map') rmSync(join(dir, name));

  const { count, size, warnings } = await generateSW({
    globDirectory: dir,
    // The start page, everything under assets/ (scripts, style sheet, fonts, the flags' picture,
    // the engine's .wasm) and the root's icons, licence text and manifest.
    globPatterns: ['index.html', 'assets/**/*', '*.{svg,png,txt,json}'],
    swDest: join(dir, 'sw.js'),
    dontCacheBustURLsMatching: hashedName,
    maximumFileSizeToCacheInBytes: 8 * 1024 * 1024,
    navigateFallback: 'index.html',
    skipWaiting: true,
    clientsClaim: true,
    cleanupOutdatedCaches: true,
    inlineWorkboxRuntime: false,
    sourcemap: false,
    mode: 'production',
  });
  // A file left out for its size, or a pattern that matched nothing, would break offline use.
  if (warnings.length) throw new Error(`offline worker: ${warnings.join('; ')}`);
  return { count, size };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const { values } = parseArgs({ options: { dir: { type: 'string', default: 'dist' } } });
  const dir = resolve(values.dir);
  try {
    const { count, size } = await buildOffline(dir);
    console.log(`offline worker: ${count} files precached, ${(size / 1024).toFixed(1)} KiB`);
  } catch (error) {
    console.error(`build-offline: ${error.message}`);
    process.exit(1);
  }
}

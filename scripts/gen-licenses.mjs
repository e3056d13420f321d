#!/usr/bin/env node
// The licence list of what ships: licenses.txt in the web build, written by a Vite plugin from the
// npm packages whose code or files end up in the bundle, and from the Debian copyright files of
// the C++ libraries the engine is compiled with and the desktop shell links.
// Usage in vite.config: plugins: [..., licences()]. From a shell, `node scripts/gen-licenses.mjs
// --native` prints the C++ part alone, to check it.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync, realpathSync } from 'node:fs';
import { dirname, join, sep } from 'node:path';

// The C++ libraries, each found by a file the build uses, so that its Debian package (and that
// package's copyright file) is the one actually installed. They follow the link lines of the
// engine's browser build (ui/bindings), the native engine (core), the desktop shell (shell/desktop)
// and its updater.
export const nativeComponents = [
  { name: 'JSON for Modern C++ (nlohmann-json), in the engine', file: '/usr/include/nlohmann/json.hpp' },
  { name: 'Emscripten runtime, libc++ and musl libc, in the engine', file: '/usr/share/emscripten/emcc.py' },
  { name: 'Brotli, in the desktop shell', library: 'libbrotlidec.so' },
  { name: 'GTK 4, in the desktop shell', library: 'libgtk-4.so' },
  { name: 'WebKitGTK 6.0, in the desktop shell', library: 'libwebkitgtk-6.0.so' },
  // The shell's other window backend, for systems whose GTK 4 is older than 4.14.
  { name: 'GTK 3, in the desktop shell', library: 'libgtk-3.so' },
  { name: 'WebKitGTK 4.1, in the desktop shell', library: 'libwebkit2gtk-4.1.so' },
  { name: 'libsoup 3, in the desktop shell', library: 'libsoup-3.0.so' },
  { name: 'libcurl, in the updater', library: 'libcurl.so' },
  { name: 'libarchive, in the updater', library: 'libarchive.so' },
  { name: 'libsodium, in the updater', library: 'libsodium.so' },
  { name: "libxml2, reading the central bank's rates in the native engine", library: 'libxml2.so' },
];

// Files the bundle carries that plugins made from these packages' files.
const emittedFrom = [
  { name: 'flag-icons', matches: (fileName) => /^assets\/flags-[\w-]{8}\.png$/.test(fileName) },
];

const licenceFile = /^(licen[cs]e|copying)(\.(md|txt))?$/i;

function run(command, args) {
  return execFileSync(command, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
}

// The installed path of a shared library, from the loader's cache.
function libraryPath(library) {
  const line = run('ldconfig', ['-p'])
    .split('\n')
    .find((l) => l.trim().startsWith(`${library}.`));
  if (!line) throw new Error(`${library} is not installed`);
  return line.split('=>').pop().trim();
}

// The Debian package that installed a file; merged /usr means dpkg may know it under /usr.
function debianPackage(file) {
  const real = realpathSync(file);
  for (const candidate of new Set([file, real, `/usr${real}`, real.replace(/^\/usr/, '')])) {
    try {
      return run('dpkg-query', ['-S', candidate]).split(':')[0].trim();
    } catch {}
  }
  throw new Error(`no Debian package holds ${file}`);
}

export function nativeLicences() {
  const seen = new Set();
  const sections = [];
  for (const component of nativeComponents) {
    const file = component.file ?? libraryPath(component.library);
    const pkg = debianPackage(file);
    if (seen.has(pkg)) continue;
    seen.add(pkg);
    const copyright = `/usr/share/doc/${pkg}/copyright`;
    if (!existsSync(copyright)) throw new Error(`${pkg} has no ${copyright}`);
    const version = run('dpkg-query', ['-W', '-f', '${Version}', pkg]).trim();
    sections.push({ title: `${component.name}: Debian package ${pkg} ${version}`, text: readFileSync(copyright, 'utf8') });
  }
  return sections;
}

// The folder of the package a file of node_modules belongs to.
function packageRoot(file) {
  const parts = file.split(sep);
  const at = parts.lastIndexOf('node_modules');
  if (at < 0) return null;
  const name = parts[at + 1]?.startsWith('@') ? parts.slice(at + 1, at + 3) : parts.slice(at + 1, at + 2);
  return [...parts.slice(0, at + 1), ...name].join(sep);
}

export function packageLicence(root) {
  const manifest = JSON.parse(readFileSync(join(root, 'package.json'), 'utf8'));
  const file = readdirSync(root).find((name) => licenceFile.test(name));
  if (!file) throw new Error(`${manifest.name} ships no licence file`);
  let text = readFileSync(join(root, file), 'utf8');
  // Vite's file goes on with the licences of the tools it bundles, which do not ship here.
  const bundled = text.indexOf('\n# Licenses of bundled dependencies');
  if (bundled > 0) text = text.slice(0, bundled);
  const licence = typeof manifest.license === 'string' ? manifest.license : 'see below';
  return { title: `${manifest.name} ${manifest.version} (${licence})`, text };
}

export function licenceText(npmSections, native) {
  const rule = '='.repeat(48);
  const block = ({ title, text }) => `${rule}\n${title}\n${rule}\n\n${text.trimEnd()}\n`;
  return [
    'Zorpa is built from the open-source components below, each with its licence.',
    '',
    `Web interface (npm packages): ${npmSections.length}`,
    `C++ libraries (Debian packages): ${native.length}`,
    '',
    ...npmSections.map(block),
    ...native.map(block),
  ].join('\n');
}

// The sections of a text that licenceText wrote.
export function parseLicenceText(text) {
  const rule = '='.repeat(48);
  const parts = text.split(`\n${rule}\n`);
  const sections = [];
  for (let i = 1; i + 1 < parts.length; i += 2)
    sections.push({ title: parts[i], text: parts[i + 1].replace(/^\n/, '').trimEnd() });
  return sections;
}

// Emits licenses.txt into the build with the packages that are in it.
export function licences() {
  let tailwind = false;
  let root = '';
  return {
    name: 'zorpa-licences',
    apply: 'build',
    configResolved(config) {
      root = config.root;
      // Tailwind's plugin writes the page's CSS (its base styles included) from the package.
      tailwind = config.plugins.some((p) => p.name.startsWith('@tailwindcss/vite'));
    },
    generateBundle(_options, bundle) {
      const roots = new Set();
      const add = (file) => {
        const at = packageRoot(file);
        if (at) roots.add(at);
      };
      for (const item of Object.values(bundle)) {
        if (item.type === 'chunk') {
          for (const [id, module] of Object.entries(item.modules)) {
            if (module.renderedLength === 0) continue;
            if (id.startsWith('\0vite/')) add(join(root, 'node_modules', 'vite', 'x'));
            else add(id.split('?')[0]);
          }
        } else {
          for (const name of item.originalFileNames ?? []) add(join(root, name));
          for (const source of emittedFrom)
            if (source.matches(item.fileName)) add(join(root, 'node_modules', source.name, 'x'));
        }
      }
      if (tailwind) add(join(root, 'node_modules', 'tailwindcss', 'x'));
      const resolved = [...roots].map((dir) => (existsSync(dir) ? dir : resolveUp(root, dir)));
      const npm = resolved
        .map(packageLicence)
        .sort((a, b) => a.title.localeCompare(b.title));
      this.emitFile({ type: 'asset', fileName: 'licenses.txt', source: licenceText(npm, nativeLicences()) });
    },
  };
}

// A package named under the project's root, looked for in node_modules folders further up.
function resolveUp(root, dir) {
  const tail = dir.slice(dir.lastIndexOf(`node_modules${sep}`));
  for (let at = root; ; at = dirname(at)) {
    const candidate = join(at, tail);
    if (existsSync(join(candidate, 'package.json'))) return candidate;
    if (dirname(at) === at) throw new Error(`${tail} is not installed`);
  }
}

if (process.argv[1] && realpathSync(process.argv[1]) === realpathSync(new URL(import.meta.url).pathname)) {
  if (!process.argv.includes('--native')) {
    console.error('usage: node scripts/gen-licenses.mjs --native');
    process.exit(2);
  }
  for (const { title } of nativeLicences()) console.log(title);
}

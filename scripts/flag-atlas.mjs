// The square flags as one picture: every flag the currency list can ask for, drawn by librsvg into
// one grid of tiles at build time and stored as lossless WebP (cwebp), which keeps every pixel in
// some 60 % of the PNG's bytes. A page then holds one decoded image for all its badges: with one
// image per flag, WebKit's web process kept about 70 MiB more once the picker had been scrolled.
// Usage in vite.config: plugins: [..., flagAtlas({ names, source, out })], `out` the .webp file;
// the view imports `virtual:flag-atlas` for the picture's URL and each flag's tile.
import { execFile, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { promisify } from 'node:util';

// 72 px covers the largest badge (2.25 rem, 36 px) at twice the pixel density. Around each tile a
// margin repeats the flag's edge, so that a badge scaled to any size samples no neighbour.
export const tile = 72;
export const margin = 2;
const pitch = tile + 2 * margin;

// The grid for `names` (in their order, row by row) and the SVG document that draws it.
export function atlasLayout(names, svgOf) {
  const columns = Math.ceil(Math.sqrt(names.length * 1.6));
  const rows = Math.ceil(names.length / columns);
  const images = names.map((name, i) => {
    const href = `data:image/svg+xml;base64,${Buffer.from(svgOf(name)).toString('base64')}`;
    const x = (i % columns) * pitch;
    const y = Math.floor(i / columns) * pitch;
    // The flag stretched over the margin first, then the flag itself over it.
    return (
      `<image x="${x}" y="${y}" width="${pitch}" height="${pitch}" preserveAspectRatio="none" href="${href}"/>` +
      `<image x="${x + margin}" y="${y + margin}" width="${tile}" height="${tile}" preserveAspectRatio="none" href="${href}"/>`
    );
  });
  const width = columns * pitch;
  const height = rows * pitch;
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}">${images.join('')}</svg>`;
  return { columns, rows, svg };
}

export function flagAtlas({ names, source, out }) {
  const id = 'virtual:flag-atlas';
  let module = '';
  return {
    name: 'zorpa-flag-atlas',
    async buildStart() {
      const { columns, rows, svg } = atlasLayout(names, (name) => readFileSync(`${source}/${name}.svg`));
      mkdirSync(dirname(out), { recursive: true });
      const base = out.replace(/\.webp$/, '');
      // The picture of the same drawing is made once: the window's copy of the interface, built
      // right after the web's, takes it as it is (cwebp -z 9 alone takes seconds).
      const drawn = existsSync(out) && existsSync(`${base}.svg`) && readFileSync(`${base}.svg`, 'utf8') === svg;
      if (!drawn) {
        rmSync(`${base}.svg`, { force: true });
        writeFileSync(`${base}.png`, execFileSync('rsvg-convert', ['--format', 'png'], { input: svg, maxBuffer: 1 << 28 }));
        await promisify(execFile)('cwebp', ['-quiet', '-lossless', '-z', '9', `${base}.png`, '-o', out]);
        writeFileSync(`${base}.svg`, svg);
      }
      const cells = Object.fromEntries(names.map((name, i) => [name, [i % columns, Math.floor(i / columns)]]));
      module =
        `import url from ${JSON.stringify(out)};\n` +
        `export const atlas = ${JSON.stringify({ columns, rows, tile, margin, cells })};\n` +
        'export const atlasUrl = url;\n';
    },
    resolveId: (request) => (request === id ? `\0${id}` : null),
    load: (resolved) => (resolved === `\0${id}` ? module : null),
  };
}

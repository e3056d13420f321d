// The licence list's pieces: package licences read from node_modules, the Debian copyright files of
// the C++ libraries, and the text they make. The built file itself is checked by web-sheets.test.mjs.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { describe, test } from 'node:test';
import { licenceText, nativeComponents, nativeLicences, packageLicence } from '../../scripts/gen-licenses.mjs';

const root = resolve(import.meta.dirname, '../..');
const modules = join(root, 'node_modules');

describe('licence list', () => {
  test('a package gives its name, version, licence and licence file', () => {
    for (const name of ['preact', '@dnd-kit/core', 'lucide-preact', '@fontsource-variable/inter']) {
      const manifest = JSON.parse(readFileSync(join(modules, name, 'package.json'), 'utf8'));
      const { title, text } = packageLicence(join(modules, name));
      assert.equal(title, `${name} ${manifest.version} (${manifest.license})`);
      assert.ok(text.length > 200, name);
    }
  });

  test("vite's entry leaves out the licences of the tools it bundles", () => {
    const { text } = packageLicence(join(modules, 'vite'));
    const whole = readFileSync(join(modules, 'vite', 'LICENSE.md'), 'utf8');
    assert.ok(text.length < whole.length / 10, `${text.length} of ${whole.length}`);
    assert.match(text, /MIT License/);
    assert.doesNotMatch(text, /bundled dependencies/);
  });

  test('every C++ library resolves to an installed Debian package with its copyright file', () => {
    const sections = nativeLicences();
    assert.equal(sections.length, nativeComponents.length);
    for (const { title, text } of sections) {
      const pkg = /Debian package (\S+) /.exec(title)?.[1];
      assert.ok(pkg && existsSync(`/usr/share/doc/${pkg}/copyright`), title);
      assert.equal(text, readFileSync(`/usr/share/doc/${pkg}/copyright`, 'utf8'));
    }
    assert.ok(sections.some((s) => s.title.includes('nlohmann-json3-dev')));
    assert.ok(sections.some((s) => s.title.includes('emscripten')));
    assert.ok(sections.some((s) => /^libxml2, .*: Debian package libxml2 /.test(s.title)));
  });

  test('the text counts its parts and gives each a headed block', () => {
    const text = licenceText(
      [{ title: 'a 1.0.0 (MIT)', text: 'MIT text\n\n' }],
      [{ title: 'lib: Debian package libx 2', text: 'copyright' }],
    );
    assert.match(text, /^Web interface \(npm packages\): 1$/m);
    assert.match(text, /^C\+\+ libraries \(Debian packages\): 1$/m);
    assert.match(text, /^=+\na 1\.0\.0 \(MIT\)\n=+\n\nMIT text\n/m);
    assert.ok(text.indexOf('a 1.0.0') < text.indexOf('lib: Debian package'));
    for (const line of text.split('\n')) assert.ok(line.length <= 80, line);
  });
});

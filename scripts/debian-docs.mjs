#!/usr/bin/env node
// The Debian package's copyright (machine-readable format 1.0) and changelog.gz. The copyright
// names the project's licence and the licences of what its programs carry inside them: the
// interface's npm packages and the C++ code compiled in, as the interface's licences page lists
// them (licenses.txt of the web build). The changelog has one entry per release of the metainfo.
//
//   node scripts/debian-docs.mjs --out DIR --version V --maintainer 'NAME <MAIL>'
//        --metainfo FILE --licence LICENSE [--interface-licences licenses.txt]
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';

import { nativeLicences, parseLicenceText } from './gen-licenses.mjs';

// A machine-readable copyright file's paragraphs, each a map of field name to value.
export function dep5Paragraphs(text) {
  return text
    .split(/\n[ \t]*\n/)
    .map((block) => {
      const fields = {};
      let name = null;
      for (const line of block.split('\n')) {
        const field = /^([\w-]+):\s?(.*)$/.exec(line);
        if (field && !/^\s/.test(line)) fields[(name = field[1])] = field[2];
        else if (name) fields[name] += `\n${line}`;
      }
      return fields;
    })
    .filter((fields) => Object.keys(fields).length);
}

// npm's names for licences and Debian's.
const debianName = (name) => ({ MIT: 'Expat' })[name] ?? name;
const licenceNames = (expression) => expression.split(/\s+(?:and|or)\s+|,\s*/).map((n) => n.trim()).filter(Boolean);

// A licence text without its title and copyright lines, the part every holder shares.
function licenceBody(text) {
  const lines = text.replace(/\r/g, '').split('\n');
  const from = lines.findIndex((line, i) => i > 0 && /^\s*$/.test(lines[i - 1]) && !/^\s*(copyright|\(c\)|mit license|isc license)/i.test(line) && line.trim());
  return lines.slice(Math.max(from, 0)).join('\n').trim();
}

const holders = (text) =>
  text
    .split('\n')
    .filter((line) => /^\s*copyright\s*(\(c\)|©|\d)/i.test(line))
    // Some lines name the holder twice: "Copyright 2016 A font.ttf: Copyright 2016 A".
    .flatMap((line) => line.trim().split(/\s*(?:\S+:\s+)?copyright\s*(?:\(c\)|©)?\s*/i))
    .filter(Boolean);

// Each component that is carried inside a program: its name, holders, licence and licence texts.
export function components(sections) {
  const found = [];
  for (const { title, text } of sections) {
    const npm = /^(\S+) (\S+) \((.+)\)$/.exec(title);
    if (npm) {
      const licence = debianName(npm[3]);
      found.push({ name: `${npm[1]} ${npm[2]}`, holders: holders(text), licence, texts: { [licence]: licenceBody(text) } });
      continue;
    }
    // C++ code compiled into the engine; shared libraries the shell links come with their own
    // Debian packages and copyright files.
    const debian = /^(.+), in the engine: Debian package (\S+) (\S+)$/.exec(title);
    if (!debian) continue;
    const paragraphs = dep5Paragraphs(text);
    const all = paragraphs.find((p) => p.Files?.trim() === '*');
    if (!all) throw new Error(`${debian[2]}'s copyright names no Files: *`);
    const texts = {};
    for (const p of paragraphs) if (!p.Files && p.License && p.License.includes('\n')) {
      const [name, ...body] = p.License.split('\n');
      texts[name.trim()] = body.map((line) => line.replace(/^ /, '')).join('\n').replace(/^\.$/gm, '').trim();
    }
    found.push({
      name: `${debian[1]} (Debian package ${debian[2]} ${debian[3]})`,
      holders: all.Copyright.split('\n').map((l) => l.trim()).filter(Boolean),
      licence: all.License.split('\n')[0].trim(),
      texts,
    });
  }
  return found;
}

const field = (name, lines) => `${name}: ${lines[0]}${lines.slice(1).map((l) => `\n ${l}`).join('')}`;
const body = (text) => text.split('\n').map((l) => (l.trim() ? ` ${l}` : ' .')).join('\n');

export function copyright({ projectLicence, carried }) {
  const project = holders(projectLicence);
  const own = { Files: '*', holders: project, licence: 'Expat' };
  const texts = new Map([['Expat', licenceBody(projectLicence)]]);
  const paragraphs = [
    'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\nUpstream-Name: Zorpa\nSource: https://brenlow.com',
    [field('Files', [own.Files]), field('Copyright', own.holders), `License: ${own.licence}`].join('\n'),
  ];
  for (const [file, parts] of Object.entries(carried)) {
    if (!parts.length) continue;
    const names = [...new Set(['Expat', ...parts.flatMap((p) => licenceNames(p.licence))])];
    for (const part of parts)
      for (const [name, text] of Object.entries(part.texts)) if (!texts.has(name) && names.includes(name)) texts.set(name, text);
    paragraphs.push([
      field('Files', [file]),
      field('Copyright', [...new Set([...project, ...parts.flatMap((p) => p.holders)])]),
      `License: ${names.join(' and ')}`,
      field('Comment', [
        'Besides its own code, the program carries inside it:',
        ...parts.map((p) => `${p.name}, ${p.licence}`),
      ]),
    ].join('\n'));
  }
  for (const [name, text] of texts) paragraphs.push(`License: ${name}\n${body(text)}`);
  const missing = paragraphs.flatMap((p) => /^License: (.+)$/m.exec(p)?.[1] ?? []).flatMap(licenceNames).filter((n) => !texts.has(n));
  if (missing.length) throw new Error(`no licence text for ${[...new Set(missing)].join(', ')}`);
  return `${paragraphs.join('\n\n')}\n`;
}

// Debian's changelog from the metainfo's releases, newest first as both keep them.
export function changelog({ metainfo, maintainer }) {
  const releases = [...metainfo.matchAll(/<release\s+version="([^"]+)"\s+date="(\d{4}-\d\d-\d\d)"/g)];
  if (!releases.length) throw new Error('the metainfo lists no release');
  return releases
    .map(([, version, date]) => {
      const when = new Date(`${date}T12:00:00Z`).toUTCString().replace(/^(\w+), (\d+) (\w+) (\d+) (.*) GMT$/, '$1, $2 $3 $4 $5 +0000');
      return `zorpa (${version}) stable; urgency=medium\n\n  * Release ${version}.\n\n -- ${maintainer}  ${when}\n`;
    })
    .join('\n');
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const { values } = parseArgs({
    options: Object.fromEntries(['out', 'version', 'maintainer', 'metainfo', 'licence', 'interface-licences'].map((n) => [n, { type: 'string' }])),
  });
  const metainfo = readFileSync(values.metainfo, 'utf8');
  const listed = /<release\s+version="([^"]+)"/.exec(metainfo)?.[1];
  if (listed !== values.version) throw new Error(`the metainfo's newest release is ${listed}, the project's version ${values.version}`);
  const page = values['interface-licences'];
  const npm = page && existsSync(page) ? parseLicenceText(readFileSync(page, 'utf8')).filter((s) => !/: Debian package /.test(s.title)) : [];
  const engine = components(nativeLicences());
  const json = engine.filter((c) => c.name.startsWith('JSON for Modern C++'));
  mkdirSync(values.out, { recursive: true });
  writeFileSync(join(values.out, 'copyright'), copyright({
    projectLicence: readFileSync(values.licence, 'utf8'),
    carried: { 'usr/bin/zorpa': [...components(npm), ...engine], 'usr/bin/zorpa-cli': json },
  }));
  writeFileSync(join(values.out, 'changelog.gz'), gzipSync(changelog({ metainfo, maintainer: values.maintainer }), { level: 9 }));
}

#!/usr/bin/env node
// Makes the site a static host serves from the web build's files: the game's three files and the
// page's script under names that carry their content's hash (frostpeak.<hash>.js, .wasm, .data,
// page.<hash>.js), so a browser may keep them for good and never pairs the wasm of one build with
// the script or data of another; index.html naming them, with the build's id; the service worker
// (sw.js) that keeps one build's files for play without a network; the manifest and the icons;
// and beside every file that shrinks, its brotli (.br) and gzip (.gz) copy for the server to send.
//   node tools/web/make-site.js BUILD_DIR SITE_DIR
// BUILD_DIR holds frostpeak.{js,wasm,data} and the page's files as web/ has them (index.html,
// page.js, sw.js, manifest.webmanifest, icons/); SITE_DIR is made anew.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [from, to] = process.argv.slice(2);
if (!from || !to) {
  console.error('usage: make-site.js BUILD_DIR SITE_DIR');
  process.exit(2);
}
const read = (name) => fs.readFileSync(path.join(from, name));
const hash = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);
const versioned = (name, bytes) => name.replace(/\.(\w+)$/, `.${hash(bytes)}.$1`);

// Replaces the one line of `text` that holds `marker`, or fails: a page that lost its marker
// would be served with the wrong names.
function replaceLine(text, marker, line, file) {
  const lines = text.split('\n');
  const at = lines.findIndex((l) => l.includes(marker));
  if (at < 0) throw new Error(`${file} has no line with "${marker}"`);
  lines[at] = line;
  return lines.join('\n');
}

// The game's files: their names follow their bytes. The script names the data's file list, so
// the two change together; the wasm and the script are linked as a pair.
const game = {};
for (const kind of ['js', 'wasm', 'data']) {
  const bytes = read(`frostpeak.${kind}`);
  game[kind] = { name: versioned(`frostpeak.${kind}`, bytes), bytes };
}
const icons = fs.readdirSync(path.join(from, 'icons')).filter((f) => f.endsWith('.png')).sort();
// One id for the build as a whole: the game's files and every file of the page as web/ has them.
const build = hash(Buffer.concat([
  ...Object.values(game).map((f) => Buffer.from(f.name)),
  ...['page.js', 'index.html', 'sw.js', 'manifest.webmanifest'].map(read),
  ...icons.map((f) => read(path.join('icons', f))),
]));
const site = {
  build,
  files: { script: game.js.name, wasm: game.wasm.name, data: game.data.name },
  sizes: { wasm: game.wasm.bytes.length, data: game.data.bytes.length },
};
const pageText = replaceLine(read('page.js').toString(), '@site@',
                             `  const site = ${JSON.stringify(site)};  // @site@`, 'page.js');
const page = { name: versioned('page.js', Buffer.from(pageText)), bytes: Buffer.from(pageText) };

let html = read('index.html').toString();
html = html.replace('<script src="page.js">', `<script src="${page.name}">`);
if (!html.includes(page.name)) throw new Error('index.html does not load page.js');
html = replaceLine(html, 'make-site.js writes its preloads here', [
  `<meta name="frostpeak-build" content="${build}">`,
  // Fetched from the start, beside the page's own script, which takes them up (page.js).
  `<link rel="preload" href="${game.wasm.name}" as="fetch" crossorigin="anonymous">`,
  `<link rel="preload" href="${game.data.name}" as="fetch" crossorigin="anonymous">`,
  `<link rel="preload" href="${game.js.name}" as="script">`,
].join('\n'), 'index.html');

const kept = ['index.html', 'manifest.webmanifest', page.name, game.js.name, game.wasm.name,
              game.data.name, ...icons.map((f) => `icons/${f}`)];
const worker = replaceLine(read('sw.js').toString(), '@site@',
                           `const site = ${JSON.stringify({ build, files: kept })};  // @site@`,
                           'sw.js');

const files = new Map([
  ['index.html', Buffer.from(html)],
  ['sw.js', Buffer.from(worker)],
  ['manifest.webmanifest', read('manifest.webmanifest')],
  [page.name, page.bytes],
  ...Object.values(game).map((f) => [f.name, f.bytes]),
  ...icons.map((f) => [`icons/${f}`, read(path.join('icons', f))]),
]);

fs.rmSync(to, { recursive: true, force: true });
fs.mkdirSync(path.join(to, 'icons'), { recursive: true });
const sizes = [];
for (const [name, bytes] of files) {
  fs.writeFileSync(path.join(to, name), bytes);
  const row = { name, bytes: bytes.length };
  // PNG is compressed already.
  if (!name.endsWith('.png')) {
    const br = zlib.brotliCompressSync(bytes, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    } });
    const gz = zlib.gzipSync(bytes, { level: 9 });
    if (br.length < bytes.length) fs.writeFileSync(path.join(to, `${name}.br`), br);
    if (gz.length < bytes.length) fs.writeFileSync(path.join(to, `${name}.gz`), gz);
    Object.assign(row, { br: br.length, gzip: gz.length });
  }
  sizes.push(row);
}
// Beside the site, not in it: what each file weighs, sent as it is and compressed.
fs.writeFileSync(path.join(from, 'site-sizes.json'),
                 JSON.stringify({ build, files: sizes }, null, 1) + '\n');
console.log(`site ${build}: ${sizes.reduce((n, r) => n + (r.br ?? r.bytes), 0)} bytes as brotli`);

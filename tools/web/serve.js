#!/usr/bin/env node
// Serves a folder (the web build's site, build/web/site) on 127.0.0.1 and prints its address.
//   node tools/web/serve.js [DIR=build/web/site] [PORT=8080]   (PORT 0: any free port)
// Also used by the browser test and the load bench, which take the address from the first line.
// As a static host should: a file's brotli or gzip copy (<file>.br, .gz, written by the build)
// where the browser accepts it, with Content-Encoding; an ETag on every answer, and 304 for a
// copy the browser has; versioned names (a hash in the name) kept a year and never asked again,
// everything else asked again each time (Cache-Control: no-cache).
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};
const versioned = /\.[0-9a-f]{12}\.\w+$/;

// The encodings the request accepts, by its Accept-Encoding (q=0 refuses one).
function accepted(req) {
  const ok = new Set();
  for (const part of (req.headers['accept-encoding'] || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) ok.add(name);
  }
  return ok;
}

// The copy to send: brotli, gzip or the file itself, with its stat.
function pick(file, encodings) {
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!encodings.has(encoding) && !encodings.has('*')) continue;
    try {
      return { path: file + suffix, encoding, stat: fs.statSync(file + suffix) };
    } catch {}
  }
  return { path: file, encoding: null, stat: fs.statSync(file) };
}

function serve(dir, port, host = '127.0.0.1') {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    // Only files inside the folder.
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    let copy;
    try {
      copy = pick(file, accepted(req));
      if (!copy.stat.isFile()) throw new Error('not a file');
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': versioned.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      ETag: `"${copy.stat.size.toString(16)}-${Math.floor(copy.stat.mtimeMs).toString(16)}` +
            `${copy.encoding ? '-' + copy.encoding : ''}"`,
      Vary: 'Accept-Encoding',
    };
    if (copy.encoding) headers['Content-Encoding'] = copy.encoding;
    const known = (req.headers['if-none-match'] || '').split(',').map((t) => t.trim());
    if (known.includes(headers.ETag) || known.includes('*')) {
      res.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = copy.stat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    fs.createReadStream(copy.path).on('error', () => res.destroy()).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const dir = process.argv[2] || 'build/web/site';
  const port = Number(process.argv[3] || 8080);
  serve(dir, port).then(
    (server) => console.log(`http://127.0.0.1:${server.address().port}/`),
    (err) => {
      console.error(`serve: ${err.message}`);
      process.exit(1);
    },
  );
}

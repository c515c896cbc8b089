// The site as a phone keeps it: the server's answers (compressed copies, ETags, caching by
// name), installable with no error Chromium can name, a visit with the server gone reaching the
// menu from the service worker's cache, and a second build served in place of the first taken
// up whole on a later visit, its old cache gone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { build, launch, look, phonePage, root, serve, settled, site, until, waitFor } from './browser-tools.mjs';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'frostpeak-site-'));
test.after(() => fs.rmSync(work, { recursive: true, force: true }));

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

const buildId = (dir) =>
  /<meta name="frostpeak-build" content="(\w+)">/.exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'))[1];

test('the server sends the compressed copy the browser takes, with an ETag and caching by name', async () => {
  const server = await serve(site, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  try {
    const wasm = fs.readdirSync(site).find((f) => /^frostpeak\.\w+\.wasm$/.test(f));
    const cases = [
      { accept: 'gzip, deflate, br', encoding: 'br' },
      { accept: 'gzip', encoding: 'gzip' },
      { accept: 'br;q=0, gzip', encoding: 'gzip' },
      { accept: '', encoding: undefined },
    ];
    for (const c of cases) {
      const r = await get(base + wasm, { 'Accept-Encoding': c.accept });
      assert.equal(r.status, 200, c.accept);
      assert.equal(r.headers['content-encoding'], c.encoding, c.accept);
      assert.equal(r.headers['content-type'], 'application/wasm');
      assert.equal(r.headers['cache-control'], 'public, max-age=31536000, immutable');
      assert.match(r.headers.vary, /Accept-Encoding/);
      const suffix = { br: '.br', gzip: '.gz' }[c.encoding] ?? '';
      assert.equal(Number(r.headers['content-length']), fs.statSync(path.join(site, wasm + suffix)).size);
      // The copy the browser has is not sent again.
      const again = await get(base + wasm, { 'Accept-Encoding': c.accept, 'If-None-Match': r.headers.etag });
      assert.equal(again.status, 304, c.accept);
      assert.equal(again.body.length, 0);
    }
    // Names without a hash are asked for again each time; the page and its worker among them.
    for (const name of ['', 'sw.js', 'manifest.webmanifest']) {
      const r = await get(base + name, { 'Accept-Encoding': 'br' });
      assert.equal(r.status, 200, name);
      assert.equal(r.headers['cache-control'], 'no-cache', name);
      assert.ok(r.headers.etag, name);
    }
    assert.equal((await get(base + '../CMakeCache.txt')).status, 404);
  } finally {
    server.close();
  }
});

test('installable, played offline after the first visit, and a second build taken up whole',
     { timeout: 240000 }, async () => {
  // The first build, served from a folder whose contents the test replaces with the second's.
  const served = path.join(work, 'served');
  fs.cpSync(site, served, { recursive: true });
  const first = buildId(site);
  // The second: the same game with each of its four files changed in a way that leaves it
  // working (a comment, a custom section at the wasm's end, bytes past the data's last file), so
  // every one of them has a name of its own.
  const secondIn = path.join(work, 'second-in'), second = path.join(work, 'second');
  fs.mkdirSync(secondIn);
  for (const f of ['frostpeak.js', 'frostpeak.wasm', 'frostpeak.data', 'index.html', 'page.js',
                   'sw.js', 'manifest.webmanifest', 'icons'])
    fs.cpSync(path.join(build, f), path.join(secondIn, f), { recursive: true });
  const mark = Buffer.from('the second build');
  fs.appendFileSync(path.join(secondIn, 'page.js'), `// ${mark}\n`);
  fs.appendFileSync(path.join(secondIn, 'frostpeak.js'), `\n// ${mark}\n`);
  fs.appendFileSync(path.join(secondIn, 'frostpeak.wasm'),
                    Buffer.concat([Buffer.from([0, 1 + mark.length, mark.length]), mark]));
  fs.appendFileSync(path.join(secondIn, 'frostpeak.data'), mark);
  execFileSync(process.execPath, [path.join(root, 'tools/web/make-site.js'), secondIn, second]);
  const next = buildId(second);
  assert.notEqual(next, first);
  // The game's files a page loaded (its script, the game's script, wasm and data), and whose.
  const gameFiles = (loaded) => loaded.filter((f) => /^(frostpeak|page)\.\w+\.(js|wasm|data)$/.test(f));
  const ofBuild = (dir, files) => files.filter((f) => fs.existsSync(path.join(dir, f)));
  const firstNames = gameFiles(fs.readdirSync(site)), secondNames = gameFiles(fs.readdirSync(second));
  assert.equal(firstNames.length, 4);
  assert.deepEqual(ofBuild(site, secondNames), []);

  let server = await serve(served, 0);
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/`;
  const browser = await settled(await launch());
  const stop = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  try {
    const problems = [];
    const page = await phonePage(browser, problems);
    await page.goto(url);
    await until(page, 'the menu', (d) => d.scene === 'Entry');
    const cdp = await page.createCDPSession();
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const icons = JSON.parse(manifest.data).icons.map((i) => `${i.sizes} ${i.purpose}`);
    assert.deepEqual(icons, ['192x192 any', '512x512 any', '512x512 maskable']);
    assert.equal(await look(page, "document.querySelector('link[rel=apple-touch-icon]').href"),
                 `${url}icons/apple-touch-icon.png`);
    // The service worker has kept the build once it controls the page.
    const state = `(async () => ({
      controlled: !!navigator.serviceWorker.controller,
      waiting: !!(await navigator.serviceWorker.getRegistration())?.waiting,
      caches: await caches.keys(),
      build: document.querySelector('meta[name=frostpeak-build]').content,
      loaded: performance.getEntriesByType('resource').map((e) => e.name.split('/').pop()),
    }))()`;
    await waitFor(page, 'the worker in control', state, (s) => s.controlled);
    assert.deepEqual((await look(page, state)).caches, [`frostpeak-${first}`]);

    // No server: the next visit plays from the cache.
    await page.close();
    await stop();
    const offline = await phonePage(browser, problems);
    await offline.goto(url);
    await until(offline, 'the menu without a server', (d) => d.scene === 'Entry');
    await offline.close();

    // The second build on the server. The visit after it still plays the first (kept whole),
    // while the browser installs the second beside it; the level it starts writes the save.
    fs.rmSync(served, { recursive: true });
    fs.cpSync(second, served, { recursive: true });
    server = await serve(served, port);
    const during = await phonePage(browser, problems);
    await during.goto(`${url}?scene=1`);
    const played = await until(during, 'level 1 of the first build', (d) => d.scene === '1');
    assert.ok(played.save, 'a save record was written');
    await look(during, 'window.frostpeakSaved()');
    const waiting = await waitFor(during, 'the second build waiting', state, (s) => s.waiting);
    assert.equal(waiting.build, first);
    assert.deepEqual(gameFiles(waiting.loaded).sort(), firstNames.sort());
    assert.deepEqual(waiting.caches.sort(), [`frostpeak-${first}`, `frostpeak-${next}`].sort());
    await during.close();

    // The visit after that hands over before the game starts and plays the second build whole,
    // on the saved files of the first; the first's cache is gone.
    const later = await phonePage(browser, problems);
    await later.goto(url);
    const menu = await until(later, 'the menu of the second build', (d) => d.scene === 'Entry');
    const now = await waitFor(later, 'the second build in control', state,
                              (s) => s.controlled && s.build === next);
    assert.deepEqual(now.caches, [`frostpeak-${next}`]);
    assert.deepEqual(gameFiles(now.loaded).sort(), secondNames.sort());
    assert.deepEqual(menu.save, played.save);

    // And the second build reloads without a server too.
    await stop();
    await later.reload();
    await until(later, 'the second build without a server', (d) => d.scene === 'Entry');
    assert.equal((await look(later, state)).build, next);
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});

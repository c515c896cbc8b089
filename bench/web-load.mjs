#!/usr/bin/env node
// The site's first and return visit on a phone's slow link: headless Chromium (the browser test's
// tools) at 844x390 with touch, the page's network held to 1.6 Mbps down, 750 kbps up and 150 ms
// of round trip (CDP's network emulation), the site served by tools/web/serve.js. Prints, for
// each visit, the time from the navigation to the game's first frame (the page's own mark) and
// the bytes the server sent (headers and bodies, the service worker's fetches included).
//   bench/web-load.mjs [SITE_DIR=build/web/site] [RUNS=1]

import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const tools = await import(path.join(root, 'tests/web/browser-tools.mjs'));
const { launch, phonePage, serve, waitFor } = tools;
const site = path.resolve(process.argv[2] || tools.site);
const runs = Number(process.argv[3] || 1);

const link = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

async function visit(browser, url, sent) {
  const problems = [];
  const page = await phonePage(browser, problems);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', link);
  const before = sent();
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const ms = await waitFor(page, 'the first frame',
    "performance.getEntriesByName('frostpeak-first-frame')[0]?.startTime ?? null",
    (t) => t !== null, 120000);
  // Whatever the service worker fetches to keep the build goes on after the first frame.
  await new Promise((r) => setTimeout(r, 3000));
  const bytes = sent() - before;
  await waitFor(page, 'the worker in control', '!!navigator.serviceWorker.controller', (c) => c, 60000);
  await page.close();
  if (problems.length) throw new Error(problems.join('\n'));
  return { ms, bytes };
}

for (let run = 0; run < runs; ++run) {
  const server = await serve(site, 0);
  // Every byte the server writes, counted on its connections.
  const sockets = new Set();
  let closed = 0;
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => {
      closed += s.bytesWritten;
      sockets.delete(s);
    });
  });
  const sent = () => closed + [...sockets].reduce((n, s) => n + s.bytesWritten, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    const first = await visit(browser, url, sent);
    const back = await visit(browser, url, sent);
    for (const [name, v] of [['first visit', first], ['return visit', back]])
      console.log(`${name}: first frame after ${(v.ms / 1000).toFixed(2)} s, ${v.bytes.toLocaleString('en')} bytes sent`);
  } finally {
    await browser.close();
    server.close();
  }
}

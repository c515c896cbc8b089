// What the browser tests and the load bench share: Chromium started as a phone's browser, the
// page's own values read without a gesture, the game's state polled, and the site served.
//   FROSTPEAK_WEB_BUILD (default build/web; its site in site/), CHROMIUM (default: on PATH)
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
export const puppeteer = require('puppeteer-core');
export const { serve } = require('../../tools/web/serve.js');
export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const build = path.resolve(process.env.FROSTPEAK_WEB_BUILD || path.join(root, 'build/web'));
export const site = path.join(build, 'site');

// A phone held sideways, and two of its sizes in CSS pixels.
export const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                       isLandscape: true };
export const smallPhone = { ...phone, width: 667, height: 375, deviceScaleFactor: 2 };

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

export async function launch(extraArgs = []) {
  // No GPU here: WebGL is SwiftShader's, asked for by name, as Chromium's automatic fall-back to
  // it (which it warns about) is going away.
  const args = ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                ...extraArgs];
  // Chromium refuses to start as root with its sandbox on; users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'frostpeak-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args,
    // Puppeteer turns the popup blocker off; PRIVACY must get past it as on a phone.
    ignoreDefaultArgs: ['--disable-popup-blocking'],
    userDataDir: profile,
  });
  // The profile is this browser's alone: it goes once the browser has ended (closing waits for
  // its process, which writes there until it ends).
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  };
  return browser;
}

// A phone's browser has long been running when the game is opened. One just started holds back
// part of its own work until it counts its start as done (its first page loaded and quiet, or a
// minute on), and a service worker's look for a newer build is part of it: the game drawing its
// drifting menu on the first page would put that look off for the minute. Waits, on the blank
// page the browser opens with, for the mark Chromium keeps of that moment (a few seconds), or
// for the minute to be over where it keeps none.
export async function settled(browser) {
  const session = await browser.target().createCDPSession();
  const mark = { name: 'Startup.BrowserStartupCompleteReason' };
  const end = Date.now() + 70000;
  while (Date.now() < end && !(await session.send('Browser.getHistogram', mark).catch(() => null)))
    await new Promise((r) => setTimeout(r, 100));
  await session.detach();
  return browser;
}

// A page that collects the page's errors into `problems`.
export async function phonePage(browser, problems, viewport = phone) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => problems.push(String(e)));
  // DevTools' touches are dispatched as not cancelable, so Chromium notes each preventDefault
  // of the game's touch handlers; a finger on a phone is cancelable (touch-action: none).
  const devtoolsTouch = /^Ignored attempt to cancel a touch\w+ event with cancelable=false/;
  page.on('console', (m) => {
    if (m.type() === 'error' && !devtoolsTouch.test(m.text())) problems.push(m.text());
  });
  await page.emulate({ viewport, userAgent: await browser.userAgent() });
  return page;
}

// Reads an expression's value on the page. Not through page.evaluate: that runs as a user gesture,
// and its activation would let the page start sound, go fullscreen or open a popup without the
// player's touch that the test means to show does it.
const sessions = new WeakMap();
export async function look(page, expression) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const r = await sessions.get(page).send('Runtime.evaluate',
    { expression, returnByValue: true, awaitPromise: true, userGesture: false });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description}`);
  return r.result.value;
}

// Polls `expression` on the page until `ready` holds for its value; returns that value.
export async function waitFor(page, what, expression, ready, ms = 30000) {
  const end = Date.now() + ms;
  let last = null;
  while (Date.now() < end) {
    last = await look(page, expression);
    if (ready(last)) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}; last: ${JSON.stringify(last)?.slice(0, 300)}`);
}

// Polls the game's state until `ready` holds for it; returns that state.
export function until(page, what, ready, ms = 30000) {
  return waitFor(page, what, 'window.frostpeakDump && window.frostpeakDump()',
                 (d) => !!d && ready(d), ms);
}

export const object = (dump, p) => dump.objects.find((o) => o.path === p);

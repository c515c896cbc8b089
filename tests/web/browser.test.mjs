// The web build played in headless Chromium at a phone's size: PRIVACY and PLAY tapped (the first
// tap starts the sound and makes the page fullscreen), the climber walked right with one finger
// while another taps jump, the game's own state read from the page, a screenshot, the hint to
// turn a phone held upright, a second tab kept from a second game, and the save record and the
// player's settings file (the first climb's signs) still there after a reload.
//   FROSTPEAK_WEB_BUILD (default build/web), CHROMIUM (default: chromium on PATH)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const require = createRequire(import.meta.url);
const { serve } = require('../../tools/web/serve.js');
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const build = path.resolve(process.env.FROSTPEAK_WEB_BUILD || path.join(root, 'build/web'));
const shots = path.join(path.dirname(build), 'web-test');

const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                isLandscape: true };

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

async function launch() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  // Chromium refuses to start as root with its sandbox on; users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args,
    // Puppeteer turns the popup blocker off; PRIVACY must get past it as on a phone.
    ignoreDefaultArgs: ['--disable-popup-blocking'],
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'frostpeak-chromium-')),
  });
}

// Reads an expression's value on the page. Not through page.evaluate: that runs as a user gesture,
// and its activation would let the page start sound, go fullscreen or open a popup without the
// player's touch that the test means to show does it.
const sessions = new WeakMap();
async function look(page, expression) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const r = await sessions.get(page).send('Runtime.evaluate',
    { expression, returnByValue: true, awaitPromise: true, userGesture: false });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description}`);
  return r.result.value;
}

// Polls the game's state until `ready` holds for it; returns that state.
async function until(page, what, ready, ms = 30000) {
  const end = Date.now() + ms;
  let last = null;
  while (Date.now() < end) {
    last = await look(page, 'window.frostpeakDump && window.frostpeakDump()');
    if (last && ready(last)) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)?.slice(0, 300)}`);
}

const object = (dump, p) => dump.objects.find((o) => o.path === p);

// The centre of an interface button in CSS pixels: the canvas is 1080 units high, y up, and
// as wide as the screen's shape; the buttons sit on point anchors of the full-screen canvas.
function buttonCentre(dump, p) {
  const rt = object(dump, p).components.RectTransform;
  const unit = phone.height / 1080;
  const canvas = [phone.width / unit, 1080];
  const x = rt.anchorMin[0] * canvas[0] + rt.anchoredPosition[0] + (0.5 - rt.pivot[0]) * rt.sizeDelta[0];
  const y = rt.anchorMin[1] * canvas[1] + rt.anchoredPosition[1] + (0.5 - rt.pivot[1]) * rt.sizeDelta[1];
  return { x: x * unit, y: phone.height - y * unit };
}

test('the page plays level 1 by touch at a phone\'s size and keeps the save over a reload',
     { timeout: 180000 }, async () => {
  const server = await serve(build, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push(String(e)));
    // DevTools' touches are dispatched as not cancelable, so Chromium notes each preventDefault
    // of the game's touch handlers; a finger on a phone is cancelable (touch-action: none).
    const devtoolsTouch = /^Ignored attempt to cancel a touch\w+ event with cancelable=false/;
    page.on('console', (m) => {
      if (m.type() === 'error' && !devtoolsTouch.test(m.text())) problems.push(m.text());
    });
    await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
    await page.goto(url);
    const menu = await until(page, 'the menu', (d) => d.scene === 'Entry');
    // What a phone's browser allows only after the player's first gesture.
    const gestured = () => look(page,
      '({ sound: Module.SDL2?.audioContext?.state, fullscreen: !!document.fullscreenElement })');
    assert.deepEqual(await gestured(), { sound: 'suspended', fullscreen: false });

    // The canvas fills the page at the device's pixel ratio; a page cannot quit, so no EXIT.
    const size = await look(page, '[canvas.width, canvas.height]');
    assert.deepEqual(size, [phone.width * 3, phone.height * 3]);
    assert.equal(object(menu, 'Canvas/ExitButton').active, false);

    const touch = await page.createCDPSession();
    const send = (type, points) => touch.send('Input.dispatchTouchEvent',
      { type, touchPoints: points.map(([id, p]) => ({ id, x: p.x, y: p.y })) });
    // A tap: the finger lifts once the game has seen the button held.
    const tap = async (dump, button) => {
      await send('touchStart', [[0, buttonCentre(dump, button)]]);
      await until(page, `${button} held`, (d) => object(d, button)?.components.Button.held > 0);
      await send('touchEnd', []);
    };

    // PRIVACY opens the policy in a new tab: the popup blocker lets it through, as it was opened
    // within the touch. (The page does not load here: there is no network.)
    const policy = JSON.parse(fs.readFileSync(path.join(root, 'assets/settings.json'))).privacyPolicyUrl;
    const opened = browser.waitForTarget((t) => t.url() === policy, { timeout: 10000 });
    await tap(menu, 'Canvas/PolicyButton');
    await (await (await opened).page())?.close();
    await page.bringToFront();

    await tap(menu, 'Canvas/PlayButton');
    const level = await until(page, 'level 1', (d) => d.scene === '1' && object(d, 'Climber'));
    assert.deepEqual(await gestured(), { sound: 'running', fullscreen: true });
    const start = object(level, 'Climber').position;

    // One finger holds the right-hand button; once the climber walks, a second one taps jump.
    const right = buttonCentre(level, 'Canvas/RightButton');
    const jump = buttonCentre(level, 'Canvas/JumpButton');
    const climber = (d) => object(d, 'Climber').position;
    await send('touchStart', [[0, right]]);
    await until(page, 'the climber walking right', (d) => climber(d)[0] > start[0] + 0.05);
    // (Each finger stays down until the game has seen it act, however slow its frames here.)
    await send('touchStart', [[0, right], [1, jump]]);
    const moved = await until(page, 'the climber jumping', (d) => climber(d)[1] > start[1] + 0.1);
    await send('touchEnd', [[0, right]]);
    await send('touchEnd', []);
    assert.equal(moved.scene, '1');
    // The brick overhead broke: the jump's sign has seen its move made, and says so in the
    // player's settings file, which goes to the page's database with the save.
    await until(page, 'the jump learned',
                (d) => object(d, 'HintJump')?.components.Hint.learned === true);

    fs.mkdirSync(shots, { recursive: true });
    await page.screenshot({ path: path.join(shots, 'phone-level1.png') });

    // Held upright, the phone shows the hint to turn it over the game; sideways again, the game.
    const turnShown = () =>
      look(page, "getComputedStyle(document.getElementById('turn')).display !== 'none'");
    assert.equal(await turnShown(), false);
    const upright = { ...phone, width: phone.height, height: phone.width, isLandscape: false };
    await page.emulate({ viewport: upright, userAgent: await browser.userAgent() });
    assert.equal(await turnShown(), true);
    await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
    assert.equal(await turnShown(), false);

    // A second tab on the same saved files does not start a second game.
    const second = await browser.newPage();
    await second.goto(url);
    await second.waitForSelector('#elsewhere', { visible: true });
    assert.equal(await look(second, 'window.frostpeakDump()'), null);
    await second.close();

    // The save record is in the page's database: after a reload it is read back, not made anew.
    const saved = moved.save;
    assert.ok(saved, 'a save record was written');
    await look(page, 'window.frostpeakSaved()');
    const stamp = await look(page, "Module.FS.stat('/frostpeak/save.rag').mtime.getTime()");
    await page.reload();
    const again = await until(page, 'the menu after the reload', (d) => d.scene === 'Entry');
    assert.deepEqual(again.save, saved);
    assert.equal(await look(page, "Module.FS.stat('/frostpeak/save.rag').mtime.getTime()"),
                 stamp);
    assert.equal(await look(page, "Module.FS.readFile('/frostpeak/prefs.json', { encoding: 'utf8' })"),
                 '{"learned":["jump"]}\n');
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});

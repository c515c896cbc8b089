// The web build's site played in headless Chromium at a phone's size: PRIVACY and PLAY tapped
// (the first tap starts the sound and makes the page fullscreen), the climber walked right with
// one finger while another taps jump, the game's own state read from the page, a screenshot; the
// page put away (another tab) and held upright, paused and silent, and back; a second tab kept
// from a second game, and the save record and the player's settings file (the first climb's
// signs) still there after a reload, where the held menu stands still while the phone is upright.
// A gamepad in the page: its buttons on the first sign, and the pause panel that answers it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { build, launch, look, object, phone, phonePage, root, serve, site, until, waitFor }
  from './browser-tools.mjs';

const shots = path.join(path.dirname(build), 'web-test');

// The centre of a button's touch area in CSS pixels, as the game lays it out now: the canvas is
// as many units high as the game says, y up, and fills the page.
async function buttonCentre(page, p) {
  const { canvas, buttons } = JSON.parse(await look(page, 'Module.UTF8ToString(Module._frostpeak_buttons())'));
  const b = buttons.find((x) => x.path === p);
  if (!b) throw new Error(`no button ${p}`);
  const unit = phone.height / canvas[1];
  return { x: (b.touch[0] + b.touch[2]) / 2 * unit, y: phone.height - (b.touch[1] + b.touch[3]) / 2 * unit };
}

test('the page plays level 1 by touch at a phone\'s size, goes quiet when put away, and keeps the save over a reload',
     { timeout: 240000 }, async () => {
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    const problems = [];
    const page = await phonePage(browser, problems);
    await page.goto(url);
    const menu = await until(page, 'the menu', (d) => d.scene === 'Entry');
    // What a phone's browser allows only after the player's first gesture.
    const gestured = () => look(page,
      '({ sound: Module.SDL2?.audioContext?.state, fullscreen: !!document.fullscreenElement })');
    assert.deepEqual(await gestured(), { sound: 'suspended', fullscreen: false });

    // The canvas fills the page; at the phone's pixel ratio of 3 it holds 1.5 pixels to the CSS
    // pixel, each shown two by two without smoothing. A page cannot quit, so no EXIT.
    const size = await look(page, '[canvas.width, canvas.height]');
    assert.deepEqual(size, [phone.width * 1.5, phone.height * 1.5]);
    assert.equal(await look(page, 'getComputedStyle(canvas).imageRendering'), 'pixelated');
    assert.equal(object(menu, 'Canvas/ExitButton').active, false);

    const touch = await page.createCDPSession();
    const send = (type, points) => touch.send('Input.dispatchTouchEvent',
      { type, touchPoints: points.map(([id, p]) => ({ id, x: p.x, y: p.y })) });
    // A tap: the finger lifts once the game has seen the button held.
    const tap = async (button) => {
      await send('touchStart', [[0, await buttonCentre(page, button)]]);
      await until(page, `${button} held`, (d) => object(d, button)?.components.Button.held > 0);
      await send('touchEnd', []);
    };

    // PRIVACY opens the policy in a new tab: the popup blocker lets it through, as it was opened
    // within the touch. (The page does not load here: there is no network.)
    const policy = JSON.parse(fs.readFileSync(path.join(root, 'assets/settings.json'))).privacyPolicyUrl;
    const opened = browser.waitForTarget((t) => t.url() === policy, { timeout: 10000 });
    await tap('Canvas/PolicyButton');
    await (await (await opened).page())?.close();
    await page.bringToFront();

    await tap('Canvas/PlayButton');
    const level = await until(page, 'level 1', (d) => d.scene === '1' && object(d, 'Climber'));
    assert.deepEqual(await gestured(), { sound: 'running', fullscreen: true });
    const start = object(level, 'Climber').position;

    // One finger holds the right-hand button; once the climber walks, a second one taps jump.
    const right = await buttonCentre(page, 'Canvas/RightButton');
    const jump = await buttonCentre(page, 'Canvas/JumpButton');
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

    // A key hides the touch buttons (the pause button stays); the first touch brings them back.
    const picture = (d, b) => object(d, `Canvas/${b}/Picture`).components.Image.enabled;
    const touchButtons = ['LeftButton', 'RightButton', 'JumpButton', 'HitButton'];
    const shownAs = (d, shown) =>
      touchButtons.every((b) => picture(d, b) === shown) &&
      object(d, 'Canvas/PauseButton').components.Image.enabled;
    assert.ok(shownAs(await look(page, 'frostpeakDump()'), true));
    await page.keyboard.press('ArrowLeft');
    await until(page, 'the touch buttons hidden by a key', (d) => shownAs(d, false));
    await send('touchStart', [[0, { x: phone.width / 2, y: phone.height / 2 }]]);
    await send('touchEnd', []);
    await until(page, 'the touch buttons back at a touch', (d) => shownAs(d, true));

    // Another tab in front hides the page: at once the sound stops and the level pauses. Back,
    // the sound runs again and the pause waits for the player, as after a lost focus.
    const paused = (d) => object(d, 'Canvas').components.CanvasManager.paused;
    const sound = () => look(page, 'Module.SDL2.audioContext.state');
    const other = await browser.newPage();
    await other.bringToFront();
    assert.equal(await look(page, 'document.visibilityState'), 'hidden');
    assert.equal(await sound(), 'suspended');
    assert.equal(paused(await look(page, 'frostpeakDump()')), true);
    await page.bringToFront();
    await other.close();
    await waitFor(page, 'the sound again', 'Module.SDL2.audioContext.state', (s) => s === 'running');
    assert.equal(paused(await look(page, 'frostpeakDump()')), true);
    await tap('Canvas/PausePanel/ResumeButton');
    await until(page, 'the level resumed', (d) => !paused(d) && d.timeScale === 1);

    // Held upright, the phone shows the note to turn it over the game, which pauses as when put
    // away; sideways again, the game, still paused, with its sound.
    const turnShown = () =>
      look(page, "getComputedStyle(document.getElementById('turn')).display !== 'none'");
    const upright = { ...phone, width: phone.height, height: phone.width, isLandscape: false };
    assert.equal(await turnShown(), false);
    await page.emulate({ viewport: upright, userAgent: await browser.userAgent() });
    assert.equal(await turnShown(), true);
    await until(page, 'the level paused under the note', paused);
    assert.equal(await sound(), 'suspended');
    await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
    assert.equal(await turnShown(), false);
    await waitFor(page, 'the sound again', 'Module.SDL2.audioContext.state', (s) => s === 'running');
    assert.equal(paused(await look(page, 'frostpeakDump()')), true);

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

    // The menu cannot pause: upright, it is held (its game time stands while frames go on), and
    // goes on when the phone is turned back.
    await page.emulate({ viewport: upright, userAgent: await browser.userAgent() });
    const held = await until(page, 'the menu held', (d) => d.frames > again.frames);
    const later = await until(page, 'frames under the note', (d) => d.frames > held.frames + 10);
    assert.equal(later.gameTime, held.gameTime);
    await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
    await until(page, 'the menu going on', (d) => d.gameTime > held.gameTime);
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});

test('the menu\'s and the tally\'s music wait while the phone is upright, however the note is touched, and stop when the page is hidden',
     { timeout: 180000 }, async () => {
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  // A browser that lets the page sound with no gesture, as phones let an app on the home screen.
  const browser = await launch(['--autoplay-policy=no-user-gesture-required']);
  try {
    const problems = [];
    const upright = { ...phone, width: phone.height, height: phone.width, isLandscape: false };
    for (const scene of ['Entry', 'LevelEndScene']) {
      const page = await phonePage(browser, problems, upright);
      await page.goto(`${url}?scene=${scene}`);
      const sound = () => look(page, 'Module.SDL2?.audioContext?.state ?? null');
      // Opened upright: the sound device opens after the first frame, and stays silent.
      const first = await until(page, scene, (d) => d.scene === scene);
      await waitFor(page, `${scene}'s sound device`, 'Module.SDL2?.audioContext?.state ?? null',
                    (s) => s !== null);
      const held = await until(page, 'frames under the note', (d) => d.frames > first.frames + 20);
      assert.equal(await sound(), 'suspended', scene);
      // A finger on the note (the sound library wakes the sound at a first touch anywhere).
      const touch = await page.createCDPSession();
      const middle = { x: upright.width / 2, y: upright.height / 2 };
      await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [middle] });
      await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      const later = await until(page, 'frames after the touch', (d) => d.frames > held.frames + 10);
      assert.equal(await sound(), 'suspended', scene);
      assert.equal(later.gameTime, first.gameTime, `${scene} held under the note`);
      assert.equal(later.scene, scene);

      // Sideways, the music plays; another tab in front silences it at once, and back it plays.
      await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
      await waitFor(page, 'the music', 'Module.SDL2.audioContext.state', (s) => s === 'running');
      const other = await browser.newPage();
      await other.bringToFront();
      assert.equal(await sound(), 'suspended', scene);
      await page.bringToFront();
      await other.close();
      await waitFor(page, 'the music again', 'Module.SDL2.audioContext.state', (s) => s === 'running');
      await page.close();
    }
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});

// A gamepad as the page knows one: the browser's own list of pads, here one of the standard
// layout whose buttons the test holds and lets go (a browser sends no event for a press; the game
// looks at the pad in its frames).
function fakeGamepad() {
  const pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                timestamp: 1, axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  Object.defineProperty(Navigator.prototype, 'getGamepads',
                        { value: () => [pad, null, null, null], configurable: true });
  window.testPad = (button, down) => {
    pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
    pad.timestamp += 1;
  };
  window.testPadPlugIn = () => {
    const e = new Event('gamepadconnected');
    e.gamepad = pad;
    window.dispatchEvent(e);
  };
}

test('a gamepad plays the page: its buttons on the first sign, and the pause panel answers it at rest',
     { timeout: 120000 }, async () => {
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    const problems = [];
    const page = await phonePage(browser, problems);
    await page.evaluateOnNewDocument(fakeGamepad);
    await page.goto(url);
    await until(page, 'the menu', (d) => d.scene === 'Entry');
    await look(page, 'testPadPlugIn()');
    // A button held until the game has seen it do what it should, then let go.
    const press = async (button, what, done) => {
      await look(page, `testPad(${button}, true)`);
      const d = await until(page, what, done);
      await look(page, `testPad(${button}, false)`);
      return d;
    };
    const A = 0, START = 9;
    // The first A shows the focus on PLAY, the next presses it.
    await press(A, 'the focus shown', (d) => object(d, 'Canvas/Focus')?.active === true);
    await new Promise((r) => setTimeout(r, 300));
    const start = await press(A, 'level 1', (d) => d.scene === '1' && object(d, 'Climber'));
    const level = await until(page, 'level 1 under way', (d) => d.frames > start.frames + 5);
    const up = (d, p) => object(d, `HintJump/Sign/${p}`).active;
    assert.deepEqual(['Keys', 'Pad', 'Touch'].map((p) => up(level, p)), [false, true, false]);

    // Paused by Start, the panel stands still; past the half second after which a page at rest
    // stops its frames, a press of A on the focused resume button is still seen.
    const paused = (d) => object(d, 'Canvas').components.CanvasManager.paused;
    await press(START, 'the pause panel', paused);
    const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
    await sleep(1000);
    const still = await look(page, 'frostpeakDump()');
    await sleep(1000);
    const later = await look(page, 'frostpeakDump()');
    assert.ok(paused(later));
    assert.ok(later.frames > still.frames + 20, `frames in a second at rest: ${later.frames - still.frames}`);
    await press(A, 'play resumed by A', (d) => !paused(d));
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});

#!/usr/bin/env node
// The web build's frames in headless Chromium at a phone's size (844 x 390 CSS pixels), at pixel
// ratios 1, 2 and 3, with the processor as it is and slowed 4x: level 1 at play with nobody at the
// keys, and the game at rest: the menu, level 1's pause panel, and under the interstitial ad that
// follows a game over (level 3 with the right arrow held until the monsters have taken every try).
// For each, over SECONDS after the state has settled:
//   - frames a second and the frame interval's p50 / p95 / p99 (from the page's animation frames),
//     and the display's frames missed (intervals longer than one 60 Hz period);
//   - the game's own time per frame on the main thread (its animation-frame callback), p50 / p95 /
//     p99, and how busy the main thread was in all (Chromium's own count of its tasks);
//   - the processor time of the page's renderer and of the GPU process (WebGL is SwiftShader here);
//   - the WebGL calls per frame by name (every method of the context counted), with those that
//     make the page wait for the GPU process (getError, checkFramebufferStatus, readPixels...)
//     apart, and the frames that drew anything.
//
//   bench/web-frames.mjs [--site DIR=build/web/site] [--seconds S=10] [--ratios 1,2,3]
//                        [--slow 1,4] [--states play,menu,pause,ad] [--gl]
// (--gl: every call's name per frame). Needs the web build (tools/web/build) and the browser
// test's npm packages (tests/web).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const tools = await import(path.join(root, 'tests/web/browser-tools.mjs'));
const { launch, look, serve } = tools;

function options(argv) {
  const o = { site: tools.site, seconds: 10, ratios: [1, 2, 3], slow: [1, 4],
              states: ['play', 'menu', 'pause', 'ad'], gl: false };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i], v = () => argv[++i];
    if (a === '--site') o.site = path.resolve(v());
    else if (a === '--seconds') o.seconds = Number(v());
    else if (a === '--ratios') o.ratios = v().split(',').map(Number);
    else if (a === '--slow') o.slow = v().split(',').map(Number);
    else if (a === '--states') o.states = v().split(',');
    else if (a === '--gl') o.gl = true;
    else throw new Error(`unknown argument ${a}`);
  }
  return o;
}

// Calls that wait for the GPU process to answer: the page's thread stops until everything sent
// before them has run there.
const waiting = new Set([
  'checkFramebufferStatus', 'getError', 'readPixels', 'finish', 'getParameter',
  'getBufferParameter', 'getFramebufferAttachmentParameter', 'getRenderbufferParameter',
  'getTexParameter', 'getProgramParameter', 'getShaderParameter', 'getShaderInfoLog',
  'getProgramInfoLog', 'getUniformLocation', 'getAttribLocation', 'getActiveUniform',
  'getActiveAttrib', 'getUniform', 'getVertexAttrib', 'isEnabled', 'clientWaitSync',
  'getSyncParameter', 'getQueryParameter', 'getBufferSubData']);

// Put into the page before its own scripts: counts every WebGL call, and times each animation
// frame's callback. Nothing is kept until the bench says so (window.__bench.recording).
function instrument() {
  const bench = window.__bench = { recording: false, frames: [], outside: {}, current: null };
  const count = (name) => {
    if (!bench.recording) return;
    const into = bench.current || bench.outside;
    into[name] = (into[name] || 0) + 1;
  };
  const wrapped = new WeakSet();
  const wrap = (target) => {
    if (!target || wrapped.has(target)) return;
    wrapped.add(target);
    for (const name of Object.getOwnPropertyNames(target)) {
      const d = Object.getOwnPropertyDescriptor(target, name);
      if (name === 'constructor' || !d || typeof d.value !== 'function') continue;
      const f = d.value;
      const counted = name === 'getExtension'
        ? function (...a) { count(name); const e = f.apply(this, a); if (e) wrap(e); return e; }
        : function (...a) { count(name); return f.apply(this, a); };
      try { target[name] = counted; } catch (e) {}
    }
  };
  wrap(WebGLRenderingContext.prototype);
  if (window.WebGL2RenderingContext) wrap(WebGL2RenderingContext.prototype);
  // Timers: the game at rest runs its frames from them.
  const timeout = window.setTimeout.bind(window);
  bench.timers = [];
  window.setTimeout = (callback, ms, ...rest) => timeout(() => {
    const calls = {};
    bench.current = calls;
    const t0 = performance.now();
    try {
      if (typeof callback === 'function') callback(...rest);
    } finally {
      bench.current = null;
      if (bench.recording) bench.timers.push({ work: performance.now() - t0, calls });
    }
  }, ms);
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const calls = {};
    bench.current = calls;
    const t0 = performance.now();
    try {
      callback(t);
    } finally {
      const t1 = performance.now();
      bench.current = null;
      if (bench.recording) bench.frames.push({ t, work: t1 - t0, calls });
    }
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game's scene, time scale and tries left, once it runs.
const stateOf = `(() => { const d = window.frostpeakDump && window.frostpeakDump();
  return d && { scene: d.scene, timeScale: d.timeScale, life: d.values.life }; })()`;

async function until(page, what, ready, ms = 60000) {
  const end = Date.now() + ms;
  let last = null;
  while (Date.now() < end) {
    last = await look(page, stateOf);
    if (last && ready(last)) return last;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
}

// Processor seconds used so far by each kind of Chromium's processes.
async function processTimes(browserSession) {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  const byType = {};
  for (const p of processInfo) byType[p.type] = (byType[p.type] || 0) + p.cpuTime;
  return byType;
}

function percentile(sorted, p) {
  if (!sorted.length) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.floor(p / 100 * sorted.length))];
}

// Brings the page into `state`; returns when it has settled there.
async function reach(page, url, state) {
  const query = { play: '?scene=1&seed=1', pause: '?scene=1&seed=1', menu: '', drift: '',
                  ad: '?scene=3&seed=1' };
  await page.goto(url + query[state]);
  if (state === 'menu' || state === 'drift') {
    await until(page, 'the menu', (s) => s.scene === 'Entry');
  } else if (state === 'play') {
    await until(page, 'level 1', (s) => s.scene === '1');
  } else if (state === 'pause') {
    await until(page, 'level 1', (s) => s.scene === '1');
    await sleep(1000);
    await page.keyboard.press('KeyP');
    await until(page, 'the pause panel', (s) => s.timeScale === 0);
  } else if (state === 'ad') {
    await until(page, 'level 3', (s) => s.scene === '3');
    await page.keyboard.down('ArrowRight');
    await until(page, 'the game over', (s) => s.life < 0 && s.timeScale === 0, 120000);
    await page.keyboard.up('ArrowRight');
    await sleep(1500);  // the interstitial comes up a second after the last try is lost
  }
  // A key the game does not use, as a player's first gesture, so that the page's sound runs.
  if (state === 'menu' || state === 'drift' || state === 'play') await page.keyboard.press('ShiftLeft');
  await sleep(2000);  // the state's first moments, and the half second a still game waits
}

async function measure(browser, browserSession, url, state, ratio, slow, seconds) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  try {
    const problems = [];
    page.on('pageerror', (e) => problems.push(String(e)));
    await page.evaluateOnNewDocument(instrument);
    // The scenery drifts unless the player asks for less motion: at rest, it stands still (the
    // state "drift" is the menu with it drifting).
    if (state !== 'play' && state !== 'drift')
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await page.emulate({ viewport: { width: 844, height: 390, deviceScaleFactor: ratio,
                                     isMobile: true, hasTouch: true, isLandscape: true },
                         userAgent: await browser.userAgent() });
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate: slow });
    await session.send('Performance.enable');
    await reach(page, url, state);
    const canvas = await look(page, "[document.getElementById('canvas').width, document.getElementById('canvas').height]");

    const metric = async () => {
      const { metrics } = await session.send('Performance.getMetrics');
      return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
    };
    await look(page, 'window.__bench.recording = true');
    const m0 = await metric(), p0 = await processTimes(browserSession), w0 = Date.now();
    await sleep(seconds * 1000);
    const m1 = await metric(), p1 = await processTimes(browserSession), w1 = Date.now();
    const got = await look(page,
      '(() => { const b = window.__bench; b.recording = false; return { frames: b.frames, timers: b.timers, outside: b.outside }; })()');
    if (problems.length) throw new Error(problems.join('\n'));
    const wall = (w1 - w0) / 1000;
    return summarise(got, { state, ratio, slow, canvas, wall,
      busy: (m1.TaskDuration - m0.TaskDuration) / (m1.Timestamp - m0.Timestamp),
      cpu: Object.fromEntries(Object.keys(p1).map((k) => [k, ((p1[k] - (p0[k] || 0)) / wall)])) });
  } finally {
    await context.close();
  }
}

function summarise({ frames, timers, outside }, run) {
  const period = 1000 / 60;
  const intervals = [], work = [];
  let vsyncs = 0, missed = 0, drawn = 0;
  const total = {}, sync = {};
  for (let i = 0; i < frames.length; ++i) {
    const f = frames[i];
    work.push(f.work);
    if (i > 0) {
      const d = f.t - frames[i - 1].t;
      intervals.push(d);
      const n = Math.max(1, Math.round(d / period));
      vsyncs += n;
      missed += n - 1;
    }
    let draws = 0;
    for (const [name, n] of Object.entries(f.calls)) {
      total[name] = (total[name] || 0) + n;
      if (waiting.has(name)) sync[name] = (sync[name] || 0) + n;
      if (name.startsWith('draw')) draws += n;
    }
    if (draws) ++drawn;
  }
  let timerDraws = 0, timerWork = 0, timerDrew = 0;
  for (const t of timers) {
    timerWork += t.work;
    let draws = 0;
    for (const [name, n] of Object.entries(t.calls)) {
      outside[name] = (outside[name] || 0) + n;
      if (name.startsWith('draw')) draws += n;
    }
    timerDraws += draws;
    if (draws) ++timerDrew;
  }
  for (const [name, n] of Object.entries(outside)) {
    total[name] = (total[name] || 0) + n;
    if (waiting.has(name)) sync[name] = (sync[name] || 0) + n;
  }
  intervals.sort((a, b) => a - b);
  work.sort((a, b) => a - b);
  const span = frames.length > 1 ? (frames[frames.length - 1].t - frames[0].t) / 1000 : run.wall;
  return { ...run, frames: frames.length, fps: frames.length > 1 ? (frames.length - 1) / span : 0,
           interval: [50, 95, 99].map((p) => percentile(intervals, p)),
           dropped: vsyncs ? missed / vsyncs : 0,
           work: [50, 95, 99].map((p) => percentile(work, p)),
           drawn, total, sync, outsideCalls: Object.values(outside).reduce((a, b) => a + b, 0),
           timers: timers.length, timerWork, timerDrew };
}

const ms = (v) => (Number.isFinite(v) ? v.toFixed(2) : '-');
const pct = (v) => `${(100 * v).toFixed(2)}%`;

function print(r, all) {
  const perFrame = (n) => (r.frames ? (n / r.frames).toFixed(1) : String(n));
  const names = (o) => Object.entries(o).sort((a, b) => b[1] - a[1])
    .map(([k, n]) => `${k} ${perFrame(n)}`).join(', ') || 'none';
  const calls = Object.values(r.total).reduce((a, b) => a + b, 0);
  console.log(`${r.state.padEnd(5)} ratio ${r.ratio} (${r.canvas.join('x')}) cpu/${r.slow}: ` +
    `${r.fps.toFixed(1)} fps, interval p50/p95/p99 ${r.interval.map(ms).join(' / ')} ms, ` +
    `dropped ${pct(r.dropped)}; game's frame p50/p95/p99 ${r.work.map(ms).join(' / ')} ms; ` +
    `main thread busy ${pct(r.busy)}; cpu renderer ${pct(r.cpu.renderer || 0)}, ` +
    `gpu ${pct(r.cpu.GPU || 0)}; ${r.frames} frames, ${r.drawn} drew; ` +
    `${r.timers} timers (${ms(r.timers ? r.timerWork / r.timers : NaN)} ms each), ${r.timerDrew} drew; ` +
    `gl calls ${perFrame(calls)} a frame${r.outsideCalls ? ` (${r.outsideCalls} outside frames)` : ''}; ` +
    `waiting ${names(r.sync)}`);
  if (all) console.log(`      gl: ${names(r.total)}`);
}

async function main() {
  const o = options(process.argv.slice(2));
  if (!fs.existsSync(path.join(o.site, 'index.html')))
    throw new Error(`no site in ${o.site}: build the web build with tools/web/build`);
  const server = await serve(o.site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    const browserSession = await browser.target().createCDPSession();
    console.log(`site ${o.site}, 844x390 CSS px, ${o.seconds} s a run, ` +
                `${os.cpus().length} cores, load ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
    for (const state of o.states) {
      for (const slow of o.slow) {
        for (const ratio of o.ratios) {
          print(await measure(browser, browserSession, url, state, ratio, slow, o.seconds), o.gl);
        }
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
}

await main().catch((e) => {
  console.error(`web-frames: ${e.stack || e}`);
  process.exit(1);
});

// The web build's code is the desktop game's: every committed recording, played headless by
// frostpeak-node and by the native build with the same command line, ends in the same state dump
// and the same log, and one frame of a level draws the same pixels.
//   FROSTPEAK_WEB_BUILD (default build/web), FROSTPEAK_NATIVE_BUILD (default build/debug)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { readPng } from './png.mjs';

const run = promisify(execFile);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const web = path.resolve(process.env.FROSTPEAK_WEB_BUILD || path.join(root, 'build/web'));
const native = path.resolve(process.env.FROSTPEAK_NATIVE_BUILD || path.join(root, 'build/debug'));
const node = path.join(web, 'frostpeak-node');
const game = path.join(native, 'frostpeak');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'frostpeak-same-game-'));
const big = { maxBuffer: 64 << 20 };

for (const program of [node, game]) {
  if (!fs.existsSync(program)) throw new Error(`${program} is missing: build it first`);
}

// The first line where two texts part, for a message that points at the fault.
function firstDifference(a, b) {
  const x = a.split('\n'), y = b.split('\n');
  for (let i = 0; i < Math.max(x.length, y.length); ++i) {
    if (x[i] !== y[i]) return `line ${i + 1}:\n  native: ${x[i]}\n  node:   ${y[i]}`;
  }
  return 'none';
}

test('every recording ends in the same dump and log under node as natively', async () => {
  const replay = path.join(root, 'bench/replay-dumps');
  const nativeOut = path.join(work, 'native'), nodeOut = path.join(work, 'node');
  await Promise.all([
    run(replay, [native, nativeOut], big),
    run(replay, [native, nodeOut], { ...big, env: { ...process.env, FROSTPEAK: node } }),
  ]);
  const outputs = fs.readdirSync(nativeOut).sort();
  assert.deepEqual(fs.readdirSync(nodeOut).sort(), outputs);
  const recordings = fs.readdirSync(path.join(root, 'tests/recordings'))
    .filter((f) => f.endsWith('.txt')).map((f) => f.replace(/\.txt$/, '.json'));
  assert.deepEqual(recordings.filter((r) => !outputs.includes(r)), [],
                   'recordings that bench/replay-dumps does not play');
  for (const file of outputs) {
    const a = fs.readFileSync(path.join(nativeOut, file), 'utf8');
    const b = fs.readFileSync(path.join(nodeOut, file), 'utf8');
    assert.ok(a === b, `${file} differs at ${firstDifference(a, b)}`);
  }
});

test('a frame of the bonus stage draws the same pixels under node as natively', async () => {
  const shot = async (program, name) => {
    const dir = path.join(work, `shot-${name}`);
    const png = path.join(work, `${name}.png`);
    await run(program, ['--headless', '--frames', '1100', '--seed', '1', '--scene', '1',
                        '--data-dir', dir, '--input',
                        path.join(root, 'tests/recordings/level1-bonus-bird.txt'),
                        '--screenshot', png], big);
    return readPng(png);
  };
  const [a, b] = await Promise.all([shot(game, 'native'), shot(node, 'node')]);
  assert.deepEqual([b.width, b.height], [a.width, a.height]);
  let differing = 0, first = -1;
  for (let i = 0; i < a.rgba.length; i += 4) {
    if (a.rgba.readUInt32BE(i) !== b.rgba.readUInt32BE(i)) {
      if (first < 0) first = i / 4;
      ++differing;
    }
  }
  assert.equal(differing, 0,
               `${differing} pixels differ, the first at (${first % a.width}, ${Math.floor(first / a.width)})`);
});

test.after(() => fs.rmSync(work, { recursive: true, force: true }));

// Sized for fingers: every button of every scene, shown or in a panel not open yet, takes a
// fingertip (48 CSS px each way, inside the screen) on two phones held sideways, as the game lays
// it out there; the touch areas of buttons side by side do not overlap, so a tap finds the one
// under it (a panel's backdrop, a button over the whole screen that keeps touches from what lies
// under the panel, overlaps everything by design).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { launch, look, phone, phonePage, root, serve, site, smallPhone, until } from './browser-tools.mjs';

const fingertip = 48;  // CSS px
const scenes = fs.readdirSync(path.join(root, 'assets/scenes'))
  .filter((f) => f.endsWith('.json')).map((f) => f.replace(/\.json$/, '')).sort();

// A canvas rectangle [x0, y0, x1, y1] (y up) in CSS px (y down), cut to the screen.
function onScreen(r, canvas, size) {
  const unit = size.height / canvas[1];
  const x0 = Math.max(0, r[0] * unit), x1 = Math.min(size.width, r[2] * unit);
  const y0 = Math.max(0, size.height - r[3] * unit), y1 = Math.min(size.height, size.height - r[1] * unit);
  return { x0, y0, x1, y1, w: x1 - x0, h: y1 - y0 };
}

const parent = (p) => p.slice(0, p.lastIndexOf('/'));
const overlap = (a, b) => Math.min(a.x1, b.x1) - Math.max(a.x0, b.x0) > 0.01 &&
                          Math.min(a.y1, b.y1) - Math.max(a.y0, b.y0) > 0.01;

test('every button of every scene takes a fingertip at 844x390 and 667x375', { timeout: 240000 }, async () => {
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    const problems = [];
    const small = [];
    for (const size of [phone, smallPhone]) {
      const page = await phonePage(browser, problems, size);
      for (const scene of scenes) {
        await page.goto(`${url}?scene=${scene}`);
        await until(page, `scene ${scene}`, (d) => d.scene === scene);
        const { canvas, buttons } =
          JSON.parse(await look(page, 'Module.UTF8ToString(Module._frostpeak_buttons())'));
        const where = `${scene} at ${size.width}x${size.height}`;
        assert.ok(buttons.length > 0 || scene === 'Sandbox', `${where}: no buttons`);
        // A button a scene hides by itself (EXIT, where a page cannot quit) is on no screen.
        const areas = buttons.filter((b) => !b.hidden)
          .map((b) => ({ ...b, area: onScreen(b.touch, canvas, size) }));
        for (const b of areas) {
          if (b.area.w < fingertip || b.area.h < fingertip)
            small.push(`${where}: ${b.path} ${b.area.w.toFixed(1)} x ${b.area.h.toFixed(1)} px`);
        }
        const backdrop = (b) => b.area.w >= size.width - 1 && b.area.h >= size.height - 1;
        const sideBySide = areas.filter((b) => !backdrop(b));
        for (const a of sideBySide) {
          for (const b of sideBySide) {
            if (a.path < b.path && parent(a.path) === parent(b.path) && overlap(a.area, b.area))
              small.push(`${where}: ${a.path} and ${b.path} overlap`);
          }
        }
      }
      await page.close();
    }
    assert.deepEqual(small, []);
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});

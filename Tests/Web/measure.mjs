// The page's figures in headless chromium as a phone (scripts/measure prints them beside the
// desktop's): start to first drawn frame, transfer size compressed (without the CJK font), peak
// memory, and the page's CPU over 10 s idle on the home screen and on a board.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { serve, launch, open, phone, waitFor, touch, state, root } from './harness.mjs';

const dir = process.env.VELMORA_WEB_DIR || path.join(root, 'build/web');
const t = { after: (f) => cleanups.push(f) };
const cleanups = [];

function transfer(folder) {
  let total = 0;
  for (const name of readdirSync(folder)) {
    const full = path.join(folder, name);
    if (statSync(full).isDirectory()) {
      if (name != 'fonts') total += transfer(full);
    } else total += gzipSync(readFileSync(full), { level: 6 }).length;
  }
  return total;
}

// Main-thread CPU (script, layout, paint: chromium's task time) over seconds of idling.
async function idleCpu(page, seconds) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name == 'TaskDuration').value;
  const before = await busy();
  await page.waitForTimeout(seconds * 1000);
  return ((await busy()) - before) / seconds * 100;
}

const address = await serve(t);
const browser = await launch(t);
const page = await open(await browser.newContext(phone));
const started = Date.now();
await page.goto(`${address}/?store=measure${Date.now()}`);
await page.waitForFunction(() => typeof Module == 'object' && Module.velmoraFirstFrame, null, { timeout: 60000 });
const firstFrame = await page.evaluate(() => Module.velmoraFirstFrame - performance.timeOrigin);
await waitFor(page, (s) => s.state == 1 && s.buttons.bPlay, 'the home screen');
await page.waitForTimeout(3000);
const home = await idleCpu(page, 10);
await touch(page, (await state(page)).buttons.bPlay);
await waitFor(page, (s) => s.state == 2, 'a board');
await page.waitForTimeout(4000);
const board = await idleCpu(page, 10);
const memory = await page.evaluate(() => Math.round((HEAP8.length + (performance.memory ? performance.memory.usedJSHeapSize : 0)) / 1048576));
console.log(`web: start to first frame ${Math.round(firstFrame)} ms (page load to the game's first drawn frame)`);
console.log(`web: transfer ${(transfer(dir) / 1048576).toFixed(2)} MiB compressed, CJK font not counted`);
console.log(`web: memory ${memory} MiB (WebAssembly heap + JavaScript heap)`);
console.log(`web: idle CPU ${home.toFixed(1)} % of a core on the home screen, ${board.toFixed(1)} % on a board`);
for (const f of cleanups.reverse()) await f();
void started;

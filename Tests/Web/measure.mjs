// The page's figures in headless chromium as a phone, beside the bare SDL page built the same
// way and the desktop build's figures (scripts/measure runs this and passes both in): start to
// first drawn frame, transfer size compressed (without the CJK font), peak memory, CPU over 10 s
// idle on the home screen and on the largest board, and frames on that board while its hint
// pulses (the whole board drawn every frame).
//
//   VELMORA_WEB_DIR         the page (build/web by default)
//   VELMORA_BARE_PAGE_DIR   the bare SDL page (none: no anchor column)
//   VELMORA_MEASURE_DB      a store file whose level is 30, the largest board (none: level 1)
//   VELMORA_DESKTOP         the desktop's figures as JSON: firstPaint (ms), homeCpu and boardCpu
//                           (% of a core), rss (MiB), frame (median ms)
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { serve, launch, open, phone, waitFor, touch, state, root } from './harness.mjs';

const gameDir = process.env.VELMORA_WEB_DIR || path.join(root, 'build/web');
const bareDir = process.env.VELMORA_BARE_PAGE_DIR;
const boardStore = process.env.VELMORA_MEASURE_DB;
const desktop = JSON.parse(process.env.VELMORA_DESKTOP || '{}');
const idleSeconds = 10, frameSeconds = 5, loads = 3;
const progress = (text) => process.stderr.write(`measure: [web] ${text}\n`);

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

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const p99 = (values) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * 0.99))];

// A browser of its own for each page, so every process it counts serves that page.
async function withBrowser(dir, look) {
  const cleanups = [];
  const t = { after: (f) => cleanups.push(f) };
  try {
    const address = await serve(t, dir);
    const browser = await launch(t);
    return await look({ address, browser, system: await browser.newBrowserCDPSession() });
  } finally {
    for (const f of cleanups.reverse()) await f();
  }
}

// Start to first drawn frame of fresh visits (nothing cached), the median of a few.
async function firstFrame(browser, url) {
  const times = [];
  for (let i = 0; i < loads; i++) {
    const context = await browser.newContext(phone);
    const page = await open(context);
    await page.goto(url.replace('@N', `${Date.now()}`));
    await page.waitForFunction(() => typeof Module == 'object' && Module.velmoraFirstFrame, null, { timeout: 60000 });
    times.push(await page.evaluate(() => Module.velmoraFirstFrame - performance.timeOrigin));
    await context.close();
  }
  return median(times);
}

// CPU over seconds of idling, in % of a core: every process of the browser (the page's renderer,
// the GPU process drawing WebGL in software, the browser itself), and the page's main thread alone.
async function idleCpu(system, page, seconds) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const main = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name == 'TaskDuration').value;
  const all = async () => (await system.send('SystemInfo.getProcessInfo')).processInfo.reduce((sum, p) => sum + p.cpuTime, 0);
  const [main0, all0] = [await main(), await all()];
  await page.waitForTimeout(seconds * 1000);
  const [main1, all1] = [await main(), await all()];
  return { all: ((all1 - all0) / seconds) * 100, main: ((main1 - main0) / seconds) * 100 };
}

// Peak resident memory (MiB) of the page's renderer (the browser's largest) and the GPU process.
async function peakMemory(system) {
  const peak = (pid) => {
    try {
      return +/VmHWM:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1] / 1024;
    } catch {
      return 0;
    }
  };
  const processes = (await system.send('SystemInfo.getProcessInfo')).processInfo;
  const renderer = Math.max(0, ...processes.filter((p) => p.type == 'renderer').map((p) => peak(p.id)));
  const gpu = processes.filter((p) => p.type == 'GPU').reduce((sum, p) => sum + peak(p.id), 0);
  return renderer + gpu;
}

// The page's frames over seconds: each animation frame's work on the main thread (the frame loop's
// iteration: stepping, drawing, handing WebGL its commands) and the frames per second reached.
async function frames(page, seconds) {
  await page.evaluate(() => {
    const loop = Browser.mainLoop, iterate = loop.runIter;
    window.velmoraMeasured = [];
    loop.runIter = function (func) {
      const start = performance.now();
      iterate.call(loop, func);
      window.velmoraMeasured.push([start, performance.now() - start]);
    };
  });
  await page.waitForTimeout(seconds * 1000);
  const measured = await page.evaluate(() => window.velmoraMeasured);
  if (measured.length < 2) return { fps: 0, median: NaN, p99: NaN };
  const work = measured.map(([, w]) => w);
  const span = measured[measured.length - 1][0] - measured[0][0];
  return { fps: ((measured.length - 1) * 1000) / span, median: median(work), p99: p99(work) };
}

// A store whose level is 30, put where the page's store loads from (IndexedDB in the form of
// emscripten's IDBFS) before the page starts.
async function seedStore(page, address, name) {
  if (!boardStore) return;
  await page.goto(`${address}/manifest.webmanifest`);
  await page.evaluate(async ([bytes, name]) => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('/store', 21);
      request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const transaction = db.transaction(['FILE_DATA'], 'readwrite');
    const files = transaction.objectStore('FILE_DATA');
    const now = new Date();
    files.put({ timestamp: now, mode: 0o40777 }, `/store/${name}`);
    files.put({ timestamp: now, mode: 0o100666, contents: new Uint8Array(bytes) }, `/store/${name}/velmora.db`);
    await new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
    });
    db.close();
  }, [[...readFileSync(boardStore)], name]);
}

async function measureGame() {
  return withBrowser(gameDir, async ({ address, browser, system }) => {
    progress('the page: first frames');
    const first = await firstFrame(browser, `${address}/?store=first@N`);
    const page = await open(await browser.newContext(phone));
    await seedStore(page, address, 'board');
    await page.goto(`${address}/?store=board`);
    const home = await waitFor(page, (s) => s.state == 1 && s.buttons.bPlay, 'the home screen');
    progress(`the page: idle on the home screen (level ${home.level})`);
    await page.waitForTimeout(3000);
    const homeCpu = await idleCpu(system, page, idleSeconds);
    await touch(page, home.buttons.bPlay);
    await waitFor(page, (s) => s.state == 2 && s.free.length >= 2, 'a board with free tiles');
    progress('the page: idle on the board');
    await page.waitForTimeout(4000);
    const boardCpu = await idleCpu(system, page, idleSeconds);
    // Two tiles placed; 4 s later the hint pulses and the board is drawn every frame.
    progress('the page: frames while the hint pulses');
    await touch(page, (await state(page)).free[0]);
    await page.waitForTimeout(1500);
    await touch(page, (await state(page)).free[0]);
    await page.waitForTimeout(5500);
    const board = await frames(page, frameSeconds);
    const memory = await peakMemory(system);
    const heap = await page.evaluate(() => HEAP8.length / 1048576);
    return { first, homeCpu, boardCpu, board, memory, heap, level: home.level };
  });
}

async function measureBare() {
  return withBrowser(bareDir, async ({ address, browser, system }) => {
    progress('the bare page: first frames');
    const first = await firstFrame(browser, `${address}/?visit=@N`);
    const page = await open(await browser.newContext(phone));
    await page.goto(`${address}/`);
    await page.waitForFunction(() => typeof Module == 'object' && Module.velmoraFirstFrame, null, { timeout: 60000 });
    progress('the bare page: idle');
    await page.waitForTimeout(3000);
    const idle = await idleCpu(system, page, idleSeconds);
    progress('the bare page: frames');
    await page.goto(`${address}/?frames=100000`);
    await page.waitForFunction(() => typeof Module == 'object' && Module.velmoraFirstFrame, null, { timeout: 60000 });
    await page.waitForTimeout(1000);
    const board = await frames(page, frameSeconds);
    return { first, idle, board, memory: await peakMemory(system) };
  });
}

const game = await measureGame();
const bare = bareDir ? await measureBare() : null;

const fixed = (value, digits = 1) => (value === undefined || value === null || Number.isNaN(value) ? '-' : value.toFixed(digits));
console.log(`\nthe page in headless chromium (${phone.viewport.width} x ${phone.viewport.height} CSS pixels at ${phone.deviceScaleFactor}x, WebGL in SwiftShader); ` +
  `board: level ${game.level}; desktop: the build above, renderer chosen by default`);
console.log(`${'figure'.padEnd(58)} ${'page'.padStart(9)} ${'bare page'.padStart(9)} ${'ratio'.padStart(6)} ${'desktop'.padStart(9)}  goal`);
const row = (label, value, anchor, other, goal, digits = 1) => {
  // No ratio to an anchor that rounds to nothing (an idle CPU of 0.0 %).
  const ratio = +fixed(anchor, digits) ? fixed(value / anchor, 2) : '-';
  console.log(`${label.padEnd(58)} ${fixed(value, digits).padStart(9)} ${fixed(anchor, digits).padStart(9)} ${ratio.padStart(6)} ${fixed(other, digits).padStart(9)}  ${goal}`);
};
row(`start to first drawn frame, ms (median of ${loads} fresh visits)`, game.first, bare?.first, desktop.firstPaint, '<= 2x the bare page', 0);
row('transfer, compressed, MiB (CJK font not counted)', transfer(gameDir) / 1048576, bare && transfer(bareDir) / 1048576, undefined, '<= 8 MiB', 2);
row('peak RSS, renderer + GPU process, MiB', game.memory, bare?.memory, desktop.rss, '-', 0);
row('WebAssembly memory, MiB', game.heap, undefined, undefined, '-', 0);
row(`CPU over ${idleSeconds} s idle, home screen, % of a core (browser)`, game.homeCpu.all, bare?.idle.all, desktop.homeCpu, '< 2 %');
row(`CPU over ${idleSeconds} s idle, home screen, % (page's main thread)`, game.homeCpu.main, bare?.idle.main, undefined, '< 2 %');
row(`CPU over ${idleSeconds} s idle, largest board, % of a core (browser)`, game.boardCpu.all, bare?.idle.all, desktop.boardCpu, '< 2 %');
row(`CPU over ${idleSeconds} s idle, largest board, % (page's main thread)`, game.boardCpu.main, bare?.idle.main, undefined, '< 2 %');
row('largest board drawn every frame, frames per second', game.board.fps, bare?.board.fps, undefined, '60');
row('largest board, frame work on the main thread, median, ms', game.board.median, bare?.board.median, desktop.frame, '-', 2);
row('largest board, frame work on the main thread, p99, ms', game.board.p99, bare?.board.p99, undefined, '-', 2);

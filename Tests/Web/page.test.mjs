// The page in headless chromium, as a phone (390 x 844 CSS pixels, 3 device pixels each, touch).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { spawn, spawnSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, open, phone, state, waitFor, waitForLine, touch, decodePng, root } from './harness.mjs';

const Home = 1, Playing = 2, Lose = 3, Win = 4;
const shots = process.env.VELMORA_WEB_SHOTS; // a folder: the tests keep their screenshots there

async function keep(page, name) {
  const png = await page.screenshot();
  if (shots) {
    mkdirSync(shots, { recursive: true });
    writeFileSync(path.join(shots, `web-${name}.png`), png);
  }
  return png;
}

// A desktop build (the tests' or the game's, or VELMORA_DESKTOP), or none.
function desktop() {
  return [process.env.VELMORA_DESKTOP, path.join(root, 'build/tests/velmora'), path.join(root, 'build/game/velmora')]
    .find((p) => p && existsSync(p)) || null;
}

// The level and summary lines of a headless desktop run with these options, or null without a
// desktop build.
function desktopRun(options) {
  const binary = desktop();
  if (!binary) return null;
  const data = mkdtempSync(path.join(os.tmpdir(), 'velmora-web-desktop-'));
  const run = spawnSync(binary, ['--headless', '--quiet', '--data-dir', data, ...options], { encoding: 'utf8' });
  rmSync(data, { recursive: true, force: true });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.split('\n').filter((l) => /^(level \d+ |summary: )/.test(l));
}

function runLines(page) {
  return page.lines.filter((l) => /^(level \d+ |summary: )/.test(l));
}

// The analytics receiver of a desktop build, with the option that lets a page of another origin
// post to it (from its usage line), or none.
function receiver() {
  const candidates = [process.env.VELMORA_RECEIVER, path.join(root, 'build/tests/analytics-receiver'),
    path.join(root, 'build/game/analytics-receiver')].filter((p) => p && existsSync(p));
  for (const binary of candidates) {
    const usage = spawnSync(binary, ['--help'], { encoding: 'utf8' });
    const option = /--[a-z-]*origin[a-z-]*/.exec(`${usage.stdout}${usage.stderr}`);
    if (option) return { binary, option: option[0] };
  }
  return null;
}

test('the page', async (t) => {
  const address = await serve(t);
  const browser = await launch(t);

  await t.test('draws the home screen filling the phone at its pixel ratio', async () => {
    const context = await browser.newContext(phone);
    const page = await open(context);
    await page.goto(`${address}/?store=home`);
    const s = await waitFor(page, (s) => s.state == Home && s.buttons.bPlay, 'the home screen');
    assert.deepEqual(s.screen, [390 * 3, 844 * 3]);
    // The home screen started the theme: its Ogg Vorbis clip decoded and was found.
    const audio = page.lines.filter((l) => /Audio clip|MUSIC NOT FOUND/.test(l));
    assert.deepEqual(audio, []);
    await page.waitForTimeout(500);
    const { width, height, rgb } = decodePng(await keep(page, 'home'));
    // The home landscape: mostly its greens and sky, many colours, nothing left blank.
    let green = 0, dark = 0;
    const colours = new Set();
    for (let i = 0; i < width * height * 3; i += 3) {
      const [r, g, b] = [rgb[i], rgb[i + 1], rgb[i + 2]];
      if (g > r && g > b && g > 90) green++;
      if (r + g + b < 30) dark++;
      colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    }
    const pixels = width * height;
    assert.ok(green / pixels > 0.15, `green share ${green / pixels}`);
    assert.ok(dark / pixels < 0.2, `dark share ${dark / pixels}`);
    assert.ok(colours.size > 200, `${colours.size} colours`);
    const scroll = await page.evaluate(() => [document.documentElement.scrollHeight, innerHeight]);
    assert.ok(scroll[0] <= scroll[1], 'the page does not scroll');
    await context.close();
  });

  await t.test('touches start level 1 and put free tiles on places; a second finger does not double a touch', async () => {
    const context = await browser.newContext(phone);
    const page = await open(context);
    await page.goto(`${address}/?store=touch`);
    const home = await waitFor(page, (s) => s.state == Home && s.buttons.bPlay, 'the home screen');
    assert.equal(home.level, 1);
    await touch(page, home.buttons.bPlay);
    await waitFor(page, (s) => s.state == Playing && s.free.length >= 2, 'level 1 with free tiles');
    // The board settles into place before its tiles take touches.
    await page.waitForTimeout(2000);
    let s = await state(page);
    await keep(page, 'board');
    assert.equal(s.placed, 0);
    await touch(page, s.free[0]);
    s = await waitFor(page, (s) => s.placed == 1, 'the first tile on a place');
    // Two fingers: the first touches, the second (down while the first is) is ignored.
    await page.waitForTimeout(600);
    s = await state(page);
    const [a, b] = [s.free[0], s.free[1]];
    const cdp = await context.newCDPSession(page);
    const css = await page.evaluate(([a, b]) => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect(), k = r.width / c.width;
      return [[r.left + a[0] * k, r.top + a[1] * k], [r.left + b[0] * k, r.top + b[1] * k]];
    }, [a, b]);
    const point = ([x, y], id) => ({ x, y, id });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(css[0], 0)] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(css[0], 0), point(css[1], 1)] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [point(css[0], 0)] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    s = await waitFor(page, (s) => s.placed >= 2, 'the second tile on a place');
    await page.waitForTimeout(600);
    assert.equal((await state(page)).placed, 2);
    await context.close();
  });

  await t.test('idle or hidden, the page runs no frames; a touch and the tab shown again wake it', async () => {
    const context = await browser.newContext(phone);
    const page = await open(context);
    await page.goto(`${address}/?store=sleep`);
    const home = await waitFor(page, (s) => s.state == Home && s.buttons.bPlay, 'the home screen');
    // Counts the frame loop's iterations (one per animation frame it asks for).
    await page.evaluate(() => {
      const loop = Browser.mainLoop, iterate = loop.runIter;
      window.velmoraFrames = 0;
      loop.runIter = function (func) {
        window.velmoraFrames++;
        iterate.call(loop, func);
      };
    });
    const frames = () => page.evaluate(() => window.velmoraFrames);
    const framesOver = async (ms) => {
      const before = await frames();
      await page.waitForTimeout(ms);
      return (await frames()) - before;
    };
    await page.waitForTimeout(3000);
    assert.equal(await framesOver(1500), 0, 'the idle home screen runs frames');
    await touch(page, home.buttons.bPlay);
    await waitFor(page, (s) => s.state == Playing && s.free.length >= 2, 'level 1 after the touch');
    const setHidden = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitForTimeout(300);
    assert.equal(await framesOver(1500), 0, 'the hidden tab runs frames');
    await setHidden(false);
    assert.ok((await framesOver(500)) > 0, 'the tab shown again runs no frame');
    await context.close();
  });

  await t.test('?autoplay=5&seed=1 plays exactly what the desktop plays with that seed', async (t) => {
    const context = await browser.newContext(phone);
    const page = await open(context);
    await page.goto(`${address}/?autoplay=5&seed=1&store=autoplay`);
    // On the way: dinosaurs fighting and a won level, for the record. A fight is short next to a
    // screenshot, so the frame loop is held while it is taken.
    const until = Date.now() + 600000;
    const seen = new Set();
    while (!page.lines.some((l) => /^summary: /.test(l)) && Date.now() < until) {
      const s = await state(page);
      if (s && s.fighting && !seen.has('battle')) {
        const held = await page.evaluate(() => {
          Browser.mainLoop.pause();
          return JSON.parse(UTF8ToString(Module._velmora_test_state())).fighting;
        });
        if (held) seen.add('battle') && (await keep(page, 'battle'));
        await page.evaluate(() => Browser.mainLoop.resume());
      }
      if (s && s.state == Win && !seen.has('win')) seen.add('win') && (await keep(page, 'win'));
      await page.waitForTimeout(150);
    }
    const line = await waitForLine(page, /^summary: /, 1000);
    assert.match(line, /^summary: 5 levels, \d+ won, \d+ lost, \d+ stuck, \d+ tiles placed, \d+ dinosaurs made$/);
    assert.equal(await page.evaluate(() => window.velmoraRunOver && window.velmoraRunOver.code), 0);
    assert.equal(runLines(page).length, 6);
    assert.ok(seen.has('battle'), 'no dinosaurs seen fighting');
    const expected = desktopRun(['--autoplay', '5', '--seed', '1']);
    if (expected) assert.deepEqual(runLines(page), expected);
    else t.skip('no desktop build to compare with (scripts/build tests)');
    await context.close();
  });

  await t.test('a lost level shows the lose screen and its retry button', async () => {
    const context = await browser.newContext(phone);
    const page = await open(context);
    // This seed loses level 1 before any dinosaur is made, so the result panel shows at once (after
    // a fight it waits for the finale, and the run's last frames are not drawn). The run ends on
    // its result screen.
    await page.goto(`${address}/?autoplay=1&seed=204&store=lose`);
    const line = await waitForLine(page, /^summary: /, 300000);
    assert.match(line, /^summary: 1 levels, 0 won, 1 lost, 0 stuck/);
    const s = await waitFor(page, (s) => s.state == Lose && s.buttons.bRetry, 'the lose screen', 5000);
    assert.equal(s.level, 1);
    const { width, height, rgb } = decodePng(await keep(page, 'lose'));
    const colours = new Set();
    for (let i = 0; i < width * height * 3; i += 3) colours.add((rgb[i] >> 3) << 10 | (rgb[i + 1] >> 3) << 5 | (rgb[i + 2] >> 3));
    assert.ok(colours.size > 200, `${colours.size} colours`);
    const expected = desktopRun(['--autoplay', '1', '--seed', '204']);
    if (expected) assert.deepEqual(runLines(page), expected);
    await context.close();
  });

  await t.test('a reload one frame after a win keeps the win, and later reloads the level reached', async () => {
    const context = await browser.newContext(phone);
    const page = await open(context);
    await page.goto(`${address}/?autoplay=1&seed=1&store=reload`);
    await waitForLine(page, /^level 1 .* won/, 300000);
    // At once: the win's frame has passed, the next may not have.
    await page.goto(`${address}/?store=reload`);
    const s = await waitFor(page, (s) => s.state == Home, 'the home screen after the reload');
    assert.equal(s.level, 2);
    await page.reload();
    assert.equal((await waitFor(page, (s) => s.state == Home, 'the home screen again')).level, 2);
    await context.close();
  });

  const recv = receiver();
  await t.test('a session ended on the page arrives at the receiver once', { skip: !recv && 'no receiver with a cross-origin option' }, async (t) => {
    const db = path.join(mkdtempSync(path.join(os.tmpdir(), 'velmora-web-recv-')), 'sessions.db');
    const origin = new URL(address).origin;
    const server = spawn(recv.binary, ['--port', '0', '--db', db, recv.option, origin], { stdio: ['ignore', 'pipe', 'inherit'] });
    t.after(() => server.kill());
    const lines = [];
    const base = await new Promise((resolve, reject) => {
      server.stdout.on('data', (chunk) => {
        for (const line of String(chunk).split('\n')) {
          lines.push(line);
          const m = /listening on (http:\/\/[^\s,]+)/.exec(line);
          if (m) resolve(new URL(m[1]).origin);
        }
      });
      server.on('exit', (code) => reject(new Error(`receiver ended (${code})`)));
    });
    const context = await browser.newContext(phone);
    const page = await open(context);
    const visit = `${address}/?store=upload&analytics=${encodeURIComponent(base + '/v')}`;
    await page.goto(visit);
    await waitFor(page, (s) => s.state == Home, 'the home screen');
    // Leaving ends the session; what the leaving page could not send, the next visit does.
    await page.goto('about:blank');
    await page.goto(visit);
    await waitFor(page, (s) => s.state == Home, 'the home screen again');
    const until = Date.now() + 20000;
    while (Date.now() < until && !lines.some((l) => l.startsWith('session '))) await page.waitForTimeout(200);
    await page.waitForTimeout(3000);
    const stored = lines.filter((l) => l.startsWith('session ') && !l.includes('already stored'));
    assert.equal(stored.length, 1, lines.join('\n'));
    await context.close();
  });

  await t.test('after a first visit the page starts offline', async () => {
    const context = await browser.newContext(phone);
    const page = await open(context);
    await page.goto(`${address}/?store=offline`);
    await waitFor(page, (s) => s.state == Home, 'the home screen online');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length > 0 && (await (await caches.open(names[0])).keys()).length >= 8;
    });
    await context.setOffline(true);
    await page.reload();
    await waitFor(page, (s) => s.state == Home && s.buttons.bPlay, 'the home screen offline');
    await context.close();
  });
});

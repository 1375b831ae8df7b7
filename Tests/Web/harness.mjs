// What the page's tests share: the page's server, a phone in headless chromium, the page's test
// query, and a look at a screenshot's colours.
import { chromium } from 'playwright-core';
import { spawn, execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Serves dir (build/web, or VELMORA_WEB_DIR, by default) on a free loopback port; resolves to its
// address.
export function serve(t, dir = process.env.VELMORA_WEB_DIR || path.join(root, 'build/web')) {
  const server = spawn(path.join(root, 'scripts/serve-web'), ['0', '--dir', dir],
    { env: { ...process.env, VELMORA_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
  t.after(() => server.kill());
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const m = /at (http:\/\/\S+)/.exec(String(chunk));
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error(`serve-web ended (${code})`)));
  });
}

function chromiumPath() {
  if (process.env.VELMORA_CHROMIUM) return process.env.VELMORA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  if (existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  throw new Error('no chromium found: install it (scripts/install-deps with VELMORA_WEB=1) or set VELMORA_CHROMIUM');
}

export async function launch(t) {
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // No background traffic to hosts that this machine cannot reach; WebGL in software.
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'],
  });
  t.after(() => browser.close());
  return browser;
}

// A phone's page whose console lines are kept (page.lines) for the test to read.
export async function open(context) {
  const page = await context.newPage();
  page.lines = [];
  page.on('console', (message) => page.lines.push(message.text()));
  page.on('pageerror', (error) => page.lines.push('pageerror: ' + error.message));
  return page;
}

export async function state(page) {
  return page.evaluate(() => (typeof Module == 'object' && Module.calledRun && Module._velmora_test_state
    ? JSON.parse(UTF8ToString(Module._velmora_test_state())) : null));
}

// Polls the page's state until accept says yes.
export async function waitFor(page, accept, what, timeout = 60000) {
  const until = Date.now() + timeout;
  let last = null;
  while (Date.now() < until) {
    try {
      last = await state(page);
    } catch {
      last = null; // the page is between documents
    }
    if (last && accept(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}; console:\n${page.lines.slice(-20).join('\n')}`);
}

export async function waitForLine(page, pattern, timeout = 120000) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    const line = page.lines.find((l) => pattern.test(l));
    if (line) return line;
    await page.waitForTimeout(100);
  }
  throw new Error(`no console line like ${pattern}; console:\n${page.lines.slice(-20).join('\n')}`);
}

// A canvas point (drawable pixels) in the page's CSS pixels.
export async function cssPoint(page, [x, y]) {
  return page.evaluate(([x, y]) => {
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    return { x: r.left + x * r.width / canvas.width, y: r.top + y * r.height / canvas.height };
  }, [x, y]);
}

// A real touch (DevTools touch events) at a canvas point.
export async function touch(page, point) {
  const p = await cssPoint(page, point);
  await page.touchscreen.tap(p.x, p.y);
}

// The RGB pixels of an 8-bit RGB or RGBA PNG (what chromium's screenshots are).
export function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const kind = buffer.toString('latin1', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (kind == 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] == 6 ? 4 : 3;
    }
    if (kind == 'IDAT') idat.push(body);
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) >> 1 : f == 4 ? (pa <= pb && pa <= pc ? a : pb <= pc ? b : c) : 0;
      line[i] = (line[i] + pred) & 255;
    }
    for (let x = 0; x < width; x++) line.copy(out, (y * width + x) * 3, x * channels, x * channels + 3);
    prev = line;
  }
  return { width, height, rgb: out };
}

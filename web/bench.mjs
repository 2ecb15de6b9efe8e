// Figures of the browser build, taken in headless Chromium against build/web on 127.0.0.1 (a
// bench, not a test: it prints numbers and checks nothing). The transfer is counted at the
// server, compressed, every request included (the service worker's too).
//
// Usage: node bench.mjs [BUILD_DIR] [--screenshot FILE]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { startServer } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const shotAt = args.indexOf('--screenshot');
const screenshot = shotAt >= 0 ? args.splice(shotAt, 2)[1] : null;
const root = args[0] || path.join(here, '..', 'build', 'web');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const server = await startServer({ root, port: 0 });
// Bytes the server has written, headers included: closed connections plus the open ones.
const sockets = new Set();
let closedBytes = 0;
server.on('connection', (socket) => {
  sockets.add(socket);
  socket.on('close', () => { closedBytes += socket.bytesWritten; sockets.delete(socket); });
});
const sentSoFar = () => closedBytes + [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(path.join(os.tmpdir(), 'brindlow-bench-'));
const executablePath = process.env.BRINDLOW_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await puppeteer.launch({
  executablePath, headless: true, userDataDir: profile,
  args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
});
const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;

async function visit(page) {
  const before = sentSoFar();
  await page.goto(address);
  const times = await page.evaluate(() => new Promise((resolve) => {
    const poll = () => {
      const state = window.Module && Module.brindlowFrames && Module.brindlowFrames() > 0 ? Module.brindlowState() : null;
      if (state && state.buttons && state.buttons.PlayBtnFunc) {
        const first = performance.getEntriesByName('brindlow-first-frame')[0];
        resolve({ firstFrame: first ? first.startTime : NaN, menu: performance.now() });
      } else {
        setTimeout(poll, 10);
      }
    };
    poll();
  }));
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(3000);  // the service worker's first caching ends
  return { ...times, bytes: sentSoFar() - before };
}

try {
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true }, userAgent: await browser.userAgent() });
  const first = await visit(page);
  const repeat = await visit(page);
  console.log(`first visit:  ${kib(first.bytes)} transferred, first frame ${first.firstFrame.toFixed(0)} ms, menu taking a tap ${first.menu.toFixed(0)} ms`);
  console.log(`repeat visit: ${kib(repeat.bytes)} transferred, first frame ${repeat.firstFrame.toFixed(0)} ms, menu taking a tap ${repeat.menu.toFixed(0)} ms`);

  for (const scale of [1, 3]) {
    await page.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: scale, isMobile: true, hasTouch: true }, userAgent: await browser.userAgent() });
    await page.goto(address);
    await page.waitForFunction(() => window.Module?.brindlowFrames?.() > 0 && Module.brindlowState().buttons?.PlayBtnFunc, { timeout: 60000 });
    const play = await page.evaluate(() => {
      const s = Module.brindlowState();
      const c = document.getElementById('canvas');
      const box = c.getBoundingClientRect();
      return { x: box.left + (s.buttons.PlayBtnFunc[0] / c.width) * box.width, y: box.top + (1 - s.buttons.PlayBtnFunc[1] / c.height) * box.height };
    });
    for (let tries = 0; tries < 20; ++tries) {
      const s = await page.evaluate(() => Module.brindlowState());
      if (!s.buttons?.PlayBtnFunc && s.canManualControl) break;
      if (s.buttons?.PlayBtnFunc) await page.touchscreen.tap(play.x, play.y);
      await sleep(500);
    }
    await sleep(1000);
    const f0 = await page.evaluate(() => Module.brindlowFrames());
    await sleep(5000);
    const f1 = await page.evaluate(() => Module.brindlowFrames());
    const size = await page.$eval('#canvas', (c) => `${c.width}x${c.height}`);
    console.log(`level 1 at 390x844, device pixel ratio ${scale} (canvas ${size}): ${((f1 - f0) / 5).toFixed(1)} frames/s (SwiftShader)`);
    if (screenshot && scale === 1) {
      const from = { x: 195, y: 520 };
      await page.touchscreen.touchStart(from.x, from.y);
      for (let i = 1; i <= 8; ++i) { await page.touchscreen.touchMove(from.x + i * 3, from.y - i * 6); await sleep(40); }
      await sleep(300);
      await page.screenshot({ path: screenshot });
      await page.touchscreen.touchEnd();
    }
  }
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}

// The browser build in headless Chromium, as a phone player meets it: a 390x844 touch screen,
// the page served from 127.0.0.1. Loads without console errors, draws frames, takes a tap on
// PLAY, aims with a drag and throws on lift, plays an attempt to its end, keeps the coins and
// the level over a reload, and starts again offline once installed. Closes on one
// "N passed, M failed" line.
//
// Usage: node test/browser-test.mjs [BUILD_DIR]   (BRINDLOW_CHROMIUM names the browser)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { startServer } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = process.argv[2] || path.join(here, '..', '..', 'build', 'web');
const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

function chromiumPath() {
  if (process.env.BRINDLOW_CHROMIUM) return process.env.BRINDLOW_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no Chromium on PATH (scripts/build-web installs it)');
}

const results = [];
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push(true);
    console.log(`ok   ${name} (${Date.now() - started} ms)`);
  } catch (error) {
    results.push(false);
    console.log(`FAIL ${name}: ${error.message}`);
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const state = (page) => page.evaluate(() => Module.brindlowState());
const frames = (page) => page.evaluate(() => Module.brindlowFrames());
async function waitForState(page, test, timeout, what) {
  const until = Date.now() + timeout;
  let last;
  while (Date.now() < until) {
    last = await state(page);
    if (test(last)) return last;
    await sleep(100);
  }
  throw new Error(`${what} did not happen in ${timeout / 1000} s (last state: ${JSON.stringify(last).slice(0, 400)})`);
}
// The game's pixels (origin bottom left) as the page's CSS pixels.
async function toPage(page, [x, y]) {
  return page.evaluate((x, y) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { x: box.left + (x / canvas.width) * box.width, y: box.top + (1 - y / canvas.height) * box.height };
  }, x, y);
}
async function drag(page, from, to, steps) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
    await sleep(30);
  }
}

const profile = mkdtempSync(path.join(os.tmpdir(), 'brindlow-chromium-'));
const server = await startServer({ root, port: 0 });
const address = `http://127.0.0.1:${server.address().port}/`;
const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await puppeteer.launch({
  executablePath: chromiumPath(),
  headless: true,
  userDataDir: profile,
  args: [...(asRoot ? ['--no-sandbox'] : []), '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--autoplay-policy=no-user-gesture-required', '--no-first-run', '--disable-background-networking'],
});
const problems = [];
let page;
try {
  page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  page.on('pageerror', (error) => problems.push(error.message));

  await check('the page loads and draws its first frame', async () => {
    await page.goto(address);
    await page.waitForFunction(() => window.Module && Module.brindlowFrames && Module.brindlowFrames() > 0, { timeout: 60000 });
    const hidden = await page.$eval('#loading', (e) => e.classList.contains('done'));
    expect(hidden, 'the loading screen is still up after the first frame');
  });

  await check('frames advance and the canvas fills the phone at its pixels', async () => {
    const before = await frames(page);
    await sleep(1000);
    const after = await frames(page);
    expect(after - before >= 5, `only ${after - before} frames in a second`);
    const size = await page.$eval('#canvas', (c) => [c.width, c.height, c.clientWidth, c.clientHeight]);
    expect(size[0] === phone.width && size[1] === phone.height, `canvas ${size} on a ${phone.width}x${phone.height} screen`);
  });

  await check('a tap on PLAY starts the level', async () => {
    const menu = await waitForState(page, (s) => s.buttons?.PlayBtnFunc, 30000, 'the menu offering PLAY');
    const at = await toPage(page, menu.buttons.PlayBtnFunc);
    await page.touchscreen.tap(at.x, at.y);
    await waitForState(page, (s) => !s.buttons?.PlayBtnFunc && s.canManualControl === true, 30000, 'play starting');
  });

  await check('a drag aims and lifting the finger throws the axe', async () => {
    await waitForState(page, (s) => s.weaponInHand === true, 30000, 'the axe in the hand');
    const from = { x: phone.width / 2, y: phone.height * 0.6 };
    await drag(page, from, { x: from.x, y: from.y - 120 }, 10);
    let thrown = false;
    await page.touchscreen.touchEnd();
    const until = Date.now() + 5000;
    while (!thrown && Date.now() < until) {
      thrown = (await state(page)).weaponInHand === false;
      if (!thrown) await sleep(50);
    }
    expect(thrown, 'the axe never left the hand');
  });

  let ended;
  await check('the attempt is played to its end', async () => {
    // Throw straight ahead again and again, calling the axe back with a tap between throws,
    // until the level ends one way or the other.
    const until = Date.now() + 240000;
    const from = { x: phone.width / 2, y: phone.height * 0.62 };
    while (Date.now() < until) {
      const s = await state(page);
      if (s.levelEndShown) { ended = s; break; }
      if (s.weaponInHand) {
        await drag(page, from, { x: from.x + (Math.random() - 0.5) * 60, y: from.y - 100 }, 6);
        await page.touchscreen.touchEnd();
      } else {
        await page.touchscreen.tap(from.x, from.y);
      }
      await sleep(400);
    }
    if (!ended) await page.screenshot({ path: path.join(os.tmpdir(), 'brindlow-web-stuck.png') });
    expect(ended, `no level-end panel in four minutes (state: ${JSON.stringify(await state(page)).slice(0, 600)})`);
    console.log(`     level ${ended.currentLevel}: ${ended.levelWon ? 'won' : 'lost'}, ${ended.totalCoins} coins`);
    if (!ended.levelWon) {
      // Once the revive offer runs out, a lost level can be skipped (after the rewarded
      // video): the next level is saved, for the reload to find.
      const offer = await waitForState(page, (s) => s.buttons?.skipLevelBtnFunc, 30000, 'the offer to skip the level');
      const at = await toPage(page, offer.buttons.skipLevelBtnFunc);
      await page.touchscreen.tap(at.x, at.y);
      const skipped = await waitForState(page, (s) => s.HighestUnlockedLevel > ended.HighestUnlockedLevel || s.currentLevel !== ended.currentLevel, 30000, 'the skip to the next level');
      console.log(`     skipped to level ${skipped.currentLevel} (highest ${skipped.HighestUnlockedLevel})`);
    }
  });

  await check('coins and level are kept over a reload', async () => {
    const before = await state(page);
    expect(ended && (ended.levelWon || before.HighestUnlockedLevel > ended.HighestUnlockedLevel),
      'the attempt changed no saved progress to look for');
    await sleep(1500);  // the write to IndexedDB finishes in the background
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.brindlowFrames && Module.brindlowFrames() > 0, { timeout: 60000 });
    const after = await waitForState(page, (s) => s.buttons?.PlayBtnFunc, 30000, 'the menu after the reload');
    expect(after.totalCoins === before.totalCoins, `coins ${before.totalCoins} before, ${after.totalCoins} after`);
    expect(after.HighestUnlockedLevel === before.HighestUnlockedLevel && after.currentLevel === before.currentLevel,
      `level ${before.currentLevel}/${before.HighestUnlockedLevel} before, ${after.currentLevel}/${after.HighestUnlockedLevel} after`);
  });

  await check('the installed page starts offline', async () => {
    const manifest = await page.evaluate(async () => (await fetch('brindlow.webmanifest')).json());
    expect(manifest.icons?.some((icon) => icon.sizes === '512x512'), 'the manifest has no 512x512 icon');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    try {
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.brindlowFrames && Module.brindlowFrames() > 0, { timeout: 60000 });
      expect(await page.evaluate(() => !!navigator.serviceWorker.controller), 'no service worker answered');
    } finally {
      await page.setOfflineMode(false);
    }
  });

  await check('no errors on the console', async () => {
    expect(problems.length === 0, problems.slice(0, 5).join(' | '));
  });
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
const passed = results.filter((r) => r).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(results.length === passed ? 0 : 1);

// The page in a real browser: headless Chromium, driven with puppeteer-core,
// against a server this test starts on 127.0.0.1 (no other network).
//
//   node scripts/web/browser_test.mjs SITE_DIR SHOTS_DIR NATIVE_RUNNER DATA_DIR
//
// With the mouse: the gate, the intro drawn, clicks through to the menu, each
// of the four games entered and left again with the "back" button, the sound
// running in an AudioWorklet with something audible queued, and no error on
// the page. With a finger: taps through to the menu and into bangman, and a
// two-finger touch back to the menu. With broken data: the game's own fatal
// text on the page, the same bytes the native runner reports. Screenshots of
// every step go to SHOTS_DIR.
//
// The game runs in real time here, so every step waits for what the page
// reports (the part of the game on screen, pixels on the canvas), never for
// a fixed time.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serveSite } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [siteDir, shotsDir, nativeRunner, dataDir] = process.argv.slice(2).map((path) => resolve(path));
const require = createRequire(join(resolve(here, '../../build-web/node'), 'package.json'));
const puppeteer = require('puppeteer-core');

const kChromium = '/usr/bin/chromium';
const kStepTimeout = 30000;
// The menu's buttons (their zones' centres in 320x200 coordinates) and the
// folder each game loads. Gotroll comes last: when Mummy asks the child for
// a troll she waits for the answer, not for the right button.
const kGames = [
  { folder: 'bangman', at: [265, 148] },
  { folder: 'choochoo', at: [165, 167], escape: true },
  { folder: 'chase', at: [165, 183] },
  { folder: 'gotroll', at: [62, 148], last: true },
];

let failures = 0;
function check(condition, what) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) failures += 1;
}

async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'quobble-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`],
  });
  return { browser, profile };
}

// A page that records everything that went wrong on it.
async function openPage(browser, url, viewport, beforeLoad = null) {
  const page = await browser.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const problems = [];
  page.on('console', (message) => { if (message.type() === 'error') problems.push(`console: ${message.text()}`); });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  page.on('response', (response) => { if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`); });
  await page.setViewport(viewport);
  await page.goto(url);
  return { page, problems };
}

async function waitFor(page, what, predicate, ...args) {
  try {
    await page.waitForFunction(predicate, { timeout: kStepTimeout, polling: 50 }, ...args);
  } catch (error) {
    const state = await page.evaluate(() => JSON.stringify(window.quobbleState)).catch(() => '?');
    throw new Error(`timed out waiting for ${what} (page state: ${state})`);
  }
}

const scene = (page, folder) => waitFor(page, `the ${folder} scene`, (name) => window.quobbleState.scene === name, folder);

// How many pixels of the canvas are not black: the game has drawn something.
function litPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('picture');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let lit = 0;
    for (let i = 0; i < pixels.length; i += 4) if (pixels[i] | pixels[i + 1] | pixels[i + 2]) lit += 1;
    return lit;
  });
}

const drawn = (page, what) => waitFor(page, `${what} drawn`, () => {
  const canvas = document.getElementById('picture');
  const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let lit = 0;
  for (let i = 0; i < pixels.length; i += 4) if (pixels[i] | pixels[i + 1] | pixels[i + 2]) lit += 1;
  return lit > 320 * 200 / 2;
});

// Where a point of the 320x200 picture lies on the page.
async function pagePoint(page, [x, y]) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('picture').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return [box.left + ((x + 0.5) * box.width) / 320, box.top + ((y + 0.5) * box.height) / 200];
}

async function shot(page, name) {
  const path = join(shotsDir, name);
  await page.screenshot({ path });
  console.log(`     screenshot ${path}`);
}

// Clicks (or taps) a point of the picture until the game shows the part
// `folder`: the intro and its credits are skipped a click at a time, and the
// menu takes a choice only once Mummy has greeted the child.
async function pressUntil(page, press, at, folder) {
  for (let tries = 0; tries < 20; ++tries) {
    await press(await pagePoint(page, at));
    try {
      await page.waitForFunction((name) => window.quobbleState.scene === name, { timeout: 1500, polling: 50 }, folder);
      return;
    } catch {}
  }
  throw new Error(`clicks at ${at} did not bring ${folder}`);
}

async function mouseRun(browser, url) {
  console.log('-- with the mouse');
  const { page, problems } = await openPage(browser, url, { width: 1100, height: 700 });
  await waitFor(page, 'the gate', () => window.quobbleState.phase === 'gate');
  await shot(page, 'gate.png');
  check((await page.evaluate(() => window.quobbleState.framesDrawn)) === 0, 'no frame before the gate is passed');

  await page.click('#play');
  await scene(page, 'intro');
  await drawn(page, 'the intro');
  check((await litPixels(page)) > 32000, 'the intro is drawn on the canvas');
  await shot(page, 'intro.png');
  check(await page.evaluate(() => document.elementFromPoint(550, 350).id === 'picture' &&
    getComputedStyle(document.getElementById('picture')).cursor === 'none'), 'no system cursor over the picture');

  const click = async ([x, y]) => page.mouse.click(x, y);
  await pressUntil(page, click, [160, 100], 'title');
  await drawn(page, 'the menu');
  await shot(page, 'menu.png');

  for (const game of kGames) {
    await pressUntil(page, click, game.at, game.folder);
    await drawn(page, game.folder);
    await shot(page, `${game.folder}.png`);
    if (game.last) break;
    // The "back" button (or for one game Escape), held until the game has
    // let go (Mummy finishes her line first).
    if (game.escape) {
      await page.keyboard.down('Escape');
      await scene(page, 'title');
      await page.keyboard.up('Escape');
    } else {
      const box = await (await page.$('#back')).boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down({ button: 'left' });
      await scene(page, 'title');
      await page.mouse.up({ button: 'left' });
    }
    check(true, `${game.folder} entered from the menu and left with ${game.escape ? 'Escape' : 'the back button'}`);
  }

  const state = await page.evaluate(() => ({ ...window.quobbleState, audio: window.quobbleState.audioState() }));
  check(state.audio === 'running', `the audio context runs (${state.audio})`);
  check(state.audioOutput === 'worklet', `the sound goes through an AudioWorklet (${state.audioOutput})`);
  check(state.loudestSample > 1000, `the game's mix is audible (loudest sample ${state.loudestSample})`);
  check(state.phase === 'playing' && state.errors.length === 0, `the page reports no error (${state.errors.join('; ')})`);
  check(problems.length === 0, `no console error or failed request (${problems.join('; ')})`);
  await page.close();
}

// One touch point or two, through the browser's own touch input (one
// session per page: a touch begun in one session cannot end in another).
const touchSessions = new WeakMap();
async function touch(page, type, points) {
  if (!touchSessions.has(page)) touchSessions.set(page, await page.createCDPSession());
  await touchSessions.get(page).send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 5, radiusY: 5, force: 1 })),
  });
}

// Also a browser without audio worklets: the sound goes through the
// ScriptProcessor fallback.
async function touchRun(browser, url) {
  console.log('-- with a finger, in a browser without audio worklets');
  const { page, problems } = await openPage(browser, url,
    { width: 1024, height: 768, hasTouch: true, isMobile: true, deviceScaleFactor: 2 },
    () => { delete window.AudioWorkletNode; });
  await waitFor(page, 'the gate', () => window.quobbleState.phase === 'gate');
  const play = await (await page.$('#play')).boundingBox();
  await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
  await scene(page, 'intro');
  await drawn(page, 'the intro');
  const tap = async ([x, y]) => {
    await touch(page, 'touchStart', [[x, y]]);
    await touch(page, 'touchEnd', []);
  };
  await pressUntil(page, tap, [160, 100], 'title');
  check(true, 'taps skip the intro to the menu');
  await drawn(page, 'the menu');
  await shot(page, 'touch-menu.png');

  await pressUntil(page, tap, kGames[0].at, 'bangman');
  await drawn(page, 'bangman');
  await shot(page, 'touch-bangman.png');
  check(true, 'a tap on the menu enters bangman');

  // Two fingers down together, held until the game has let go: the right button.
  const [a, b] = [await pagePoint(page, [140, 100]), await pagePoint(page, [180, 100])];
  await touch(page, 'touchStart', [a, b]);
  await scene(page, 'title');
  await touch(page, 'touchEnd', []);
  check(true, 'a two-finger touch leaves bangman for the menu');

  const state = await page.evaluate(() => ({ ...window.quobbleState, audio: window.quobbleState.audioState() }));
  check(state.audio === 'running', `the audio context runs after a tap on the gate (${state.audio})`);
  check(state.audioOutput === 'script-processor', `the sound falls back to a ScriptProcessor (${state.audioOutput})`);
  check(state.loudestSample > 1000, `the game's mix is audible (loudest sample ${state.loudestSample})`);
  check(state.phase === 'playing' && state.errors.length === 0, `the page reports no error (${state.errors.join('; ')})`);
  check(problems.length === 0, `no console error or failed request (${problems.join('; ')})`);
  await page.close();
}

// Once opened, the page plays without a network: its service worker has
// kept every file of the site.
async function offlineRun(browser, url) {
  console.log('-- offline, after one visit');
  const { page, problems } = await openPage(browser, url, { width: 900, height: 600 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload();
  await waitFor(page, 'the gate', () => window.quobbleState.phase === 'gate');
  await page.keyboard.press('Enter');  // the gate's button has the focus
  await scene(page, 'intro');
  await drawn(page, 'the intro');
  check(problems.length === 0, `the page loads and plays offline, the gate passed with Enter (${problems.join('; ')})`);
  await page.setOfflineMode(false);
  await page.close();
}

// A site whose data folder has a broken font.png: the page must show the
// fatal text the native runner gives for the same folder, byte for byte.
async function fatalRun(browser) {
  console.log('-- with a broken data folder');
  const work = mkdtempSync(join(tmpdir(), 'quobble-broken-'));
  try {
    const site = join(work, 'site');
    cpSync(siteDir, site, { recursive: true });
    const data = join(work, 'data');
    cpSync(dataDir, data, { recursive: true });
    // The same bytes broken in both: the PNG signature of font.png.
    const script = readFileSync(join(site, 'quobble.js'), 'utf8');
    const start = Number(/"filename":\s*"\/data\/font\.png",\s*"start":\s*(\d+)/.exec(script)[1]);
    const packed = readFileSync(join(site, 'quobble.data'));
    packed.fill(0x21, start, start + 8);
    writeFileSync(join(site, 'quobble.data'), packed);
    const font = readFileSync(join(data, 'font.png'));
    font.fill(0x21, 0, 8);
    writeFileSync(join(data, 'font.png'), font);

    let trace = '';
    try {
      execFileSync(nativeRunner, ['--data', `${data}/`, '--trace', '--ticks', '1'], { stdio: ['ignore', 'pipe', 'ignore'] });
    } catch (error) {
      trace = error.stdout.toString('latin1');  // the runner ends with exit code 1 after a fatal error
    }
    const quoted = /^0 fatal "(.*)"$/m.exec(trace);
    check(quoted !== null, 'the native runner reports a fatal error for the broken folder');
    const expected = quoted[1].replace(/\\x([0-9A-F]{2})|\\(.)/g, (_, hex, plain) => (hex ? String.fromCharCode(parseInt(hex, 16)) : plain));

    const server = await serveSite(site);
    const { page } = await openPage(browser, `http://127.0.0.1:${server.address().port}/`, { width: 900, height: 600 });
    await waitFor(page, 'the fatal text', () => window.quobbleState.phase === 'fatal');
    const shown = await page.evaluate(() => ({ state: window.quobbleState.fatal, text: document.getElementById('fatal-text').textContent }));
    check(shown.state === expected && shown.text === expected, 'the page shows the exact fatal text of the native runner');
    await shot(page, 'fatal.png');
    await page.close();
    server.close();
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

mkdirSync(shotsDir, { recursive: true });
const server = await serveSite(siteDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const { browser, profile } = await launch();
try {
  await mouseRun(browser, url);
  await touchRun(browser, url);
  await offlineRun(browser, url);
  await fatalRun(browser);
} catch (error) {
  console.log(`FAIL ${error.message}`);
  failures += 1;
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
if (failures > 0) {
  console.log(`!! ${failures} browser check(s) failed`);
  process.exit(1);
}
console.log('-- every browser check passed');

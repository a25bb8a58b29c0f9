// The web build's figures (a benchmark, not a test): the size of each file
// the page downloads, plain and gzipped, and in headless Chromium the time
// from navigation to the gate being ready and to the first frame of the game
// drawn when the gate is passed at once. Median of several fresh loads.
//
//   node scripts/web/bench.mjs [SITE_DIR] [RUNS]
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { serveSite } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const siteDir = resolve(process.argv[2] || join(here, '../../build-web/site'));
const runs = Number(process.argv[3] || 5);
const require = createRequire(join(resolve(here, '../../build-web/node'), 'package.json'));
const puppeteer = require('puppeteer-core');

const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
console.log('file                    size        gzipped');
let total = 0;
let totalGzipped = 0;
for (const name of ['quobble.wasm', 'quobble.js', 'quobble.data', 'page.js', 'sample_queue.js', 'index.html',
  'quobble.css', 'service_worker.js', 'manifest.webmanifest']) {
  const bytes = readFileSync(join(siteDir, name));
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  total += bytes.length;
  totalGzipped += gzipped;
  console.log(`${name.padEnd(22)} ${kib(bytes.length).padStart(11)} ${kib(gzipped).padStart(11)}`);
}
console.log(`${'all'.padEnd(22)} ${kib(total).padStart(11)} ${kib(totalGzipped).padStart(11)}`);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serveSite(siteDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const ready = [];
const firstFrame = [];
const soundSetUp = [];
for (let run = 0; run < runs; ++run) {
  const profile = mkdtempSync(join(tmpdir(), 'quobble-bench-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`],
  });
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 700 });
  await page.goto(url);
  await page.waitForFunction(() => window.quobbleState && window.quobbleState.phase === 'gate', { polling: 5, timeout: 60000 });
  await page.click('#play');
  await page.waitForFunction(() => window.quobbleState.firstFrameAt !== null, { polling: 5, timeout: 60000 });
  const state = await page.evaluate(() => window.quobbleState);
  ready.push(state.readyAt);
  firstFrame.push(state.firstFrameAt);
  soundSetUp.push(state.startedAt - state.passedAt);
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
server.close();
console.log(`navigation to the gate ready:   ${median(ready).toFixed(0)} ms (median of ${runs}; ${ready.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`gate passed to sound set up:    ${median(soundSetUp).toFixed(0)} ms (${soundSetUp.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`navigation to the first frame:  ${median(firstFrame).toFixed(0)} ms (gate passed at once; ${firstFrame.map((t) => t.toFixed(0)).join(', ')})`);

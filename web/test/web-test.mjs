// The browser build's tests: the page in headless Chromium (the system's, steered by
// puppeteer-core) against a server of ours on 127.0.0.1, and the model and persistence tests
// under Node. Prints the page's figures beside their targets, then "N passed, N failed".
//
//   node web/test/web-test.mjs [BUILD_DIR]      (make web-test; BUILD_DIR defaults to build/web)
//
// TESSERA_WEB_NODE_MODULES names the folder with puppeteer-core (the library cache's);
// CHROMIUM the browser (default /usr/bin/chromium).
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { startServer } from '../serve.mjs';

const source = fileURLToPath(new URL('../..', import.meta.url));
const build = resolve(process.argv[2] || join(source, 'build/web'));
const modules = process.env.TESSERA_WEB_NODE_MODULES || join(process.env.HOME, '.cache/tessera-web/node/node_modules');
const puppeteer = createRequire(join(modules, 'x.js'))('puppeteer-core');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const shots = join(build, 'web-test');
mkdirSync(shots, { recursive: true });

const results = [];
const figures = [];
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`web-test: ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    results.push({ name, ok: false });
    console.log(`web-test: FAIL ${name}: ${error.message}`);
  }
}

function expect(condition, what) {
  if (!condition) throw new Error(what);
}

// Waits for the page's condition (a function run in the page) to answer something truthy; a
// script error in the page ends the wait at once.
async function until(page, what, condition, arg, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const value = await page.evaluate(condition, arg).catch(() => null);
    if (value) return value;
    if (page.tesseraErrors.length > 0) throw new Error(`${what}: ${page.tesseraErrors.join('; ')}`);
    if (Date.now() > deadline) throw new Error(`${what}: not within ${seconds} s`);
    await sleep(100);
  }
}

// A fresh profile in a temporary folder each time: no state from earlier runs or other browsers.
async function launch(profile) {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--mute-audio'];
  // Chromium's sandbox needs an unprivileged user; as root it will not start without this.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, userDataDir: profile, args, headless: true });
}

async function openPage(browser, url, lines, hasTouch = false, deviceScaleFactor = 1) {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor, hasTouch });
  page.tesseraErrors = [];
  page.tesseraLines = lines;
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => {
    lines.push(`page error: ${error.message}`);
    page.tesseraErrors.push(error.message);
  });
  await page.goto(url);
  return page;
}

// What draws the canvas: WebGL (SDL's renderer) or our rasteriser (a 2D canvas it fills).
const drawnWith = (page) =>
  page.evaluate(() => {
    const gl = [globalThis.WebGLRenderingContext, globalThis.WebGL2RenderingContext].filter(Boolean);
    return gl.some((kind) => Module.ctx instanceof kind) ? 'WebGL' : 'our rasteriser';
  });

const board = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._tessera_page_board())));

// The share of the picture in its most common colour and how many colours it has, worked out
// in a blank page of the browser from the PNG it took.
async function pictureSpread(browser, png) {
  const page = await browser.newPage();
  const spread = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4) {
      const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    return { colours: counts.size, top: Math.max(...counts.values()) / (pixels.length / 4) };
  }, png.toString('base64'));
  await page.close();
  return spread;
}

const server = await startServer({ root: build, host: '127.0.0.1', port: 0 });
const origin = `http://127.0.0.1:${server.address().port}`;
const profile = mkdtempSync(join(tmpdir(), 'tessera-chromium-'));
let browser = await launch(profile);

await check('the built-in player plays 3 levels in the page', async () => {
  const lines = [];
  const page = await openPage(browser, `${origin}/?autoplay=3&size=540x960`, lines);
  const ended = await until(page, 'the built-in player ending', () => Module.tesseraFigures.ended && Module.tesseraFigures, null, 300);
  const png = await page.screenshot({ type: 'png' });
  writeFileSync(join(shots, 'autoplay.png'), png);
  const summary = lines.find((line) => line.startsWith('autoplay: ') && line.includes(' levels played'));
  expect(summary, `no summary line; the page printed:\n${lines.slice(-20).join('\n')}`);
  console.log(`web-test:      ${summary}`);
  for (const line of lines) if (line.startsWith('autoplay: frame') || line.startsWith('web: ')) console.log(`web-test:      ${line}`);
  expect(/^autoplay: 3 of 3 levels played: \d+ won, \d+ lost;/.test(summary), `summary: ${summary}`);
  expect(ended.exitCode === 0, `the player finished with ${ended.exitCode}`);
  const errors = lines.filter((line) => line.startsWith('page error:'));
  expect(errors.length === 0, errors.join('; '));
  const spread = await pictureSpread(browser, png);
  expect(spread.colours >= 64 && spread.top < 0.9,
    `the screenshot looks blank: ${spread.colours} colours, ${(spread.top * 100).toFixed(0)}% in one`);
  const renderer = await drawnWith(page);
  figures.push(['first frame of the first level after navigation', ended.levelShownMs, 'ms', 1000]);
  figures.push(['  of which: code and assets loaded, runtime started', ended.runtimeMs, 'ms', null]);
  figures.push([`frame work p50 at 540x960 (${renderer})`, ended.workP50, 'ms', null]);
  figures.push([`frame work p99 at 540x960 (${renderer})`, ended.workP99, 'ms', 16]);
  await page.close();
});

await check('our rasteriser, the fallback without WebGL, plays a level in the page', async () => {
  const lines = [];
  const page = await openPage(browser, `${origin}/?autoplay=1&size=540x960&renderer=software`, lines);
  const ended = await until(page, 'the built-in player ending', () => Module.tesseraFigures.ended && Module.tesseraFigures, null, 300);
  const summary = lines.find((line) => line.startsWith('autoplay: ') && line.includes(' levels played'));
  expect(summary && /^autoplay: 1 of 1 levels played/.test(summary), `summary: ${summary}`);
  expect((await drawnWith(page)) === 'our rasteriser', `drawn with ${await drawnWith(page)}`);
  figures.push(['frame work p50 at 540x960 (our rasteriser)', ended.workP50, 'ms', null]);
  figures.push(['frame work p99 at 540x960 (our rasteriser)', ended.workP99, 'ms', 16]);
  await page.close();
});

await check('on a phone-like screen of 3 pixels per point the canvas has them all', async () => {
  const lines = [];
  const page = await openPage(browser, `${origin}/?autoplay=1&size=540x960`, lines, true, 3);
  const ended = await until(page, 'the built-in player ending', () => Module.tesseraFigures.ended && Module.tesseraFigures, null, 300);
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  expect(size[0] === 1620 && size[1] === 2880, `the canvas has ${size.join('x')} pixels`);
  expect(ended.exitCode === 0, `the player finished with ${ended.exitCode}`);
  const renderer = await drawnWith(page);
  figures.push([`frame work p99 at 1620x2880 (${renderer})`, ended.workP99, 'ms', null]);
  await page.close();
});

// The level in play in a person's page, ready for a tap: the intro and any screen gone, the
// tiles at rest on the page (they fly in from above when a level starts).
async function readyBoard(page) {
  const deadline = Date.now() + 60000;
  let previous = '';
  for (;;) {
    expect(page.tesseraErrors.length === 0, page.tesseraErrors.join('; '));
    const state = await board(page).catch(() => ({ ready: false, open: [] }));
    const inside = state.open.every(([x, y]) => x >= 0 && x <= 540 && y >= 0 && y <= 960);
    const where = JSON.stringify(state.open);
    if (state.ready && state.open.length > 0 && inside && where === previous) return state;
    previous = where;
    if (Date.now() > deadline) {
      writeFileSync(join(shots, 'not-ready.png'), await page.screenshot({ type: 'png' }));
      writeFileSync(join(shots, 'not-ready.log'), `${page.tesseraLines.join('\n')}\n`);
      throw new Error(`no level ready for a tap within 60 s (see not-ready.png): ${JSON.stringify(state).slice(0, 200)}` +
        `; the page printed:\n${page.tesseraLines.slice(0, 15).join('\n')}`);
    }
    await sleep(250);
  }
}

let taken = null;
// Takes the first open tile with the mouse or a finger, as a person would; answers the board after.
async function take(page, how) {
  const before = await readyBoard(page);
  const [x, y] = before.open[0];
  if (how === 'touch') await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  await sleep(300);
  writeFileSync(join(shots, `take-${how}.png`), await page.screenshot({ type: 'png' }));
  const after = await until(page, `a ${how} at ${Math.round(x)},${Math.round(y)} taking a tile (see take-${how}.png)`,
    (tiles) => { const s = JSON.parse(Module.UTF8ToString(Module._tessera_page_board())); return s.tiles < tiles && s; },
    before.tiles, 10);
  expect(after.faces !== before.faces, 'the board did not change');
  return after;
}

// In the profile where the built-in player has accepted the privacy notice and played the
// first levels with their tutorial: the level in play takes a tap at once.
await check('tiles taken by mouse and by touch survive a reload of the page', async () => {
  const lines = [];
  const page = await openPage(browser, `${origin}/?size=540x960`, lines, true);
  await take(page, 'mouse');
  const after = await take(page, 'touch');
  // Durable once the copy to the browser's storage that followed the tap has finished.
  await page.evaluate(() => Module.tesseraDataStored());
  figures.push(['a take stored in IndexedDB (elapsed, not frame time)', await page.evaluate(() => Module.tesseraData.lastFlushMs), 'ms', null]);
  taken = after;
  await page.reload();
  const back = await readyBoard(page);
  expect(back.tiles === after.tiles, `after the reload ${back.tiles} tiles on the board, before it ${after.tiles}`);
  expect(back.faces === after.faces, 'after the reload the board differs');
  await page.close();
});

await check('the board survives a SIGKILL of the browser', async () => {
  expect(taken !== null, 'no board from the test before');
  const child = browser.process();
  const gone = new Promise((done) => (child.exitCode !== null || child.signalCode !== null ? done() : child.once('exit', done)));
  child.kill('SIGKILL');
  await gone;
  browser = await launch(profile);
  const page = await openPage(browser, `${origin}/?size=540x960`, []);
  const back = await readyBoard(page);
  expect(back.faces === taken.faces, 'after the browser was killed the board differs');
  await page.close();
});

await browser.close();
server.close();
rmSync(profile, { recursive: true, force: true });

for (const name of ['tests_model', 'tests_persistence']) {
  await check(`${name} under Node`, async () => {
    const binary = join(build, 'tests', name.replace('tests_', ''), `${name}.js`);
    // Node 20 runs WebAssembly tail calls as they are; Node 18 (Debian 12's) only when asked.
    const flags = Number(process.versions.node.split('.')[0]) < 20 ? ['--experimental-wasm-return_call'] : [];
    const run = spawnSync(process.execPath, [...flags, binary, '--gtest_brief=1'], { encoding: 'utf8', timeout: 300000 });
    const out = `${run.stdout}${run.stderr}`;
    const passed = out.split('\n').find((line) => line.startsWith('[  PASSED  ]'));
    if (passed) console.log(`web-test:      ${passed}`);
    expect(run.status === 0, `exit ${run.status}\n${out.split('\n').slice(-30).join('\n')}`);
  });
}

// The download: what a browser fetches on a first visit, before compression and gzipped.
let total = 0;
let totalGzip = 0;
for (const file of ['index.html', 'tessera.js', 'tessera.wasm', 'tessera.data']) {
  const bytes = readFileSync(join(build, file));
  const gzip = gzipSync(bytes, { level: 9 }).length;
  total += bytes.length;
  totalGzip += gzip;
  if (file === 'tessera.wasm') figures.push(['wasm before compression', bytes.length / 1e6, 'MB', 3]);
  if (file === 'tessera.wasm') figures.push(['wasm gzipped', gzip / 1e6, 'MB', null]);
}
figures.push(['whole download (page, script, wasm, assets)', total / 1e6, 'MB', null]);
figures.push(['whole download gzipped', totalGzip / 1e6, 'MB', null]);

console.log('web-test: figures (target beside each)');
for (const [what, value, unit, target] of figures) {
  const shown = value === null || value === undefined ? 'n/a' : unit === 'MB' ? value.toFixed(2) : value.toFixed(1);
  const mark = target === null ? '' : value !== null && value <= target ? `  target <= ${target} ${unit}: met`
    : `  target <= ${target} ${unit}: MISSED`;
  console.log(`web-test:   ${what.padEnd(52)} ${shown.padStart(8)} ${unit}${mark}`);
}
console.log(`web-test: screenshots in ${shots}`);

const passed = results.filter((r) => r.ok).length;
const failed = results.length - passed;
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);

// The browser build's tests: the page in headless Chromium (the system's, steered by
// puppeteer-core) against a server of ours on 127.0.0.1, and the model and persistence tests
// under Node. Prints the page's figures beside their targets, then "N passed, N failed".
//
//   node web/test/web-test.mjs [BUILD_DIR]      (make web-test; BUILD_DIR defaults to build/web)
//
// TESSERA_WEB_NODE_MODULES names the folder with puppeteer-core (the library cache's);
// CHROMIUM the browser (default /usr/bin/chromium).
import { spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { encodingsAccepted, pagePath, startServer } from '../serve.mjs';
import { glyphCodePoints } from '../stage-assets.mjs';

const source = fileURLToPath(new URL('../..', import.meta.url));
const build = resolve(process.argv[2] || join(source, 'build/web'));
const modules = process.env.TESSERA_WEB_NODE_MODULES || join(process.env.HOME, '.cache/tessera-web/node/node_modules');
const puppeteer = createRequire(join(modules, 'x.js'))('puppeteer-core');
const { PredefinedNetworkConditions } = puppeteer;
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const shots = join(build, 'web-test');
mkdirSync(shots, { recursive: true });

const results = [];
const figures = [];
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// WEB_TEST_ONLY=REGEX runs only the checks whose names match (a quicker look at one of them;
// some need those before them).
const only = process.env.WEB_TEST_ONLY ? new RegExp(process.env.WEB_TEST_ONLY) : null;

async function check(name, body) {
  if (only && !only.test(name)) return;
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
// `gpu`: SwiftShader as the GPU process's device, so the page's canvas is composited there as on
// a phone, instead of read back into the page's main thread each frame (what --disable-gpu does,
// which would weigh every frame on the main thread's busy share).
async function launch(profile, { gpu = false } = {}) {
  const args = ['--headless', gpu ? '--enable-unsafe-swiftshader' : '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--mute-audio'];
  if (gpu) args.push('--use-angle=swiftshader');
  // Chromium's sandbox needs an unprivileged user; as root it will not start without this.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, userDataDir: profile, args, headless: true });
}

async function openPage(browser, url, lines, hasTouch = false, deviceScaleFactor = 1, setUp = null) {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor, hasTouch });
  if (setUp) await setUp(page);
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

// The game's functions may be called only once its runtime has started (an earlier call aborts
// it): until then the page answers no board.
const board = (page) =>
  page.evaluate(() => (window.Module && Module.calledRun ? JSON.parse(Module.UTF8ToString(Module._tessera_page_board())) : { ready: false, open: [] }));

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

// Every answer's body bytes, by request: a visit's download is their sum while it loads.
let sent = [];
const server = await startServer({ root: build, host: '127.0.0.1', port: 0, onSent: (url, status, bytes) => sent.push({ url, status, bytes }) });
const sentBytes = () => sent.reduce((sum, answer) => sum + answer.bytes, 0);
const origin = `http://127.0.0.1:${server.address().port}`;

// --- the server and the files it serves (no browser) ---------------------------------------

const pageInfo = JSON.parse(readFileSync(join(build, "page.json"), "utf8"));

await check('the server answers the page\'s files only, with their types, caching and compression', async () => {
  const get = (path, headers = {}) => fetch(`${origin}${path}`, { headers });
  // path, status, type (start of), cache control
  const cases = [
    ['/', 200, 'text/html', 'no-cache'],
    ['/index.html', 200, 'text/html', 'no-cache'],
    ['/sw.js', 200, 'text/javascript', 'no-cache'],
    ['/manifest.webmanifest', 200, 'application/manifest+json', 'no-cache'],
    [`/tessera.wasm?v=${pageInfo.version}`, 200, 'application/wasm', 'public, max-age=31536000, immutable'],
    [`/tessera.data?v=${pageInfo.version}`, 200, 'application/octet-stream', 'public, max-age=31536000, immutable'],
    [`/tessera.js?v=${pageInfo.version}`, 200, 'text/javascript', 'public, max-age=31536000, immutable'],
    [`/icons/icon-192.png?v=${pageInfo.version}`, 200, 'image/png', 'public, max-age=31536000, immutable'],
    [`/sounds/backgroundMusic.opus?v=${pageInfo.version}`, 200, 'audio/ogg', 'public, max-age=31536000, immutable'],
    ['/tessera.wasm', 200, 'application/wasm', 'no-cache'],
    ['/tessera.wasm?v=0000000000000000', 404, 'text/plain', 'no-store'],
    ['/CMakeCache.txt', 404, 'text/plain', null],
    ['/compile_commands.json', 404, 'text/plain', null],
    ['/page.json', 404, 'text/plain', null],
    ['/tests/model/tests_model.js', 404, 'text/plain', null],
    ['/tests/model/tests_model.wasm', 404, 'text/plain', null],
    ['/bundle/config.json', 404, 'text/plain', null],
    ['/tessera.wasm.br', 404, 'text/plain', null],
    ['/%2e%2e/CMakeCache.txt', 404, 'text/plain', null],
    ['/icons/../CMakeCache.txt', 404, 'text/plain', null],
    ['/build.ninja', 404, 'text/plain', null],
  ];
  const wrong = [];
  for (const [path, status, type, cache] of cases) {
    const answer = await get(path);
    await answer.arrayBuffer();
    const got = [answer.status, answer.headers.get('content-type') || '', answer.headers.get('cache-control')];
    if (got[0] !== status || !got[1].startsWith(type) || (cache !== null && got[2] !== cache)) wrong.push(`${path}: ${got.join(', ')}`);
  }
  expect(wrong.length === 0, wrong.join('; '));
  // Accept-Encoding, what is sent
  const encodings = [['br, gzip, deflate', 'br'], ['gzip', 'gzip'], ['gzip;q=0, br;q=0', null], ['identity', null], ['*', 'br']];
  const raw = readFileSync(join(build, 'tessera.wasm'));
  for (const [accept, expected] of encodings) {
    const answer = await fetch(`${origin}/tessera.wasm`, { headers: { 'Accept-Encoding': accept } });
    const body = Buffer.from(await answer.arrayBuffer());  // fetch undoes the encoding
    expect(answer.headers.get('content-encoding') === expected, `Accept-Encoding ${accept}: sent ${answer.headers.get('content-encoding')}`);
    expect(body.equals(raw), `Accept-Encoding ${accept}: the wasm arrived changed`);
  }
  expect(encodingsAccepted('br;q=0, gzip').join() === 'gzip' && pagePath('/x/../../etc/passwd') === null, 'the parsers');
  // A revalidation costs no body.
  const first = await get('/index.html');
  await first.arrayBuffer();
  const again = await get('/index.html', { 'If-None-Match': first.headers.get('etag') });
  expect(again.status === 304, `revalidating the page answered ${again.status}`);
});

await check('the manifest names the app and its icons are the sizes it says', async () => {
  const manifest = JSON.parse(readFileSync(join(build, 'manifest.webmanifest'), 'utf8'));
  for (const [key, value] of [['name', 'Tessera'], ['short_name', 'Tessera'], ['display', 'standalone'], ['orientation', 'portrait'], ['start_url', './']])
    expect(manifest[key] === value, `manifest ${key}: ${manifest[key]}`);
  expect(/^#[0-9a-f]{6}$/i.test(manifest.theme_color) && /^#[0-9a-f]{6}$/i.test(manifest.background_color), 'theme and background colours');
  const sizes = new Set();
  for (const icon of manifest.icons) {
    const file = readFileSync(join(build, icon.src.replace(/\?.*/, '')));
    const [w, h] = [file.readUInt32BE(16), file.readUInt32BE(20)];
    expect(file.subarray(1, 4).toString() === 'PNG' && `${w}x${h}` === icon.sizes, `${icon.src} is ${w}x${h}, says ${icon.sizes}`);
    sizes.add(`${icon.sizes} ${icon.purpose}`);
  }
  for (const needed of ['192x192 any', '512x512 any', '512x512 maskable', '180x180 any'])
    expect(sizes.has(needed), `no icon ${needed}: ${[...sizes].join(', ')}`);
  // The manifest is linked once the game shows (it is not needed before); the touch icon is
  // read only when the page is put on a home screen.
  const html = readFileSync(join(build, 'index.html'), 'utf8');
  expect(/\['manifest', 'manifest.webmanifest'\]/.test(html) && html.includes('rel="apple-touch-icon"'), 'the page links the manifest and the touch icon');
  figures.push(['manifest icon sizes', manifest.icons.length, 'icons', null]);
});

// Every character in the game's strings (its sources' string literals, the escapes decoded, and
// the authored data) must be in the fonts' glyph list, or the page would draw it as a box.
await check('the fonts keep every character the game\'s strings hold', async () => {
  const kept = new Set(glyphCodePoints(readFileSync(join(source, 'web/glyphs.txt'), 'utf8')));
  // The text tables' letters are kept too: the build lists them (lang/glyphs.txt, from every
  // assets/lang table; its own test holds it to them) and the staging adds that list.
  for (const name of readdirSync(join(source, 'assets/lang')))
    if (name.endsWith('.json'))
      for (const value of Object.values(JSON.parse(readFileSync(join(source, 'assets/lang', name), 'utf8'))))
        for (const character of String(value)) kept.add(character.codePointAt(0));
  const missing = new Map();
  const look = (text, where) => {
    for (const character of text) {
      const code = character.codePointAt(0);
      if (code >= 0x20 && !kept.has(code)) missing.set(character, where);
    }
  };
  const walk = function* (dir) {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      if (entry.isDirectory()) yield* walk(join(dir, entry.name));
      else yield join(dir, entry.name);
    }
  };
  for (const file of walk(join(source, 'src'))) {
    if (!/\.(cpp|h)$/.test(file)) continue;
    const text = readFileSync(file, 'utf8').replace(/\/\/.*$/gm, '');
    for (const [, literal] of text.matchAll(/"((?:[^"\\\n]|\\.)*)"/g)) {
      const bytes = [];
      for (let i = 0; i < literal.length; ++i) {
        const escape = /^\\x([0-9a-fA-F]{2})/.exec(literal.slice(i));
        if (escape) { bytes.push(parseInt(escape[1], 16)); i += 3; } else bytes.push(...Buffer.from(literal[i]));
      }
      look(Buffer.from(bytes).toString('utf8'), file);
    }
  }
  for (const file of walk(join(source, 'assets'))) if (file.endsWith('.json')) look(readFileSync(file, 'utf8'), file);
  expect(missing.size === 0, `not in web/glyphs.txt: ${[...missing].map(([c, where]) => `${c} (U+${c.codePointAt(0).toString(16).toUpperCase()}, ${where.slice(source.length)})`).join(', ')}`);
  // A list that reads "U+00E9" or "é" means the same glyph; a backward range is refused.
  expect(glyphCodePoints('U+00E9 é\nU+0041-0043 # A to C').join() === '65,66,67,233', 'the glyph list\'s forms');
  let refused = false;
  try { glyphCodePoints('U+0043-0041'); } catch { refused = true; }
  expect(refused, 'a backward range was taken');
});

await check('the page holds no path of the machine that built it', async () => {
  const found = [];
  for (const file of ['tessera.wasm', 'tessera.js', 'tessera.data']) {
    const text = readFileSync(join(build, file)).toString('latin1');
    for (const path of [source.replace(/\/$/, ''), process.env.HOME]) if (path && text.includes(path)) found.push(`${file} holds ${path}`);
  }
  expect(found.length === 0, found.join('; '));
});

// --- first and second visits, throttled and offline (a fresh profile each) -----------------

// The first frame of the first level after navigation, in a browser that has never seen the
// page; the bytes sent while it loaded (the service worker's own copy included).
async function firstVisit(conditions) {
  const fresh = mkdtempSync(join(tmpdir(), 'tessera-visit-'));
  const visitor = await launch(fresh);
  try {
    sent = [];
    const lines = [];
    const page = await openPage(visitor, `${origin}/?size=390x844`, lines, true, 3, async (p) => {
      if (conditions) await p.emulateNetworkConditions(conditions);
    });
    const shown = await until(page, 'the first level shown', () => Module.tesseraFigures && Module.tesseraFigures.levelShownMs, null, 120);
    return { visitor, fresh, page, shown, lines };
  } catch (error) {
    await visitor.close();
    rmSync(fresh, { recursive: true, force: true });
    throw error;
  }
}

await check('a first visit downloads little and a second one starts from the cache, also offline', async () => {
  const { visitor, fresh, page, shown } = await firstVisit(null);
  try {
    await until(page, 'the service worker in control', () => navigator.serviceWorker.ready.then(() => true), null, 30);
    await until(page, 'the offline copy made', async () => (await caches.keys()).length === 1 && (await (await caches.open((await caches.keys())[0])).keys()).length > 10, null, 30);
    // What came after the first frame is on the page by now: the manifest's link, every sound.
    expect(await page.evaluate(() => document.querySelector('link[rel=manifest]') !== null), 'no manifest link once the game showed');
    const clips = await page.evaluate(() => tesseraBuild.sounds.map((name) => [name, Module.FS.stat(`/assets/sounds/${name}.wav`).size]));
    const empty = clips.filter(([, size]) => size <= 44).map(([name]) => name);
    expect(empty.length === 0, `sounds still empty after the first frame: ${empty.join(', ')}`);
    const first = sentBytes();
    figures.push(['first visit: bytes sent', first / 1e6, 'MB', 2.5]);
    figures.push(['first visit: first frame, no throttling', shown, 'ms', null]);
    // The second visit: the worker now controls the page and answers from its cache.
    sent = [];
    await page.reload();
    const again = await until(page, 'the first level shown again', () => Module.tesseraFigures && Module.tesseraFigures.levelShownMs, null, 60);
    figures.push(['second visit: bytes sent', sentBytes() / 1e6, 'MB', 0.05]);
    figures.push(['second visit: first frame (from the cache)', again, 'ms', 500]);
    // And with no network at all.
    await page.setOfflineMode(true);
    sent = [];
    await page.reload();
    const offline = await until(page, 'the first level shown offline', () => Module.tesseraFigures && Module.tesseraFigures.levelShownMs, null, 60);
    expect(sent.length === 0, `offline, the server still heard ${sent.length} requests`);
    figures.push(['offline start: first frame', offline, 'ms', 500]);
  } finally {
    await visitor.close();
    rmSync(fresh, { recursive: true, force: true });
  }
});

for (const profileName of ['Slow 4G', 'Fast 4G']) {
  await check(`the first frame on a throttled ${profileName} link`, async () => {
    const { visitor, fresh, shown } = await firstVisit(PredefinedNetworkConditions[profileName]);
    await visitor.close();
    rmSync(fresh, { recursive: true, force: true });
    figures.push([`first visit: first frame on ${profileName}`, shown, 'ms', profileName === 'Slow 4G' ? 8000 : 1000]);
  });
}

await check('a failed download says so and offers to try again', async () => {
  const fresh = mkdtempSync(join(tmpdir(), 'tessera-visit-'));
  const visitor = await launch(fresh);
  try {
    const page = await visitor.newPage();
    page.tesseraErrors = [];
    await page.setRequestInterception(true);
    let failing = true;
    page.on('request', (request) => (failing && request.url().includes('tessera.data') ? request.abort() : request.continue()));
    await page.goto(`${origin}/?size=390x844&nosw`);
    const message = await until(page, 'the failure shown', () => !document.getElementById('retry').hidden && document.getElementById('status').textContent, null, 30);
    expect(/could not be downloaded/.test(message), `the page says: ${message}`);
    failing = false;
    await Promise.all([page.waitForNavigation(), page.click('#retry')]);
    await until(page, 'the first level after trying again', () => window.Module && Module.tesseraFigures && Module.tesseraFigures.levelShownMs, null, 60);
  } finally {
    await visitor.close();
    rmSync(fresh, { recursive: true, force: true });
  }
});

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
    state.open = state.open || [];
    const inside = state.open.every(([x, y]) => x >= 0 && x <= 540 && y >= 0 && y <= 960);
    const where = JSON.stringify(state.open);
    if (state.ready && state.open.length > 0 && inside && where === previous) return state;
    previous = where;
    if (Date.now() > deadline) {
      writeFileSync(join(shots, 'not-ready.png'), await page.screenshot({ type: 'png' }));
      const printed = await page.evaluate(() => (window.Module && Module.lines ? Module.lines : [])).catch(() => []);
      writeFileSync(join(shots, 'not-ready-copy.json'), `${await page.evaluate(() => localStorage.getItem('tessera-data-copy')).catch(() => 'none')}`);
      writeFileSync(join(shots, 'not-ready.log'), `${[...page.tesseraLines, '--- the game printed:', ...printed].join('\n')}\n`);
      throw new Error(`no level ready for a tap within 60 s (see not-ready.png): ${JSON.stringify(state).slice(0, 200)}` +
        `; the page printed:\n${page.tesseraLines.slice(0, 15).join('\n')}`);
    }
    await sleep(250);
  }
}

// The open tile a careful player takes: one whose face is already in the tray (so that sets
// close and the level is not lost to a full tray while the tests tap on), else the first.
function pick(state) {
  const tray = state.faces.split('|').pop().split(',').filter(Boolean).map(Number);
  const counts = (face) => tray.filter((f) => f === face).length;
  // A face already in the tray first, then one with the most open copies, so the taps of the
  // whole run complete sets instead of filling the tray with singles and losing the level.
  const open = (face) => state.open.filter((tile) => tile[2] === face).length;
  const score = (tile) => counts(tile[2]) * 100 + open(tile[2]);
  const best = [...state.open].sort((a, b) => score(b) - score(a))[0];
  return [best[0], best[1]];
}

let taken = null;
// Takes the first open tile with the mouse or a finger, as a person would; answers the board after.
async function take(page, how) {
  const before = await readyBoard(page);
  const [x, y] = pick(before);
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


// --- asleep when nothing moves, hidden, back ----------------------------------------------

// The share of the page's main thread that was busy over the next `seconds`.
async function busyShare(page, seconds) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const metric = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const before = await metric();
  await sleep(seconds * 1000);
  const after = await metric();
  await session.detach();
  return (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp);
}

// Makes the page think it went out of sight or came back, as a phone's browser tells it.
const setHidden = (page, hidden) =>
  page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { get: () => value, configurable: true });
    Object.defineProperty(document, 'visibilityState', { get: () => (value ? 'hidden' : 'visible'), configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);

await check('a level left alone sleeps, a hidden page stops and is silent, and comes back paused', async () => {
  await browser.close();
  browser = await launch(profile, { gpu: true });
  const page = await openPage(browser, `${origin}/`, [], true, 3, (p) => p.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true }));
  const ready = await readyBoard(page);
  expect(ready.ready, 'no level ready');
  await page.touchscreen.tap(5, 420);  // on the page, off the board: sound may start now
  await sleep(1000);
  const sleepsBefore = await page.evaluate(() => Module._tessera_page_sleeps());
  const drawsBefore = (await board(page)).draws;
  // Each frame is drawn straight to the canvas: a frame drawn into a texture and copied over
  // checks its framebuffer, a call that waits for the GPU and took most of the idle share.
  await page.evaluate(() => {
    const gl = Module.ctx;
    const check = gl.checkFramebufferStatus;
    gl.tesseraChecks = 0;
    gl.checkFramebufferStatus = function (...args) { gl.tesseraChecks++; return check.apply(gl, args); };
  });
  const alone = await busyShare(page, 15);
  const sleeps = (await page.evaluate(() => Module._tessera_page_sleeps())) - sleepsBefore;
  const checks = await page.evaluate(() => Module.ctx.tesseraChecks);
  figures.push(['a level left alone 15 s at 390x844 DPR 3: main thread busy', alone * 100, '%', 3]);
  figures.push(['  of which: frames drawn a second (the clock\'s visible steps)', ((await board(page)).draws - drawsBefore) / 15, '/s', null]);
  expect(sleeps > 0, 'the loop never slept');
  expect(checks === 0, `${checks} framebuffer checks while the level was left alone`);
  await setHidden(page, true);
  const hidden = await page.evaluate(() => ({ asleep: Module._tessera_page_asleep(), audio: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none' }));
  expect(hidden.asleep === 1, 'the loop runs while the page is hidden');
  expect(hidden.audio !== 'running', `sound is ${hidden.audio} while the page is hidden`);
  await sleep(600);
  expect((await page.evaluate(() => Module._tessera_page_asleep())) === 1, 'a timer woke the hidden page');
  await setHidden(page, false);
  const back = await until(page, 'the pause screen on return', () => {
    const s = JSON.parse(Module.UTF8ToString(Module._tessera_page_board()));
    return !s.ready && s.tiles > 0 && s;
  }, null, 10);
  expect(back.tiles === ready.tiles, 'the board changed while hidden');
  await sleep(1500);  // the pause screen slides in
  const paused = await busyShare(page, 10);
  figures.push(['the pause screen 10 s at 390x844 DPR 3: main thread busy', paused * 100, '%', 1]);
  await page.close();
  await browser.close();
  browser = await launch(profile);
});

// --- a rotation re-lays the screen ----------------------------------------------------------

// The open tiles once they sit still inside a box of w x h points (the game has laid out again).
async function laidOutWithin(page, w, h) {
  return until(page, `the board laid out in ${w}x${h}`, async ([bw, bh]) => {
    const s = JSON.parse(Module.UTF8ToString(Module._tessera_page_board()));
    const open = s.open || [];
    const key = JSON.stringify(open);
    const fits = open.length > 0 && open.every(([x, y]) => x >= 0 && x <= bw && y >= 0 && y <= bh);
    const still = key === window.tesseraLastOpen;
    window.tesseraLastOpen = key;
    return fits && still && Module.canvas.width === bw * 3 && s;
  }, [w, h], 20);
}

await check('a rotation re-lays the screen without a reload and keeps the board', async () => {
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
  const page = await openPage(browser, `${origin}/`, [], true, 3, (p) => p.setViewport(phone));
  try {
    await readyBoard(page);
    const upright = await laidOutWithin(page, 390, 844);
    const navigations = await page.evaluate(() => performance.getEntriesByType('navigation').length);
    // Sideways the page asks to turn the phone and keeps a 9:16 column (219 x 390 points).
    await page.setViewport({ ...phone, width: 844, height: 390 });
    const sideways = await laidOutWithin(page, 219, 390);
    writeFileSync(join(shots, 'rotated.png'), await page.screenshot({ type: 'png' }));
    expect(sideways.tiles === upright.tiles && sideways.faces === upright.faces, 'the board changed with the rotation');
    expect(JSON.stringify(sideways.open) !== JSON.stringify(upright.open), 'the tiles did not move: the screen was not laid out again');
    await page.setViewport(phone);
    const back = await laidOutWithin(page, 390, 844);
    expect(back.tiles === upright.tiles && back.faces === upright.faces, 'the board changed turning back');
    const moved = back.open.map((tile, i) => Math.hypot(tile[0] - upright.open[i][0], tile[1] - upright.open[i][1]));
    expect(Math.max(...moved) < 1, `turned back, the tiles are up to ${Math.max(...moved).toFixed(1)} points from where they were`);
    // A phone with a notch held sideways has none at the top; turned upright the game learns of
    // it (the browser's insets, here as a notched phone's: 47 and 34 points).
    const cdp = await page.createCDPSession();
    await page.setViewport({ ...phone, width: 844, height: 390 });
    await laidOutWithin(page, 219, 390);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
    await page.setViewport(phone);
    const notched = await until(page, 'the notch\'s insets in the game', () => {
      const s = JSON.parse(Module.UTF8ToString(Module._tessera_page_board()));
      return s.safe[0] > 0 && s;
    }, null, 10);
    expect(notched.safe[0] === 141 && notched.safe[1] === 102, `the game keeps clear of ${notched.safe.join(', ')} pixels, not 141, 102`);
    expect((await page.evaluate(() => performance.getEntriesByType('navigation').length)) === navigations && page.tesseraErrors.length === 0, 'the page reloaded or failed');
  } finally {
    await page.close();
  }
});

// --- nothing lost: a reload or a killed browser right after a tap ---------------------------

// Taps the first open tile and answers the board once the tap's frame has taken it, without
// waiting for any copy of the store.
async function tapAndSee(page) {
  const before = await readyBoard(page);
  const [x, y] = pick(before);
  await page.touchscreen.tap(x, y);
  return page.evaluate((tiles) => new Promise((done) => {
    (function look() {
      const s = JSON.parse(Module.UTF8ToString(Module._tessera_page_board()));
      if (s.tiles < tiles) done(s);
      else requestAnimationFrame(look);
    })();
  }), before.tiles);
}

for (const delay of [0, 30, 150]) {
  await check(`a tile taken ${delay} ms before a reload is there after it`, async () => {
    const page = await openPage(browser, `${origin}/?size=540x960`, [], true);
    try {
      const after = await tapAndSee(page);
      await sleep(delay);
      await page.reload();
      const back = await readyBoard(page);
      expect(back.tiles === after.tiles, `after the reload ${back.tiles} tiles on the board, right after the tap ${after.tiles}`);
    } finally {
      await page.close();
    }
  });
}

// The page's process killed (as a phone ends a tab it needs the memory of): the browser lives on.
for (const delay of [0, 30, 150]) {
  await check(`a tile taken ${delay} ms before the page is killed is there after it`, async () => {
    const page = await openPage(browser, `${origin}/?size=540x960`, [], true);
    let after = null;
    try {
      after = await tapAndSee(page);
      await sleep(delay);
      const session = await page.createCDPSession();
      session.send('Page.crash').catch(() => null);  // answered only by the page dying
      await sleep(1000);
    } finally {
      await Promise.race([page.close().catch(() => null), sleep(3000)]);
    }
    const again = await openPage(browser, `${origin}/?size=540x960`, []);
    try {
      const back = await readyBoard(again);
      expect(back.tiles === after.tiles, `after the kill ${back.tiles} tiles on the board, right after the tap ${after.tiles}`);
    } finally {
      await again.close();
    }
  });
}

// A browser whose pages were killed starts afresh for what follows.
await browser.close();
browser = await launch(profile);

// --- one game at a time --------------------------------------------------------------------

await check('a second tab is told the game is open elsewhere and writes nothing', async () => {
  const first = await openPage(browser, `${origin}/?size=540x960`, [], true);
  const board0 = await readyBoard(first);
  const second = await openPage(browser, `${origin}/?size=540x960`, []);
  const message = await until(second, 'the second tab\'s notice', () => !document.getElementById('retry').hidden && document.getElementById('status').textContent, null, 20);
  expect(/open in another tab/.test(message), `the second tab says: ${message}`);
  expect(await second.evaluate(() => typeof Module._main === 'undefined'), 'the second tab started the game');
  expect((await board(first)).tiles === board0.tiles, 'the first tab\'s board changed');
  await first.close();
  await Promise.all([second.waitForNavigation(), second.click('#retry')]);
  const back = await readyBoard(second);
  expect(back.tiles === board0.tiles, 'the game in the second tab has another board');
  await second.close();
});

// --- a new build replaces the old one's cache; the player's data stays ---------------------

await check('a new build replaces the cached one whole and keeps the player\'s data', async () => {
  const page = await openPage(browser, `${origin}/?size=540x960`, [], true);
  await until(page, 'the service worker in control', () => navigator.serviceWorker.controller !== null, null, 30);
  const after = await take(page, 'touch');
  await page.evaluate(() => Module.tesseraDataStored());
  await page.close();
  // The next build: the same files with another version, as a rebuild makes them.
  const next = mkdtempSync(join(tmpdir(), 'tessera-next-'));
  for (const name of [...pageInfo.files, 'sounds', 'index.html']) cpSync(join(build, name), join(next, name), { recursive: true });
  const packed = spawnSync(process.execPath, [join(source, 'web/pack-page.mjs'), next, join(source, 'build/release/assets')],
    { encoding: 'utf8', env: { ...process.env, TESSERA_PAGE_SALT: 'next' } });
  expect(packed.status === 0, `pack-page: ${packed.stderr}`);
  const nextVersion = JSON.parse(readFileSync(join(next, 'page.json'), 'utf8')).version;
  expect(nextVersion !== pageInfo.version, 'the next build has the same version');
  server.setRoot(next);
  try {
    let state = null;
    const deadline = Date.now() + 60000;
    // Each load lets the browser look for a new worker; it takes over once no tab runs the old one.
    while (Date.now() < deadline) {
      const look = await openPage(browser, `${origin}/?size=540x960`, []);
      // The page looks for a newer build once its own has started: give it that long.
      await until(look, 'the game started', () => window.Module && Module.calledRun, null, 30);
      await look.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update()).catch(() => null));
      state = await look.evaluate(async () => ({ version: tesseraBuild.version, caches: await caches.keys() }));
      if (state.version === nextVersion && state.caches.length === 1) {
        const back = await readyBoard(look);
        expect(back.tiles === after.tiles && back.faces === after.faces, 'the board changed with the update');
        await look.close();
        break;
      }
      await look.close();
      await sleep(500);
    }
    expect(state && state.version === nextVersion, `still the old build: ${JSON.stringify(state)}`);
    expect(state.caches.length === 1 && state.caches[0] === `tessera-${nextVersion}`, `caches: ${state.caches.join(', ')}`);
  } finally {
    server.setRoot(build);
    rmSync(next, { recursive: true, force: true });
  }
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

// The download as the build writes it: every file the page loads, as the server sends it to a
// browser that takes brotli (the compressed copy where the build made one).
let total = 0;
let totalSent = 0;
for (const file of ['index.html', ...pageInfo.files.filter((f) => !f.startsWith('icons/') && f !== 'sw.js' && f !== 'index.html'), 'icons/icon-48.png']) {
  const bytes = readFileSync(join(build, file)).length;
  let packed = bytes;
  try {
    packed = readFileSync(join(build, `${file}.br`)).length;
  } catch {
    // sent as it is
  }
  total += bytes;
  totalSent += packed;
  if (file === 'tessera.wasm') figures.push(['wasm before compression', bytes / 1e6, 'MB', 3]);
  if (file === 'tessera.wasm') figures.push(['wasm as sent (brotli)', packed / 1e6, 'MB', null]);
  if (file === 'tessera.data') figures.push(['asset bundle as sent (brotli)', packed / 1e6, 'MB', null]);
}
figures.push(['the page\'s files unpacked', total / 1e6, 'MB', null]);
figures.push(['the page\'s files as sent', totalSent / 1e6, 'MB', 2.5]);

console.log('web-test: figures (target beside each)');
for (const [what, value, unit, target] of figures) {
  const shown = value === null || value === undefined ? 'n/a' : unit === 'MB' ? value.toFixed(2) : unit === 'icons' ? String(value) : value.toFixed(1);
  const mark = target === null ? '' : value !== null && value <= target ? `  target <= ${target} ${unit}: met`
    : `  target <= ${target} ${unit}: MISSED`;
  console.log(`web-test:   ${what.padEnd(52)} ${shown.padStart(8)} ${unit}${mark}`);
}
console.log(`web-test: screenshots in ${shots}`);

const passed = results.filter((r) => r.ok).length;
const failed = results.length - passed;
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);

// Finishes the page in the build folder once the game is linked:
//   node web/pack-page.mjs BUILD_DIR ASSETS
// writes the home-screen icons (drawn from the game's own tile and face art in ASSETS, the
// native build's raw atlases), the web app manifest, the page and its service worker stamped
// with the build's version (a digest of everything they load), page.json (the version and the
// file list, for the server and the tests), and a brotli and a gzip copy beside each file that
// compresses, which the server sends to browsers that take them.
// TESSERA_PAGE_SALT, when set, goes into the version: the tests make a "new build" with it.
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, deflateSync, gzipSync } from 'node:zlib';

const web = fileURLToPath(new URL('.', import.meta.url));

// The sizes phones ask for: Android's launcher and splash (48 to 512), iOS's home screen (180).
export const iconSizes = [48, 72, 96, 144, 180, 192, 512];
export const themeColour = '#1d2433';

// --- pictures ------------------------------------------------------------------------------

// The baker's raw atlas: "TSRA", width, height (little-endian 32-bit), then RGBA rows from the top.
function readRaw(path) {
  const bytes = readFileSync(path);
  if (bytes.toString('latin1', 0, 4) !== 'TSRA') throw new Error(`${path}: not a raw atlas`);
  const width = bytes.readUInt32LE(4);
  const height = bytes.readUInt32LE(8);
  if (bytes.length < 12 + width * height * 4) throw new Error(`${path}: cut short`);
  return { width, height, pixels: bytes.subarray(12) };
}

function sprite(atlasDir, atlas, name) {
  const line = readFileSync(join(atlasDir, `${atlas}.index`), 'utf8')
    .split('\n')
    .find((l) => l.split(/\s+/)[0] === name);
  if (!line) throw new Error(`${atlas}.index has no ${name}`);
  const [, x, y, w, h] = line.split(/\s+/).map(Number);
  return { image: readRaw(join(atlasDir, `${atlas}.rgba`)), x, y, w, h };
}

// Draws a sprite into a square canvas of premultiplied floats, fitted to the box (left, top,
// size) and sampled bilinearly; the atlas holds straight colour.
function drawSprite(canvas, size, piece, left, top, box) {
  const scale = Math.max(piece.w, piece.h) / box;
  const offX = left + (box - piece.w / scale) / 2;
  const offY = top + (box - piece.h / scale) / 2;
  const { width, pixels } = piece.image;
  const at = (sx, sy, c) => {
    const cx = Math.min(piece.w - 1, Math.max(0, sx));
    const cy = Math.min(piece.h - 1, Math.max(0, sy));
    return pixels[((piece.y + cy) * width + piece.x + cx) * 4 + c];
  };
  for (let y = Math.floor(offY); y < Math.ceil(offY + piece.h / scale); ++y) {
    for (let x = Math.floor(offX); x < Math.ceil(offX + piece.w / scale); ++x) {
      if (x < 0 || y < 0 || x >= size || y >= size) continue;
      const u = (x + 0.5 - offX) * scale - 0.5;
      const v = (y + 0.5 - offY) * scale - 0.5;
      if (u < -0.5 || v < -0.5 || u > piece.w - 0.5 || v > piece.h - 0.5) continue;
      const x0 = Math.floor(u);
      const y0 = Math.floor(v);
      const fx = u - x0;
      const fy = v - y0;
      const sample = [0, 0, 0, 0];
      for (const [dx, dy, wgt] of [[0, 0, (1 - fx) * (1 - fy)], [1, 0, fx * (1 - fy)], [0, 1, (1 - fx) * fy], [1, 1, fx * fy]]) {
        const a = at(x0 + dx, y0 + dy, 3) / 255;
        for (let c = 0; c < 3; ++c) sample[c] += wgt * a * (at(x0 + dx, y0 + dy, c) / 255);
        sample[3] += wgt * a;
      }
      const i = (y * size + x) * 4;
      for (let c = 0; c < 4; ++c) canvas[i + c] = sample[c] + canvas[i + c] * (1 - sample[3]);
    }
  }
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// An opaque RGB PNG from premultiplied floats (the background makes every pixel opaque).
export function encodePng(canvas, size) {
  const rows = Buffer.alloc(size * (size * 3 + 1));
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      for (let c = 0; c < 3; ++c) rows[y * (size * 3 + 1) + 1 + x * 3 + c] = Math.round(Math.min(1, Math.max(0, canvas[(y * size + x) * 4 + c])) * 255);
    }
  }
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 2;  // RGB
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

// The icon: a tile of the game with its first face, on the page's colour. The tile stays within
// the middle 80 %, so a launcher that cuts the icon to a circle or a squircle keeps all of it.
function drawIcon(assets, size) {
  const canvas = new Float64Array(size * size * 4);
  const bg = [0x1d, 0x24, 0x33].map((v) => v / 255);
  for (let i = 0; i < size * size; ++i) canvas.set([...bg, 1], i * 4);
  const tile = size * 0.62;
  const left = (size - tile) / 2;
  for (const part of ['Square/Shadow', 'Square/Body']) drawSprite(canvas, size, sprite(assets, 'art', part), left, left + size * 0.02, tile);
  drawSprite(canvas, size, sprite(assets, 'faces', 'Face/1'), left + tile * 0.16, left + tile * 0.08, tile * 0.62);
  return encodePng(canvas, size);
}

// --- the page ------------------------------------------------------------------------------

const digest = (parts) => {
  const hash = createHash('sha256');
  for (const part of parts) hash.update(part);
  return hash.digest('hex').slice(0, 16);
};

function compressBeside(path) {
  const bytes = readFileSync(path);
  const br = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  const gz = gzipSync(bytes, { level: 9 });
  // A copy that saves less than a twentieth is not worth a second file to keep in step.
  for (const [suffix, packed] of [['br', br], ['gz', gz]]) {
    if (packed.length < bytes.length * 0.95) writeFileSync(`${path}.${suffix}`, packed);
    else rmSync(`${path}.${suffix}`, { force: true });
  }
}

function pack(build, assets) {
  mkdirSync(join(build, 'icons'), { recursive: true });
  for (const size of iconSizes) writeFileSync(join(build, 'icons', `icon-${size}.png`), drawIcon(assets, size));
  const sounds = readdirSync(join(build, 'sounds')).filter((f) => f.endsWith('.opus')).map((f) => f.slice(0, -5)).sort();

  // Everything the page loads at its version; the page and the worker name the version itself.
  const loaded = ['tessera.js', 'tessera.wasm', 'tessera.data', ...iconSizes.map((s) => `icons/icon-${s}.png`), ...sounds.map((s) => `sounds/${s}.opus`)];
  const templates = ['index.html', 'sw.js', 'manifest.webmanifest'].map((f) => readFileSync(join(web, f), 'utf8'));
  const version = digest([process.env.TESSERA_PAGE_SALT || '', ...templates, ...loaded.flatMap((f) => [f, readFileSync(join(build, f))])]);

  // What the page downloads before the game starts, with the bytes each holds once unpacked (its
  // progress bar counts them).
  const sizes = Object.fromEntries(loaded.filter((f) => !f.startsWith('icons/')).map((f) => [f, statSync(join(build, f)).size]));
  const fill = (text) =>
    text.replaceAll('@VERSION@', version).replaceAll('@SOUNDS@', JSON.stringify(sounds)).replaceAll('@SIZES@', JSON.stringify(sizes)).replaceAll('@THEME@', themeColour);
  const manifest = JSON.parse(fill(templates[2]));
  manifest.icons = iconSizes.map((size) => ({ src: `icons/icon-${size}.png?v=${version}`, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any' }));
  // Full-bleed with the art inside the safe middle: the larger ones serve as maskable too.
  for (const size of [192, 512]) manifest.icons.push({ src: `icons/icon-${size}.png?v=${version}`, sizes: `${size}x${size}`, type: 'image/png', purpose: 'maskable' });
  writeFileSync(join(build, 'manifest.webmanifest'), `${JSON.stringify(manifest, null, 2)}\n`);
  // The worker keeps the page's address without its query (the query is the game's command line).
  const cached = ['./', 'manifest.webmanifest', ...loaded.map((f) => `${f}?v=${version}`)];
  writeFileSync(join(build, 'index.html'), fill(templates[0]));
  writeFileSync(join(build, 'sw.js'), fill(templates[1]).replace('@FILES@', JSON.stringify(cached, null, 2)));
  writeFileSync(join(build, 'page.json'), `${JSON.stringify({ version, files: ['index.html', 'sw.js', 'manifest.webmanifest', ...loaded] }, null, 2)}\n`);
  for (const file of ['index.html', 'sw.js', 'manifest.webmanifest', 'tessera.js', 'tessera.wasm', 'tessera.data']) compressBeside(join(build, file));
  return version;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [build, assets] = process.argv.slice(2);
  if (!assets) {
    console.error('usage: pack-page.mjs BUILD_DIR ASSETS');
    process.exit(2);
  }
  try {
    console.log(`pack-page: version ${pack(build, assets)}`);
  } catch (error) {
    console.error(`pack-page: ${error.message}`);
    process.exit(1);
  }
}

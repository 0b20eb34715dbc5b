// Makes the page's asset bundle from the native build's asset folder, as small as it can be
// without changing what the game shows or plays:
//   node web/stage-assets.mjs ASSETS BUNDLE SOUNDS GLYPHS
// ASSETS the native release build's assets; BUNDLE the folder packed into tessera.data;
// SOUNDS where the clips go as Ogg Opus files, fetched by the page beside the bundle and
// decoded by the browser into the WAV files the game reads; GLYPHS the list of characters the
// fonts keep (web/glyphs.txt).
//
// The fonts keep only the glyphs of that list, the pictures are recompressed losslessly, and the
// raw atlases and baked levels (quicker to read from a disk, ten times larger) stay out.
// The same inputs always make the same bytes: the tools are run with fixed settings and the
// Ogg stream's serial number is fixed.
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { basename, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';

// The code points of the glyph list: ranges (U+0020-007E), single ones (U+2014) and literal
// characters, '#' to the end of a line a comment. Answers them sorted, each once.
export function glyphCodePoints(text) {
  const points = new Set();
  for (const raw of text.split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (line === '') continue;
    for (const token of line.split(/\s+/)) {
      const range = /^U\+([0-9A-Fa-f]{1,6})(?:-([0-9A-Fa-f]{1,6}))?$/.exec(token);
      if (range) {
        const first = parseInt(range[1], 16);
        const last = range[2] ? parseInt(range[2], 16) : first;
        if (last < first || last > 0x10ffff) throw new Error(`glyph list: a range backwards or past Unicode: ${token}`);
        for (let c = first; c <= last; ++c) points.add(c);
      } else {
        for (const character of token) points.add(character.codePointAt(0));
      }
    }
  }
  return [...points].sort((a, b) => a - b);
}

function run(tool, args) {
  const done = spawnSync(tool, args, { encoding: 'utf8' });
  if (done.error || done.status !== 0) {
    const why = done.error ? done.error.message : `${done.stderr}`.trim().split('\n').slice(-3).join(' / ');
    throw new Error(`${tool} failed: ${why}`);
  }
}

function* filesUnder(top, dir = top) {
  for (const entry of readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) yield* filesUnder(top, path);
    else yield relative(top, path);
  }
}

// Music is long and soft: fewer bits; the short clips keep their attacks with more.
const bitrate = (name) => (name === 'backgroundMusic' ? 32 : 48);

function stage(assets, bundle, sounds, glyphs) {
  // With the text tables' own list (lang/glyphs.txt, written by the native build from
  // assets/lang), so every letter any language draws stays in the fonts.
  const tables = join(assets, 'lang', 'glyphs.txt');
  const listed = readFileSync(glyphs, 'utf8') + (existsSync(tables) ? `\n${readFileSync(tables, 'utf8')}` : '');
  const unicodes = glyphCodePoints(listed)
    .map((c) => c.toString(16).padStart(4, '0'))
    .join(',');
  rmSync(bundle, { recursive: true, force: true });
  rmSync(sounds, { recursive: true, force: true });
  mkdirSync(sounds, { recursive: true });
  for (const file of filesUnder(assets)) {
    const from = join(assets, file);
    const to = join(bundle, file);
    if (/\.(rgba|mips)$/.test(file)) continue;
    mkdirSync(join(to, '..'), { recursive: true });
    if (/^sounds\/[^/]+\.wav$/.test(file)) {
      const name = basename(file, '.wav');
      run('opusenc', ['--quiet', '--serial', '1', '--bitrate', String(bitrate(name)), from, join(sounds, `${name}.opus`)]);
    } else if (file.endsWith('.ttf')) {
      // Hinting and kerning stay: the labels are hinted at their pixel sizes.
      run('pyftsubset', [from, `--unicodes=${unicodes}`, `--output-file=${to}`, '--layout-features=*',
        '--name-IDs=*', '--notdef-outline', '--drop-tables+=FFTM']);
    } else if (file.endsWith('.png')) {
      run('zopflipng', ['-y', '--iterations=5', from, to]);
      // zopflipng keeps the original when it cannot do better.
      if (statSync(to).size > statSync(from).size) copyFileSync(from, to);
    } else {
      copyFileSync(from, to);
    }
  }
  if (readdirSync(join(bundle, 'sounds'), { withFileTypes: true }).length === 0) rmSync(join(bundle, 'sounds'), { recursive: true });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [assets, bundle, sounds, glyphs] = process.argv.slice(2);
  if (!glyphs) {
    console.error('usage: stage-assets.mjs ASSETS BUNDLE SOUNDS GLYPHS');
    process.exit(2);
  }
  try {
    stage(assets, bundle, sounds, glyphs);
  } catch (error) {
    console.error(`stage-assets: ${error.message}`);
    process.exit(1);
  }
}

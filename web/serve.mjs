// Serves the built page (build/web) to browsers: `node web/serve.mjs [--port N] [--host ADDR] [DIR]`.
// It listens on 127.0.0.1 only unless told otherwise: to try the page on a phone on the same
// network, pass --host with this machine's address there (or 0.0.0.0), knowingly.
// Imported by the browser tests, which start it on a free port of their own.
//
// Only the page's own files are answered: the build folder also holds CMake's cache, the
// compile commands and the test binaries, which are nobody's business. A file the build
// compressed (name.br, name.gz beside it) goes out compressed to a browser that takes it.
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.opus': 'audio/ogg; codecs=opus',
  '.webmanifest': 'application/manifest+json',
};

// The page's files: the names the build writes for a browser, nothing else in the folder.
const pageFile = /^\/(index\.html|tessera\.(js|wasm|data)|sw\.js|manifest\.webmanifest|icons\/icon-\d+\.png|sounds\/[A-Za-z]+\.opus)$/;

// Files whose names never change across builds, asked for with the build's version in the
// query (?v=...): the same address always has the same bytes, so a browser keeps them a year.
// The page, the worker and the manifest are looked at again every time (ETag answers 304).
const versioned = /^\/(tessera\.(js|wasm|data)|icons\/.*|sounds\/.*)$/;

export function pagePath(url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://page').pathname);
  } catch {
    return null;
  }
  if (path === '/') path = '/index.html';
  return pageFile.test(path) ? path : null;
}

// The encodings a request accepts (q=0 refuses one), best first: brotli, then gzip.
export function encodingsAccepted(header) {
  const accepted = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (q && Number(q.slice(2)) === 0) continue;
    accepted.add(name);
  }
  return ['br', 'gzip'].filter((name) => accepted.has(name) || accepted.has('*'));
}

// The build's version: written by web/pack-page.mjs beside the page (not served).
function versionOf(top) {
  try {
    return JSON.parse(readFileSync(join(top, 'page.json'), 'utf8')).version || '';
  } catch {
    return '';
  }
}

// Answers GET and HEAD for the page's files inside root; never lists a folder. onSent(path,
// status, bytes), when given, hears of every answer with the bytes of its body (the tests count
// a visit's download with it); server.setRoot(dir) serves another build from then on.
export function startServer({ root, host = '127.0.0.1', port = 0, onSent = null }) {
  let top = resolve(root);
  const server = createServer((request, response) => {
    if (onSent) {
      let bytes = 0;
      const write = response.write.bind(response);
      response.write = (chunk, ...rest) => {
        bytes += chunk.length;
        return write(chunk, ...rest);
      };
      response.once('finish', () => onSent(request.url, response.statusCode, bytes));
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const path = pagePath(request.url);
    const file = path === null ? null : join(top, path);
    let info = null;
    try {
      info = file === null ? null : statSync(file);
    } catch {
      info = null;
    }
    if (info === null || !info.isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    let sent = file;
    let encoding = null;
    for (const name of encodingsAccepted(request.headers['accept-encoding'])) {
      const candidate = `${file}.${name === 'br' ? 'br' : 'gz'}`;
      try {
        const packed = statSync(candidate);
        if (packed.isFile() && packed.mtimeMs >= info.mtimeMs) {
          sent = candidate;
          encoding = name;
          info = packed;
          break;
        }
      } catch {
        // not compressed by the build: the plain file goes
      }
    }
    const version = versionOf(top);
    const query = new URL(request.url, 'http://page').searchParams.get('v');
    // A page of another build asking for its files gets none of this one's: it says it could not
    // load, and trying again loads this build whole.
    if (query !== null && version !== '' && query !== version) {
      response.writeHead(404, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-store' }).end('another build\n');
      return;
    }
    const immutable = versioned.test(path) && version !== '' && query === version;
    const tag = `"${info.size.toString(36)}-${Math.floor(info.mtimeMs).toString(36)}${encoding ? `-${encoding}` : ''}"`;
    const headers = {
      'Content-Type': types[extname(path)] || 'application/octet-stream',
      'Cache-Control': immutable ? 'public, max-age=31536000, immutable' : 'no-cache',
      ETag: tag,
      Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    // The worker may control the whole page from its folder.
    if (path === '/sw.js') headers['Service-Worker-Allowed'] = '/';
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = info.size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') return response.end();
    createReadStream(sent).pipe(response);
  });
  server.setRoot = (dir) => {
    top = resolve(dir);
  };
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let host = '127.0.0.1';
  let port = 8080;
  let root = fileURLToPath(new URL('../build/web', import.meta.url));
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--host') host = args[++i];
    else if (args[i] === '--port') port = Number(args[++i]);
    else root = args[i];
  }
  const server = await startServer({ root, host, port }).catch((error) => {
    console.error(`web-serve: cannot listen on ${host}:${port} (${error.code || error.message}); try PORT=${port + 1}`);
    process.exit(1);
  });
  const { port: bound } = server.address();
  console.log(`web-serve: ${root} on http://${host.includes(':') ? `[${host}]` : host}:${bound}/ (Ctrl-C stops)`);
  if (host !== '127.0.0.1' && host !== 'localhost' && host !== '::1')
    console.log('web-serve: reachable from other machines on this network: stop it when done');
}

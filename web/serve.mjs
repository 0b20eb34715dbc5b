// Serves the built page (build/web) to browsers: `node web/serve.mjs [--port N] [--host ADDR] [DIR]`.
// It listens on 127.0.0.1 only unless told otherwise: to try the page on a phone on the same
// network, pass --host with this machine's address there (or 0.0.0.0), knowingly.
// Imported by the browser tests, which start it on a free port of their own.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

// Answers GET and HEAD for files inside root, nothing outside it; never lists a folder.
export function startServer({ root, host = '127.0.0.1', port = 0 }) {
  const top = resolve(root);
  const server = createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    let path = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(top, path));
    let info = null;
    try {
      info = file.startsWith(top + sep) ? statSync(file) : null;
    } catch {
      info = null;
    }
    if (info === null || !info.isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Content-Length': info.size,
      // A rebuilt page is taken at the next load, never an old copy.
      'Cache-Control': 'no-cache',
    });
    if (request.method === 'HEAD') return response.end();
    createReadStream(file).pipe(response);
  });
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

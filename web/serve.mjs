// Serves the built page (build/web/site) on 127.0.0.1, read-only, with the
// types the browser insists on for modules and WebAssembly. Run as
// `node web/serve.mjs <folder> [port]` (PORT overrides the default 8000),
// or imported by the browser tests.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
};

// The longest request path answered; a longer one is a bad request.
const LONGEST_PATH = 1024;

// The file path a request's URL names ('/' ends in index.html), or null for
// a path no file can have: a malformed escape, a NUL, a backslash, a ".."
// step, or one past LONGEST_PATH. Never throws.
export function pathOf(url) {
  if (typeof url !== 'string' || url.length > LONGEST_PATH) return null;
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (/[\0\\]/.test(path) || path.split('/').includes('..')) return null;
  return path.endsWith('/') ? `${path}index.html` : path;
}

// Starts serving `root`; resolves to the server once it listens (port 0:
// any free port, see server.address().port).
export function serve(root, port, onRequest = () => {}) {
  const base = resolve(root);
  const server = createServer(async (request, response) => {
    onRequest(request);
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    const path = pathOf(request.url);
    if (path === null) {
      response.writeHead(400, {'Content-Type': 'text/plain'}).end('Bad request');
      return;
    }
    const file = normalize(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'X-Content-Type-Options': 'nosniff',
      });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, {'Content-Type': 'text/plain'}).end('Not found');
    }
  });
  return new Promise((ready, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => ready(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build/web/site';
  const port = Number(process.argv[3] || process.env.PORT || 8000);
  const server = await serve(root, port);
  console.log(`varno: serving ${root} at http://127.0.0.1:${server.address().port}/`);
}

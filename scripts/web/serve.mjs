// A small static file server for the site, on 127.0.0.1 only: what
// `scripts/web.sh --serve`, the browser test and the benchmark use. Every
// file goes out with its proper type (the program's .wasm must be
// application/wasm to be compiled while it downloads) and without caching.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

// Serves `root` on 127.0.0.1:`port` (0: any free port); resolves to the server.
export function serveSite(root, port = 0) {
  const base = resolve(root);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    let file = normalize(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const size = statSync(file).size;
      response.writeHead(200, {
        'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
        'Content-Length': size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') response.end();
      else createReadStream(file).pipe(response);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    }
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

// node scripts/web/serve.mjs SITE [PORT]: serves until interrupted.
if (import.meta.url === `file://${process.argv[1]}`) {
  const [root = 'build-web/site', port = '8080'] = process.argv.slice(2);
  const server = await serveSite(root, Number(port));
  console.log(`Quobble is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops it)`);
}

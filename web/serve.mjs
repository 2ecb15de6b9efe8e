// A small static server for build/web: the right types for wasm and the manifest, gzip when the
// browser takes it, ETags for revalidation, nothing outside the folder. Used by
// scripts/serve-web and by the browser test.
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
};
// Already compressed, or too small to gain.
const stored = new Set(['.png']);

export function startServer({ root, host = '127.0.0.1', port = 8080, log = () => {} }) {
  const rootDir = path.resolve(root);
  const gzipped = new Map();  // file -> { mtimeMs, body }

  async function gzipOf(file, stat) {
    const known = gzipped.get(file);
    if (known && known.mtimeMs === stat.mtimeMs) return known.body;
    const body = zlib.gzipSync(await fs.readFile(file), { level: 9 });
    gzipped.set(file, { mtimeMs: stat.mtimeMs, body });
    return body;
  }

  const server = createServer(async (request, response) => {
    try {
      if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      let name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
      if (name.endsWith('/')) name += 'index.html';
      const file = path.resolve(rootDir, '.' + path.posix.normalize(name));
      if (file !== rootDir && !file.startsWith(rootDir + path.sep)) {
        response.writeHead(403).end();
        return;
      }
      let stat;
      try {
        stat = await fs.stat(file);
      } catch {
        stat = null;
      }
      if (!stat || !stat.isFile()) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        log(`404 ${name}`);
        return;
      }
      const extension = path.extname(file);
      const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
      const headers = {
        'Content-Type': types[extension] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: etag,
        Vary: 'Accept-Encoding',
      };
      if (request.headers['if-none-match'] === etag) {
        response.writeHead(304, headers).end();
        return;
      }
      const acceptsGzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
      if (acceptsGzip && !stored.has(extension) && stat.size > 512) {
        const body = await gzipOf(file, stat);
        response.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': body.length });
        response.end(request.method === 'HEAD' ? undefined : body);
        return;
      }
      response.writeHead(200, { ...headers, 'Content-Length': stat.size });
      if (request.method === 'HEAD') response.end();
      else createReadStream(file).pipe(response);
    } catch (error) {
      response.writeHead(500).end();
      log(`500 ${request.url}: ${error.message}`);
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

// As a program: node serve.mjs [ROOT] [--port N] [--host H]
if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (flag, fallback) => {
    const at = args.indexOf(flag);
    if (at < 0) return fallback;
    const value = args[at + 1];
    args.splice(at, 2);
    return value;
  };
  const port = Number(option('--port', '8080'));
  const host = option('--host', '127.0.0.1');
  const root = args[0] || path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'build', 'web');
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`serve-web: --port wants a number from 0 to 65535, not '${port}'`);
    process.exit(2);
  }
  fs.stat(path.join(root, 'index.html')).then(() => startServer({ root, host, port, log: console.log })).then((server) => {
    const address = server.address();
    console.log(`Brindlow is served at http://${host.includes(':') ? `[${host}]` : host}:${address.port}/ (Ctrl+C stops)`);
  }, (error) => {
    console.error(error.code === 'ENOENT' ? `serve-web: no page in ${root}: run scripts/build-web first` : `serve-web: ${error.message}`);
    process.exit(1);
  });
}

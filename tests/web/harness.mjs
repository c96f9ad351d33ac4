// What the page's tests and benchmark share: a static server for the built page on 127.0.0.1
// and Debian's Chromium, headless, with a profile of its own.
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const MIME = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json' };

/// Serves `folder` as any static file server would; resolves to { origin, close, requested,
/// holdBack }, requested the paths asked for, in order, the worker's fetches included. While
/// holdBack.get(path) is a promise, that path is answered only once it settles: a slow link.
/// With precompressed, a file's NAME.br or NAME.gz goes to a browser that takes it, with
/// Content-Encoding, and with the cache headers of scripts/serve-web.sh, as static hosts serve
/// the built page.
export async function serveFolder(folder, { precompressed = false } = {}) {
  const root = path.resolve(folder);
  const requested = [];
  const holdBack = new Map();
  const server = createServer(async (request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    requested.push(pathname);
    await holdBack.get(pathname);
    const file = path.join(root, pathname);
    const target = file.endsWith(path.sep) ? path.join(file, 'index.html') : file;
    if (!target.startsWith(root) || !existsSync(target)) {
      response.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': MIME[path.extname(target)] || 'application/octet-stream' };
    let served = target;
    if (precompressed) {
      headers['Cache-Control'] = target.endsWith('.html') ? 'no-cache' : 'public, max-age=600';
      const accepted = (request.headers['accept-encoding'] || '').split(',').map((part) => part.split(';')[0].trim());
      for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
        if (accepted.includes(encoding) && existsSync(target + suffix)) {
          served = target + suffix;
          headers['Content-Encoding'] = encoding;
          break;
        }
      }
    }
    response.writeHead(200, headers);
    response.end(readFileSync(served));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close(), requested, holdBack };
}

/// Debian's Chromium, headless; as root it runs only without its sandbox, and nothing may
/// reach the network beyond the page's own server.
export function launchChromium(profileFolder) {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profileFolder,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// The built page as scripts/serve-web.sh serves it, as static hosts do: each file's brotli or
// gzip copy to a browser that takes it, the page revalidated on every visit and its files kept
// a while; and the page drawing its art through it in Chromium.
// Environment: TILEMO_WEB_DIST (the built page), TILEMO_EXE (tilemo), TILEMO_REAL_FONTS (the
// font folder tilemo reads).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { get } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { launchChromium } from './harness.mjs';
import { dist, openPage, read, tilemo } from './page_steps.mjs';

const serveScript = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../scripts/serve-web.sh');
const scratch = mkdtempSync(path.join(tmpdir(), 'tilemo-web-serving-'));
let server;
let origin;

before(async () => {
  server = spawn('bash', [serveScript, '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
  origin = await new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const address = /http:\/\/127\.0\.0\.1:\d+/.exec(said);
      if (address) resolve(address[0]);
    });
    server.on('exit', (code) => reject(new Error(`serve-web.sh ended (${code}) before it served`)));
  });
});

after(() => {
  server?.kill();
  rmSync(scratch, { recursive: true, force: true });
});

// The answer as it comes over the wire: status, headers and the bytes undecoded.
function fetchRaw(file, headers = {}) {
  return new Promise((resolve, reject) => {
    get(`${origin}/${file}`, { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

describe('scripts/serve-web.sh', () => {
  test('sends brotli or gzip to a browser that takes them, the bytes of the file once decoded, with cache headers', async () => {
    const cases = [
      // file, Accept-Encoding, the encoding sent, how it decodes, Cache-Control
      ['tilemo_core.wasm', 'gzip, deflate, br', 'br', brotliDecompressSync, 'public, max-age=600'],
      ['tilemo_core.js', 'gzip', 'gzip', gunzipSync, 'public, max-age=600'],
      ['', 'br', 'br', brotliDecompressSync, 'no-cache'],
      ['tilemo_core.wasm', '', undefined, (bytes) => bytes, 'public, max-age=600'],
      // Already compressed: as it is, whatever the browser takes.
      ['fonts/jiskan16.pcf.gz', 'gzip, br', undefined, (bytes) => bytes, 'public, max-age=600'],
    ];
    for (const [file, accepted, encoding, decode, cache] of cases) {
      const what = `${file || 'the page'}, ${accepted || 'nothing'} taken`;
      const answer = await fetchRaw(file, accepted ? { 'Accept-Encoding': accepted } : {});
      assert.equal(answer.status, 200, what);
      assert.equal(answer.headers['content-encoding'], encoding, what);
      assert.equal(answer.headers['cache-control'], cache, what);
      assert.ok(answer.headers['last-modified'], what);
      assert.ok(decode(answer.body).equals(readFileSync(path.join(dist, file || 'index.html'))), what);
      if (encoding) assert.equal(answer.headers.vary, 'Accept-Encoding', what);
    }
    assert.equal((await fetchRaw('tilemo_core.wasm')).headers['content-type'], 'application/wasm');
    const { headers } = await fetchRaw('tilemo.js');
    assert.equal((await fetchRaw('tilemo.js', { 'If-Modified-Since': headers['last-modified'] })).status, 304);
  });

  test('the page served so draws its first art in Chromium', async () => {
    const browser = await launchChromium(path.join(scratch, 'profile'));
    try {
      const page = await openPage(browser, `${origin}/`);
      assert.equal(await read(page, 'art'), tilemo('日本語', { font: 'jiskan16' }));
      assert.equal(await read(page, 'status'), '');
    } finally {
      await browser.close();
    }
  });
});

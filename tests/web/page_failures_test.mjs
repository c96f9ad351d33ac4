// The page when something goes wrong: a file too large or no font, a font that cannot be
// fetched, nothing to copy, the page opened as a file. Whatever happens, the art on the page is
// that of the controls or there is none, Copy and Download never claim success without art, and
// the page goes on working with every font, no reload needed.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, existsSync, linkSync, mkdtempSync, readdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchChromium, serveFolder } from './harness.mjs';
import { dist, openPage, pickFont, read, setValues, settled, tilemo } from './page_steps.mjs';

const scratch = mkdtempSync(path.join(tmpdir(), 'tilemo-web-failures-'));
let browser;

before(async () => {
  browser = await launchChromium(path.join(scratch, 'profile'));
});

after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

const MB = 1 << 20;

// A file of `size` bytes: with a header, a BDF font that a request reads glyphs from only later
// (the page keeps a font after reading its header and its last line); without, no font at all.
// Files of one size and kind are links to one file.
function bigFile(name, size, { bdfHeader = false } = {}) {
  const original = path.join(scratch, `${size}${bdfHeader ? '-bdf' : ''}`);
  if (!existsSync(original)) {
    const bytes = Buffer.alloc(size, 0x41);
    if (bdfHeader) {
      Buffer.from('STARTFONT 2.1\nFONT -test-big-medium-r-normal--16-160-75-75-c-160-jisx0208.1983-0\n' +
        'SIZE 16 75 75\nFONTBOUNDINGBOX 16 16 0 0\nSTARTPROPERTIES 2\nCHARSET_REGISTRY "JISX0208.1983"\n' +
        'CHARSET_ENCODING "0"\nENDPROPERTIES\nCHARS 1\nCOMMENT ').copy(bytes);
      Buffer.from('\nENDFONT\n').copy(bytes, size - 9);
    }
    writeFileSync(original, bytes);
  }
  const file = path.join(scratch, name);
  linkSync(original, file);
  return file;
}

// Sets up the page where some art is drawn, then clipboard text that is not the art.
async function pageWithArt(url) {
  const page = await openPage(browser, url);
  await browser.defaultBrowserContext().overridePermissions(new URL(url).origin,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await setValues(page, { font: 'jiskan16', text: '日本語' });
  assert.equal(await read(page, 'art'), tilemo('日本語', { font: 'jiskan16' }));
  await page.evaluate(() => navigator.clipboard.writeText('kept on the clipboard'));
  return page;
}

// Copy and Download, pressed with no art on the page: each says why, the clipboard keeps what
// it had and nothing is saved.
async function assertCopyAndDownloadRefuse(page, reason, what) {
  await page.click('#copy');
  await page.waitForFunction(() => document.querySelector('#status').textContent.startsWith('コピーできません'));
  assert.equal(await read(page, 'status'), `コピーできません。絵がありません。 / Nothing to copy: there is no art.\n${reason}`, what);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'kept on the clipboard', what);
  const folder = mkdtempSync(path.join(scratch, 'download-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await page.click('#download');
  await page.waitForFunction(() => document.querySelector('#status').textContent.startsWith('保存できません'));
  assert.equal(await read(page, 'status'), `保存できません。絵がありません。 / Nothing to download: there is no art.\n${reason}`, what);
  await new Promise((resolve) => setTimeout(resolve, 500));  // a download would have begun by now
  assert.deepEqual(readdirSync(folder), [], what);
}

describe('no art but that of the controls', () => {
  test('a listed font that cannot be fetched clears the art, says why in both languages, and is fetched again later', async () => {
    // The page from a copy of its folder, so that a font can go missing and the server go away.
    const folder = path.join(scratch, 'dist');
    cpSync(dist, folder, { recursive: true });
    const server = await serveFolder(folder);
    const page = await pageWithArt(`${server.origin}/`);
    const hidden = path.join(scratch, 'jiskan24.pcf.gz');
    renameSync(path.join(folder, 'fonts', 'jiskan24.pcf.gz'), hidden);
    const notFound = 'フォント jiskan24.pcf.gz を読み込めません (404 Not Found)。 / Could not fetch the font jiskan24.pcf.gz: 404 Not Found.';
    await setValues(page, { font: 'jiskan24' });
    assert.equal(await read(page, 'art'), '');
    assert.equal(await read(page, 'status'), notFound);
    assert.equal(await page.$eval('#art', (art) => art.getAttribute('aria-label')), '絵はありません / No art');
    await setValues(page, { text: '東京' });
    assert.equal(await read(page, 'art'), '');
    await assertCopyAndDownloadRefuse(page, notFound, 'a missing font');
    // Back on the server: the font is fetched again, not remembered as failed.
    renameSync(hidden, path.join(folder, 'fonts', 'jiskan24.pcf.gz'));
    await setValues(page, { text: '大阪' });
    assert.equal(await read(page, 'art'), tilemo('大阪', { font: 'jiskan24' }));
    assert.equal(await read(page, 'status'), '');
    // No server at all: the fetch has no answer.
    server.close();
    server.closeAllConnections?.();
    await setValues(page, { font: 'k14' });
    assert.equal(await read(page, 'art'), '');
    assert.equal(await read(page, 'status'), 'フォント k14.pcf.gz を読み込めません (接続できません)。 / ' +
      'Could not fetch the font k14.pcf.gz: no answer from the server (offline?).');
    // Fonts already fetched still draw.
    await setValues(page, { font: 'jiskan16' });
    assert.equal(await read(page, 'art'), tilemo('大阪', { font: 'jiskan16' }));
    await page.close();
  });

  test('Copy and Download with nothing drawn say why, and leave the clipboard alone', async () => {
    const server = await serveFolder(dist);
    const page = await pageWithArt(`${server.origin}/`);
    const none = '文字がフォントファイルにありません。 / None of the characters is in the font.';
    await setValues(page, { text: 'éüö' });
    assert.equal(await read(page, 'art'), '');
    await assertCopyAndDownloadRefuse(page, none, 'text the font lacks');
    // With art again, Copy copies it.
    await setValues(page, { text: '山' });
    await page.click('#copy');
    await page.waitForFunction(() => document.querySelector('#status').textContent.includes('Copied'));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), tilemo('山', { font: 'jiskan16' }));
    await page.close();
    server.close();
  });
});

describe('the core ending or missing', () => {
  test('a worker that ends quietly is told, and Copy and Download say so', async () => {
    const server = await serveFolder(dist);
    const page = await pageWithArt(`${server.origin}/`);
    const [worker] = page.workers();
    await worker.evaluate(() => self.close());
    await page.waitForFunction(() => document.querySelector('#status').textContent.includes('The core stopped'));
    const stopped = await read(page, 'status');
    assert.equal(stopped, '処理が止まりました。ページを読み直してください。 / The core stopped (its worker ended); reload the page.');
    assert.equal(await page.$eval('#art', (art) => art.hasAttribute('aria-busy')), false);
    assert.equal(await read(page, 'art'), '');
    await assertCopyAndDownloadRefuse(page, stopped, 'a worker that ended');
    await page.close();
    server.close();
  });

  test('a core that is not on the server is named with the answer, in both languages', async () => {
    const folder = path.join(scratch, 'no-core');
    cpSync(dist, folder, { recursive: true });
    rmSync(path.join(folder, 'tilemo_core.wasm'));
    const server = await serveFolder(folder);
    const page = await openPage(browser, `${server.origin}/`);
    assert.equal(await read(page, 'status'), 'エンジンを読み込めません。ページを読み直してください。 / ' +
      'Could not load the engine (tilemo_core.wasm: 404 Not Found); reload the page.');
    assert.equal(await read(page, 'art'), '');
    await page.close();
    server.close();
  });

  test('an outline engine that is not on the server is named when an outline font is chosen; bitmap fonts still draw', async () => {
    const folder = path.join(scratch, 'no-outline-core');
    cpSync(dist, folder, { recursive: true });
    for (const suffix of ['', '.br', '.gz']) rmSync(path.join(folder, `tilemo_core_outline.wasm${suffix}`), { force: true });
    const server = await serveFolder(folder);
    const page = await openPage(browser, `${server.origin}/`);
    await setValues(page, { font: 'ipag' });
    assert.equal(await read(page, 'status'), 'アウトラインフォントのエンジンを読み込めません。 / ' +
      'Could not load the engine for outline fonts (tilemo_core_outline.wasm: 404 Not Found).');
    assert.equal(await read(page, 'art'), '');
    assert.equal(await read(page, 'font-loading'), '');
    await setValues(page, { font: 'k14' });
    assert.equal(await read(page, 'status'), '');
    assert.equal(await read(page, 'art'), tilemo('日本語', { font: 'k14' }));
    await page.close();
    server.close();
  });
});

describe('fields as they are typed', () => {
  test('a number field being retyped keeps the art; left empty, it is refused, marked and described by the message', async () => {
    const server = await serveFolder(dist);
    const page = await openPage(browser, `${server.origin}/`);
    await setValues(page, { font: 'k14', text: 'ABC', fg: '#', bg: '.', width: '2' });
    const art = tilemo('ABC', { font: 'k14', fg: '#', bg: '.', wrap: 2 });
    assert.equal(await read(page, 'art'), art);
    const field = () => page.$eval('#width', (width) =>
      ({ invalid: width.getAttribute('aria-invalid'), described: width.getAttribute('aria-describedby') }));
    // The old number deleted, the new one not typed yet.
    await page.$eval('#width', (width) => {
      width.value = '';
      width.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await settled(page);
    assert.equal(await read(page, 'art'), art);
    assert.equal(await read(page, 'status'), '');
    assert.deepEqual(await field(), { invalid: null, described: 'width-hint' });
    // Left empty: refused, and the field says so.
    await page.$eval('#width', (width) => width.dispatchEvent(new Event('change', { bubbles: true })));
    await settled(page);
    assert.match(await read(page, 'status'), /^1 段の文字数は/);
    assert.equal(await read(page, 'art'), '');
    assert.deepEqual(await field(), { invalid: 'true', described: 'width-hint status' });
    await setValues(page, { width: '3' });
    assert.equal(await read(page, 'art'), tilemo('ABC', { font: 'k14', fg: '#', bg: '.', wrap: 3 }));
    assert.deepEqual(await field(), { invalid: null, described: 'width-hint' });
    // A cell left empty is the field refused.
    await setValues(page, { fg: '' });
    assert.equal(await page.$eval('#fg', (fg) => [fg.getAttribute('aria-invalid'), fg.getAttribute('aria-describedby')].join(' ')),
      'true status');
    await page.close();
    server.close();
  });
});

describe("the user's files", () => {
  test('a file too large, files that are no font and a full memory are refused by name, and every font still draws', async () => {
    const server = await serveFolder(dist);
    const page = await openPage(browser, `${server.origin}/`);
    await setValues(page, { font: 'jiskan16', text: '日本' });
    const art = tilemo('日本', { font: 'jiskan16' });
    // Past the page's limit: refused before it is read.
    assert.deepEqual(await pickFont(page, bigFile('huge.bdf', 100 * MB)), []);
    assert.equal(await read(page, 'status'),
      'huge.bdf (100.0 MB) は大きすぎて使えません (64.0 MB まで)。 / huge.bdf (100.0 MB) is too large to keep: at most 64.0 MB.');
    assert.equal(await read(page, 'art'), art, 'the art of the controls stays');
    // No font: refused, not listed, not kept (three of them would fill much of the memory).
    for (const name of ['picture1.bdf', 'picture2.bdf', 'picture3.bdf']) {
      assert.deepEqual(await pickFont(page, bigFile(name, 60 * MB)), [], name);
      assert.match(await read(page, 'status'), new RegExp(`^フォントとして読めません。 / Not a font: ${name.replace('.', '\\.')}: `), name);
    }
    // Fonts are kept until the memory is full: 60 MB ones, then 15 MB ones until one is refused
    // by the core, then a 60 MB one for which there is no room to hand it over at all (the
    // worker's allocation fails). Each one that does not fit is named, and is not listed.
    const kept = [];
    let count = 0;
    async function keepUntilFull(size, most) {
      for (let i = 0; i < most; ++i) {
        const name = `big${++count}.bdf`;
        if ((await pickFont(page, bigFile(name, size * MB, { bdfHeader: true }))).includes(name)) {
          kept.push(name);
          continue;
        }
        assert.equal(await read(page, 'status'),
          `${name} (${size}.0 MB): メモリが足りません。 / ${name} (${size}.0 MB): out of memory.`);
        return;
      }
      assert.fail(`${most} fonts of ${size} MB kept: the memory never filled`);
    }
    await keepUntilFull(60, 10);
    assert.ok(kept.length >= 2, `only ${kept.length} kept before the memory was full`);
    await keepUntilFull(15, 12);
    await keepUntilFull(60, 1);
    assert.deepEqual(await page.$$eval('#font option', (options) => options.filter((o) => o.dataset.own).map((o) => o.value)), kept);
    // Every listed font draws as before.
    for (const font of ['jiskan16', 'jiskan24', 'k14']) {
      await setValues(page, { font, text: '東京' });
      assert.equal(await read(page, 'status'), '', font);
      assert.equal(await read(page, 'art'), tilemo('東京', { font }), font);
    }
    await page.close();
    server.close();
  });
});

describe('opened as a file', () => {
  test('the page says in both languages that it must be served, and how; served, it does not', async () => {
    const page = await browser.newPage();
    await page.goto(`file://${path.resolve(dist, 'index.html')}`);
    const note = await page.$eval('#served-only', (note) => (note.hidden ? '' : note.innerText));
    assert.match(note, /サーバーから開いてください/);
    assert.match(note, /must be served/);
    assert.match(note, /scripts\/serve-web\.sh[\s\S]*python3 -m http\.server/);
    const server = await serveFolder(dist);
    await page.goto(`${server.origin}/`);
    assert.equal(await page.$eval('#served-only', (note) => note.hidden), true);
    await page.close();
    server.close();
  });
});

// The art as the page shows it and hands it on: the preview painted from the core's pixels,
// straight for any cells, packing and shades; the pictures and web page saved, byte for byte
// what tilemo --format writes; the colours, the code block for chat and the link; and the art
// seen first on a desktop's and a phone's first screen.
// Environment: TILEMO_WEB_DIST (the built page), TILEMO_EXE (tilemo), TILEMO_REAL_FONTS (the
// font folder tilemo reads).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchChromium, serveFolder } from './harness.mjs';
import { dist, openPage as openPageAt, read, setValues, tilemo, tilemoBytes } from './page_steps.mjs';

// Debian's IPAGothic, which the page lists as ipag.
const ipagPath = '/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf';
const scratch = mkdtempSync(path.join(tmpdir(), 'tilemo-web-picture-'));
let server;
let browser;

before(async () => {
  server = await serveFolder(dist);
  browser = await launchChromium(path.join(scratch, 'profile'));
  await browser.defaultBrowserContext().overridePermissions(server.origin,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

const openPage = (options = {}) =>
  openPageAt(browser, `${server.origin}/${options.fragment ? `#${options.fragment}` : ''}`, options);

// The preview as the screen shows it, once every tile is painted: each block's rows of art
// pixels, each pixel its share of the ink (0 to 1) read at its centre, and each block's rows'
// widths in screen pixels.
async function picture(page) {
  await page.waitForFunction(() =>
    [...document.querySelectorAll('#art-picture canvas')].every((tile) => tile.dataset.painted), { timeout: 60000 });
  return page.evaluate(() => {
    const ink = parseInt(document.querySelector('#ink').value.slice(1), 16) >> 16;
    const blank = parseInt(document.querySelector('#blank').value.slice(1), 16) >> 16;
    return [...document.querySelectorAll('#art-picture .picture-block')].map((block) => {
      const rows = [];
      const widths = [];
      for (const band of block.querySelectorAll('.picture-band')) {
        const tiles = [...band.querySelectorAll('canvas')];
        const { rows: count, down } = tiles[0].tile;
        for (let y = 0; y < count; ++y) {
          const shares = [];
          let width = 0;
          for (const tile of tiles) {
            const { columns, across } = tile.tile;
            const data = tile.getContext('2d').getImageData(0, y * down, tile.width, 1).data;
            for (let x = 0; x < columns; ++x) {
              const red = data[(x * across + Math.floor(across / 2)) * 4];
              shares.push((red - blank) / (ink - blank));
            }
            width += tile.getBoundingClientRect().width;
          }
          rows.push(shares);
          widths.push(width);
        }
      }
      return { rows, widths };
    });
  });
}

// tilemo's text art in the cells as rows of shares of the ink, blocks apart: each cell its
// place among the cells (blank first), over the last.
function shares(art, cells) {
  return art.replace(/\n$/, '').split('\n\n').map((block) => block.split('\n').map((row) =>
    [...row].map((cell) => cells.indexOf(cell) / (cells.length - 1))));
}

function assertSamePixels(actual, expected, what) {
  assert.equal(actual.length, expected.length, `${what}: blocks`);
  actual.forEach((block, b) => {
    assert.equal(block.rows.length, expected[b].length, `${what}: block ${b + 1}'s rows`);
    block.rows.forEach((row, y) => {
      const near = row.length === expected[b][y].length && row.every((share, x) => Math.abs(share - expected[b][y][x]) < 0.02);
      assert.ok(near, `${what}: block ${b + 1}, row ${y + 1}: ${row.map((s) => s.toFixed(2)).join(' ')}` +
        ` against ${expected[b][y].map((s) => s.toFixed(2)).join(' ')}`);
    });
  });
}

describe('the preview', () => {
  test('paints the pixels of the art, every row of a block as wide as the next, for any cells, packing and shades', async () => {
    const page = await openPage({ width: 1280, height: 800 });
    const cases = [
      { values: { font: 'jiskan16', text: '日本', fg: '■', bg: '□' }, cells: ['□', '■'] },
      // Cells of different widths in any font: the preview stays straight.
      { values: { font: 'k14', text: '本', fg: '■', bg: ' ' }, cells: [' ', '■'] },
      // Packed art shows the pixels it packs: those of the same text in two cells.
      { values: { font: 'k14', text: '日本', pack: 'half', trim: true }, cells: ['□', '■'], tilemoAs: { trim: true } },
      { values: { font: 'jiskan16', text: '字', pack: 'braille' }, cells: ['□', '■'], tilemoAs: {} },
      { values: { font: 'jiskan16', text: 'あいう', width: '2' }, cells: ['□', '■'], tilemoAs: { wrap: 2 } },
      { values: { font: 'ipag', text: '本', size: '32', shaded: true, shades: ' ░▒▓█' }, cells: [...' ░▒▓█'],
        tilemoAs: { font: ipagPath, size: 32, shades: ' ░▒▓█' } },
    ];
    for (const { values, cells, tilemoAs } of cases) {
      await setValues(page, { fg: '■', bg: '□', pack: 'none', trim: false, shaded: false, width: '0', size: '16', ...values });
      const what = JSON.stringify(values);
      const options = tilemoAs ? { font: values.font, ...tilemoAs } : { ...values, wrap: values.width };
      const art = tilemo(values.text, options);
      const drawn = await picture(page);
      assertSamePixels(drawn, shares(art, cells), what);
      for (const block of drawn) {
        assert.ok(block.widths.every((width) => Math.abs(width - block.widths[0]) < 0.01), `${what}: rows ${block.widths}`);
      }
    }
    await page.close();
  });

  test('a pixel is a whole number of screen pixels at any zoom and screen density, and the art is not blurred', async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 900, height: 700, deviceScaleFactor: 1.5 });
    await page.evaluateOnNewDocument(() => localStorage.clear());
    await page.goto(`${server.origin}/#text=${encodeURIComponent('本')}&font=k14&pack=half`);
    for (const zoom of ['7', '13', '32']) {
      await setValues(page, { zoom });
      await picture(page);
      const tiles = await page.$$eval('#art-picture canvas', (tiles) => tiles.map((tile) => ({
        across: tile.tile.across, down: tile.tile.down, width: tile.width, columns: tile.tile.columns,
        shown: tile.getBoundingClientRect().width * devicePixelRatio,
      })));
      for (const tile of tiles) {
        assert.ok(Number.isInteger(tile.across) && Number.isInteger(tile.down), `zoom ${zoom}: ${JSON.stringify(tile)}`);
        assert.equal(tile.width, tile.columns * tile.across, `zoom ${zoom}`);
        // Within Chromium's layout unit (1/64 of a CSS pixel): shown one to one, not scaled.
        assert.ok(Math.abs(tile.shown - tile.width) < 0.05, `zoom ${zoom}: ${tile.width} canvas pixels shown on ${tile.shown}`);
      }
    }
    await page.close();
  });

  test('cells of different widths are named: pasted art will not line up', async () => {
    const page = await openPage();
    const noted = () => page.$eval('#cells-note', (note) => !note.hidden && note.getBoundingClientRect().height > 0);
    for (const [values, expected] of [
      [{ fg: '■', bg: '□' }, false], [{ fg: '■', bg: ' ' }, true], [{ fg: '#', bg: '.' }, false],
      [{ fg: '##', bg: '□' }, false], [{ fg: 'ａ', bg: 'a' }, true],
    ]) {
      await setValues(page, { font: 'jiskan16', text: '字', ...values });
      assert.equal(await noted(), expected, JSON.stringify(values));
    }
    await page.close();
  });

  test('Ctrl+A in the art selects the art alone, which copies as the art', async () => {
    const page = await openPage();
    await setValues(page, { font: 'k14', text: '字\n本', width: '1' });
    await page.focus('#art');
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    const art = tilemo('字\n本', { font: 'k14' });
    assert.equal((await page.evaluate(() => getSelection().toString())).trim(), art.trim());
    assert.ok(await page.$eval('#art', (art) => art.classList.contains('selected')), 'the art shows it is selected');
    await page.evaluate(() => document.execCommand('copy'));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), art);
    await page.close();
  });
});

describe('downloads, colours, chat and links', () => {
  // Saves the art in the format; resolves to the file's bytes.
  async function download(page, format) {
    const folder = mkdtempSync(path.join(scratch, 'download-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await setValues(page, { encoding: format });
    await page.click('#download');
    const file = path.join(folder, `tilemo.${format}`);
    for (let i = 0; i < 200 && !existsSync(file); ++i) await new Promise((r) => setTimeout(r, 50));
    assert.ok(existsSync(file), `${format}: no download in ${readdirSync(folder)}`);
    await new Promise((r) => setTimeout(r, 100));  // written whole
    return readFileSync(file);
  }

  test('PNG, SVG and HTML are what tilemo --format writes for the same settings and colours', async () => {
    const page = await openPage();
    const cases = [
      { values: { font: 'jiskan16', text: '東京\n大阪' }, options: {} },
      { values: { font: 'k14', text: '字', fg: '#', bg: '.', ink: '#cc0000', blank: '#ffffee', width: '1' },
        options: { fg: '#', bg: '.', wrap: 1 } },
      { values: { font: 'k14', text: '日本', pack: 'half', trim: true }, options: { pack: 'half', trim: true } },
      { values: { font: 'ipag', text: '本', size: '24', shaded: true }, options: { font: ipagPath, size: 24, shades: ' ░▒▓█' } },
    ];
    for (const { values, options } of cases) {
      await setValues(page, { ink: '#000000', blank: '#ffffff', fg: '■', bg: '□', width: '0', pack: 'none', trim: false,
        shaded: false, size: '16', ...values });
      const { ink, blank } = await page.evaluate(() => ({
        ink: document.querySelector('#ink').value, blank: document.querySelector('#blank').value }));
      for (const format of ['png', 'svg', 'html']) {
        const saved = await download(page, format);
        const expected = tilemoBytes(values.text, { font: values.font, ...options, format, ink, blank });
        assert.ok(expected.length > 0, `tilemo wrote no ${format}`);
        assert.ok(saved.equals(expected), `${JSON.stringify(values)}, ${format}: ${saved.length} bytes saved, ` +
          `tilemo wrote ${expected.length}`);
      }
    }
    await page.close();
  });

  test('the colours paint the preview', async () => {
    const page = await openPage();
    await setValues(page, { font: 'k14', text: '一', ink: '#ff0000', blank: '#00ff00' });
    await picture(page);
    const seen = await page.$eval('#art-picture canvas', (tile) => {
      const data = tile.getContext('2d').getImageData(0, 0, tile.width, tile.height).data;
      const colours = new Set();
      for (let i = 0; i < data.length; i += 4) colours.add(`${data[i]},${data[i + 1]},${data[i + 2]}`);
      return [...colours].sort();
    });
    assert.deepEqual(seen, ['0,255,0', '255,0,0']);
    await page.close();
  });

  test('Copy for chat puts the art in a code block and shows its length; Copy link copies the address', async () => {
    const page = await openPage();
    await setValues(page, { font: 'k14', text: '字' });
    const art = tilemo('字', { font: 'k14' });
    const block = `\`\`\`\n${art}\`\`\``;
    assert.equal(await read(page, 'chat-count'), `${[...block].length.toLocaleString('en')} 文字 / ` +
      `${[...block].length.toLocaleString('en')} characters`);
    await page.click('#copy-chat');
    await page.waitForFunction(() => document.querySelector('#status').textContent.includes('Copied for chat'));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), block);
    await page.click('#copy-link');
    await page.waitForFunction(() => document.querySelector('#status').textContent.includes('Link copied'));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), page.url());
    await page.close();
  });

  test('the address keeps the format, the zoom and the colours, and a link opens with them', async () => {
    const page = await openPage();
    await setValues(page, { font: 'k14', text: '字', encoding: 'svg', ink: '#123456', blank: '#fedcba', zoom: '20' });
    await page.$eval('#zoom', (zoom) => zoom.dispatchEvent(new Event('change', { bubbles: true })));
    const fragment = new URL(page.url()).hash.slice(1);
    const copy = await openPage({ fragment });
    const ids = ['encoding', 'ink', 'blank', 'zoom', 'font'];
    const valuesOf = (p) => p.evaluate((ids) => ids.map((id) => document.getElementById(id).value), ids);
    assert.deepEqual(await valuesOf(copy), ['svg', '#123456', '#fedcba', '20', 'k14']);
    assert.equal(await copy.$eval('#art', (art) => parseFloat(getComputedStyle(art).fontSize)), 20, 'the zoom is not fitted away');
    await copy.close();
    await page.close();
  });
});

describe('the first screen', () => {
  for (const [width, height] of [[1280, 800], [390, 844]]) {
    test(`at ${width} by ${height} the default art is seen whole without scrolling`, async () => {
      const page = await openPage({ width, height });
      await picture(page);
      const box = await page.$eval('#art-picture', (picture) => {
        const { left, top, right, bottom } = picture.getBoundingClientRect();
        return { left, top, right, bottom, height: innerHeight, width: innerWidth };
      });
      assert.ok(box.bottom > box.top && box.right > box.left, 'there is art');
      assert.ok(box.top >= 0 && box.bottom <= box.height && box.left >= 0 && box.right <= box.width,
        `the art at ${JSON.stringify(box)}`);
      await page.close();
    });
  }
});

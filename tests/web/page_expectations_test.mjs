// What a new visitor expects of the page: Latin text drawn by the listed fonts, settings that
// travel in the address, the art fitted to a phone's width, no wrapping unless asked, a font
// shown loading, and a gallery of every font. Served from 127.0.0.1 in Debian's headless
// Chromium; the art is compared byte for byte with tilemo's.
// Environment: as page_test.mjs.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchChromium, serveFolder } from './harness.mjs';
import { LISTED, dist, openPage as openPageAt, read, setValues, settled, tilemo, values } from './page_steps.mjs';

const out = process.env.TILEMO_WEB_OUT || tmpdir();
const scratch = mkdtempSync(path.join(tmpdir(), 'tilemo-web-expect-'));

let server;
let browser;

before(async () => {
  server = await serveFolder(dist);
  browser = await launchChromium(path.join(scratch, 'profile'));
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// Opens the page at `fragment` (after '#'); options as openPageAt's.
const openPage = ({ fragment = '', ...options } = {}) =>
  openPageAt(browser, `${server.origin}/${fragment ? `#${fragment}` : ''}`, options);

describe('Latin text out of the box', () => {
  test('each listed font draws ASCII and half-width kana from its JIS X 0201 partner, as tilemo -f A -f B', async () => {
    const page = await openPage();
    const cases = [
      { font: 'jiskan16', text: 'HELLO 2026' },
      { font: 'jiskan24', text: '東京 2026 ｱｲｳ' },
      { font: 'k14', text: 'Tokyo 東京\nｶﾀｶﾅ 123' },
    ];
    for (const c of cases) {
      await setValues(page, { font: c.font, fg: '#', bg: '.', text: c.text });
      const what = JSON.stringify(c);
      assert.equal(await read(page, 'status'), '', what);
      assert.equal(await read(page, 'missing'), '', what);
      assert.equal(await read(page, 'art'), tilemo(c.text, { ...c, fg: '#', bg: '.' }), what);
    }
    // Debian's compressed PCF went over the wire, never a BDF.
    const fonts = server.requested.filter((file) => file.startsWith('/fonts/'));
    assert.ok(fonts.includes('/fonts/jiskan16.pcf.gz') && fonts.includes('/fonts/8x16rk.pcf.gz'), String(fonts));
    assert.deepEqual(fonts.filter((file) => file.endsWith('.bdf')), []);
    await page.close();
  });

  test('Widen draws half-width characters from their full-width forms, as tilemo -w', async () => {
    const page = await openPage();
    for (const [widen, text] of [[true, 'Hi ｶﾞ!'], [true, 'A\nb'], [false, 'Hi ｶﾞ!']]) {
      await setValues(page, { font: 'jiskan16', fg: '#', bg: '.', widen, text });
      assert.equal(await read(page, 'art'), tilemo(text, { font: 'jiskan16', fg: '#', bg: '.', widen }), `${widen} ${text}`);
    }
    assert.notEqual(tilemo('Hi', { font: 'jiskan16', widen: true }), tilemo('Hi', { font: 'jiskan16' }));
    // A missing character's place counts the characters as typed, as tilemo's warning does:
    // ｶﾞ is two typed characters, though it widens to one ガ.
    for (const widen of [true, false]) {
      await setValues(page, { font: 'jiskan16', widen, text: 'ｶﾞA😀\nｶﾞｶﾞ😀' });
      assert.equal(await read(page, 'missing').then((text) => text.split('\n').slice(1).join('\n')),
        '😀 U+1F600 ×2 (最初は 1 行 4 文字目 / first at line 1, character 4)', String(widen));
    }
    await page.close();
  });

  test("xfonts-base's licence is linked from the page", async () => {
    const page = await openPage();
    const licence = await page.$eval('a[href="fonts/xfonts-base-licence.html"]', (link) => link.href);
    await page.goto(licence);
    assert.match(await page.$eval('pre', (pre) => pre.textContent), /Source package: xfonts-base/);
    await page.close();
  });

  test('a font being fetched shows as loading, to the eye and to a screen reader', async () => {
    const page = await openPage();
    let release;
    server.holdBack.set('/fonts/jiskan24.pcf.gz', new Promise((resolve) => { release = resolve; }));
    await page.evaluate(() => {
      const font = document.querySelector('#font');
      font.value = 'jiskan24';
      font.dispatchEvent(new Event('change', { bubbles: true }));
    });
    await page.waitForFunction(() => document.querySelector('#font-loading').textContent.includes('読み込み中'));
    assert.equal(await read(page, 'font-loading'), 'jiskan24: 読み込み中… / Loading…');
    assert.equal(await page.$eval('#font-loading', (element) => element.getAttribute('role')), 'status');
    assert.ok(await page.$eval('#font-loading', (element) => element.getBoundingClientRect().height > 0));
    release();
    server.holdBack.delete('/fonts/jiskan24.pcf.gz');
    await settled(page);
    assert.equal(await read(page, 'font-loading'), '');
    assert.equal(await read(page, 'art'), tilemo('日本語', { font: 'jiskan24' }));
    await page.close();
  });

  test('a font chosen while another loads is drawn at once, the old art shown as being redrawn meanwhile', async () => {
    const page = await openPage();
    let release;
    server.holdBack.set('/fonts/jiskan24.pcf.gz', new Promise((resolve) => { release = resolve; }));
    const choose = (name) => page.evaluate((name) => {
      const font = document.querySelector('#font');
      font.value = name;
      font.dispatchEvent(new Event('change', { bubbles: true }));
    }, name);
    await choose('jiskan24');
    await page.waitForFunction(() => document.querySelector('#font-loading').textContent.includes('読み込み中'));
    // The art of the font before, dimmed, and said to be drawn again.
    await page.waitForFunction(() => !document.querySelector('#drawing').hidden, { timeout: 5000 });
    assert.ok(await page.$eval('#art', (art) => art.classList.contains('drawing')));
    assert.equal(await read(page, 'art'), tilemo('日本語', { font: 'jiskan16' }));
    // k14 chosen meanwhile: drawn without waiting for jiskan24, and nothing says jiskan24 loads.
    await choose('k14');
    await settled(page);
    assert.equal(await read(page, 'art'), tilemo('日本語', { font: 'k14' }));
    assert.equal(await read(page, 'font-loading'), '');
    assert.equal(await page.$eval('#drawing', (drawing) => drawing.hidden), true);
    assert.equal(await page.$eval('#art', (art) => art.classList.contains('drawing')), false);
    // jiskan24 arriving late does not replace the art of the font chosen.
    release();
    server.holdBack.delete('/fonts/jiskan24.pcf.gz');
    await page.waitForFunction(() => false, { timeout: 500 }).catch(() => {});
    assert.equal(await read(page, 'art'), tilemo('日本語', { font: 'k14' }));
    assert.equal(await page.$eval('#font', (font) => font.value), 'k14');
    await page.close();
  });
});

describe('shaped art', () => {
  test('trimmed, packed and vertical art is tilemo\'s for the same settings; packing turns the cells off', async () => {
    const page = await openPage();
    const cases = [
      { font: 'k14', trim: true, text: '日本' },
      { font: 'jiskan16', pack: 'half', text: '日本語\nかな' },
      { font: 'k14', pack: 'quad', trim: true, text: 'Tilemo 東京' },
      { font: 'jiskan24', pack: 'braille', trim: true, wrap: 3, text: 'ラーメン屋' },
      { font: 'k14', vertical: true, wrap: 2, text: 'ラーメン〜\n縦' },
      { font: 'jiskan16', vertical: true, trim: true, pack: 'braille', text: 'ー　ー' },
      { font: 'k14', trim: true, text: '　\nあ' },
    ];
    for (const c of cases) {
      const settings = { trim: false, pack: 'none', vertical: false, wrap: 0, ...c };
      await setValues(page, { font: c.font, fg: '#', bg: '.', width: String(settings.wrap), trim: settings.trim,
        pack: settings.pack, vertical: settings.vertical, text: c.text });
      const what = JSON.stringify(c);
      assert.equal(await read(page, 'status'), '', what);
      assert.equal(await read(page, 'art'), tilemo(c.text, { ...settings, fg: '#', bg: '.' }), what);
      const disabled = await page.evaluate(() => ['fg', 'bg', 'shaded'].map((id) => document.getElementById(id).disabled));
      assert.deepEqual(disabled, Array(3).fill(settings.pack !== 'none'), what);
    }
    await page.close();
  });

  test('the shape goes in the address and survives a reload', async () => {
    const page = await openPage();
    await setValues(page, { font: 'k14', text: '縦ー', trim: true, pack: 'quad', vertical: true });
    assert.equal(new URL(page.url()).hash, '#text=%E7%B8%A6%E3%83%BC&font=k14&trim=1&pack=quad&vertical=1');
    const art = await read(page, 'art');
    assert.equal(art, tilemo('縦ー', { font: 'k14', trim: true, pack: 'quad', vertical: true }));
    await page.reload();
    await page.waitForFunction(() => document.querySelector('#art').textContent.length > 0, { timeout: 60000 });
    await settled(page);
    assert.deepEqual(await values(page, ['trim', 'pack', 'vertical']), { trim: true, pack: 'quad', vertical: true });
    assert.equal(await read(page, 'art'), art);
    await page.close();
  });
});

describe('settings in the address', () => {
  const controlIds = ['text', 'fg', 'bg', 'font', 'width', 'widen', 'size', 'shaded', 'shades', 'trim', 'pack',
    'vertical'];
  const defaults = { text: '日本語', fg: '■', bg: '□', font: 'jiskan16', width: '0', widen: false, size: '16',
    shaded: false, shades: ' ░▒▓█', trim: false, pack: 'none', vertical: false };

  test('a link sets every control it names and leaves the rest at their defaults; the art follows', async () => {
    const cases = [
      ['text=%E5%B1%B1&fg=X&bg=o', { text: '山', fg: 'X', bg: 'o' }],
      ['text=A%20B%26C%3D%0A%E5%AD%97&font=k14&wrap=2&widen=1', { text: 'A B&C=\n字', font: 'k14', width: '2', widen: true }],
      ['font=ipag&size=20&shades=.%3A%23', { font: 'ipag', size: '20', shaded: true, shades: '.:#' }],
      ['text=%E3%83%A9%E3%83%BC&font=k14&wrap=1&trim=1&pack=braille&vertical=1',
        { text: 'ラー', font: 'k14', width: '1', trim: true, pack: 'braille', vertical: true }],
      // A packing the page does not list is none.
      ['text=%E5%B1%B1&pack=sextant&trim=1', { text: '山', trim: true }],
      // Unknown keys are passed over; escapes that are no UTF-8 and a '%' that starts no escape
      // stay as typed, the rest of the value decoded.
      ['text=%E6%9C%A8&fg=%E0%A4&colour=red', { text: '木', fg: '%E0%A4' }],
      ['text=%E6%97%A5%ZZ%E6%9C%AC', { text: '日%ZZ本' }],
      // A font the page does not list (a user's own, in a link) is named; the first listed is drawn.
      ['text=%E6%9C%A8&font=nonesuch', { text: '木' },
        'フォント「nonesuch」はここにありません (手持ちのフォントはリンクでは送られません)。jiskan16 で描きます。 / ' +
        'The font "nonesuch" is not here (your own fonts do not travel in links): drawn in jiskan16.'],
    ];
    for (const [fragment, expected, note = ''] of cases) {
      const page = await openPage({ fragment });
      assert.deepEqual(await values(page, controlIds), { ...defaults, ...expected }, fragment);
      assert.equal(await read(page, 'link-note'), note, fragment);
      if (!expected.shaded) {
        const { text, fg = '■', bg = '□', font = 'jiskan16', width: wrap, widen, trim, pack, vertical } =
          { ...defaults, ...expected };
        assert.equal(await read(page, 'art'), tilemo(text, { font, fg, bg, wrap, widen, trim, pack, vertical }), fragment);
      }
      await page.close();
    }
  });

  test('typing puts the settings in the address in place, encoded, and a reload draws the same art', async () => {
    const page = await openPage();
    const entries = await page.evaluate(() => history.length);
    await page.focus('#text');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.type('Hi 山&');
    await setValues(page, { fg: '#', font: 'k14', widen: true });
    await settled(page);
    assert.equal(new URL(page.url()).hash, '#text=Hi%20%E5%B1%B1%26&fg=%23&font=k14&widen=1');
    assert.equal(await page.evaluate(() => history.length), entries, 'a history entry per key');
    const art = await read(page, 'art');
    assert.equal(art, tilemo('Hi 山&', { font: 'k14', fg: '#', widen: true }));
    const copy = await openPage({ fragment: new URL(page.url()).hash.slice(1) });
    assert.equal(await read(copy, 'art'), art);
    await copy.close();
    await page.close();
  });

  test('the last settings come back on a visit without an address of its own; an address wins', async () => {
    const first = await openPage();
    await setValues(first, { text: '猫', font: 'jiskan24', shaded: true, shades: '.#' });
    await first.close();
    const back = await openPage({ remembered: true });
    assert.deepEqual(await values(back, ['text', 'font', 'shaded', 'shades']),
      { text: '猫', font: 'jiskan24', shaded: true, shades: '.#' });
    assert.equal(new URL(back.url()).hash, '#text=%E7%8C%AB&font=jiskan24&shades=.%23');
    await back.close();
    const linked = await openPage({ fragment: 'text=%E7%8A%AC', remembered: true });
    assert.deepEqual(await values(linked, ['text', 'font', 'shaded']), { text: '犬', font: 'jiskan16', shaded: false });
    await linked.close();
  });

  test('an address edited by hand is followed at once, the keys it leaves out back at their defaults', async () => {
    const page = await openPage();
    await setValues(page, { fg: '#', widen: true, width: '3' });
    await page.evaluate(() => { location.hash = 'text=%E5%B7%9D&font=k14'; });
    await page.waitForFunction(() => document.querySelector('#text').value === '川');
    await settled(page);
    assert.deepEqual(await values(page, ['fg', 'widen', 'width', 'font']), { fg: '■', widen: false, width: '0', font: 'k14' });
    assert.equal(await read(page, 'art'), tilemo('川', { font: 'k14' }));
    await page.close();
  });
});

describe('blocks', () => {
  test('no wrapping unless asked: a line is one block, as tilemo without --wrap', async () => {
    const page = await openPage();
    assert.equal(await page.$eval('#width', (field) => field.value), '0');
    await setValues(page, { fg: '#', bg: '.', text: 'HAPPY BIRTHDAY' });
    assert.equal(await read(page, 'art'), tilemo('HAPPY BIRTHDAY', { font: 'jiskan16', fg: '#', bg: '.' }));
    assert.ok(!(await read(page, 'art')).includes('\n\n'));
    await page.close();
  });

  test('an empty, negative or broken block width draws nothing and says why; a whole number wraps as --wrap', async () => {
    const page = await openPage();
    const message = '1 段の文字数は 0 から 1000000000 までの整数で入力してください (0: 折り返さない)。 / ' +
      'Characters per block must be a whole number from 0 to 1000000000 (0: no wrapping).';
    await setValues(page, { fg: '#', bg: '.', text: 'ABCDE' });
    for (const width of ['', '-1', '2.5', '1e2', '1000000001']) {
      await setValues(page, { width });
      assert.equal(await read(page, 'status'), message, JSON.stringify(width));
      assert.equal(await read(page, 'art'), '', JSON.stringify(width));
    }
    for (const wrap of [2, 1000000000]) {
      await setValues(page, { width: String(wrap) });
      assert.equal(await read(page, 'status'), '');
      assert.equal(await read(page, 'art'), tilemo('ABCDE', { font: 'jiskan16', fg: '#', bg: '.', wrap }), String(wrap));
    }
    await page.close();
  });
});

describe("a phone's width", () => {
  test('390 by 844: the art fits the width at first, the zoom enlarges it, the controls use the width', async () => {
    const page = await openPage({ width: 390, height: 844 });
    await setValues(page, { text: 'HAPPY' });
    await setValues(page, { text: '日本語です' });
    const fits = () => page.$eval('#art', (art) => art.scrollWidth <= art.clientWidth);
    const size = () => page.$eval('#art', (art) => parseFloat(getComputedStyle(art).fontSize));
    assert.ok(await fits(), 'the art is wider than its box');
    assert.ok(await size() < 12);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 390));
    // The font list and the file box take the whole width of the column.
    const widths = await page.evaluate(() => ['font', 'font-file', 'text'].map((id) =>
      document.getElementById(id).getBoundingClientRect().width));
    assert.ok(widths[0] >= widths[2] * 0.9 && widths[1] >= widths[2] * 0.75, String(widths));
    // The art in view: blocks out of view are not painted (content-visibility), in a screenshot too.
    await page.$eval('#art', (art) => art.scrollIntoView({ block: 'end' }));
    await page.screenshot({ path: path.join(out, 'page-phone-fit.png') });
    // Shorter art grows back, up to the starting size.
    await setValues(page, { text: '山' });
    assert.equal(await size(), 12);
    // The user's zoom stays: the art grows past the box and scrolls, and later art keeps it.
    await setValues(page, { text: '日本語です' });
    await setValues(page, { zoom: '12' });
    assert.equal(await size(), 12);
    assert.ok(!(await fits()));
    await setValues(page, { text: '日本語ですね' });
    assert.equal(await size(), 12);
    await page.close();
  });
});

describe('gallery and count', () => {
  test('the gallery shows the text in every listed font, drawn by the page\'s worker; a click or a key chooses one', async () => {
    const page = await openPage();
    await setValues(page, { fg: '#', bg: '.', text: 'Ab字' });
    await page.click('#gallery-toggle');
    await page.waitForFunction(() => document.querySelectorAll('.gallery-item').length > 0 &&
      [...document.querySelectorAll('.gallery-item')].every((item) => item.querySelector('.gallery-art').textContent),
    { timeout: 60000 });
    const items = await page.$$eval('.gallery-item', (items) => items.map((item) => ({
      font: item.dataset.font, name: item.querySelector('.gallery-name').textContent,
      art: item.querySelector('.gallery-art').textContent, pressed: item.getAttribute('aria-pressed'),
    })));
    assert.deepEqual(items.map((item) => item.font), ['jiskan16', 'jiskan24', 'k14', 'ipag']);
    for (const item of items.filter((item) => LISTED[item.font])) {
      assert.equal(item.art, tilemo('Ab字', { font: item.font, fg: '#', bg: '.' }), item.font);
    }
    assert.deepEqual(items.map((item) => item.pressed), ['true', 'false', 'false', 'false']);
    // Drawn by the page's own worker: one copy of the core.
    assert.equal(page.workers().length, 1);
    // Each drawn as a picture of its pixels.
    assert.ok(await page.$$eval('.gallery-item', (items) => items.every((item) => item.querySelector('canvas'))));
    // Typing redraws the gallery.
    await setValues(page, { text: '川' });
    await page.waitForFunction(() => document.querySelector('.gallery-item[data-font="k14"] .gallery-art').textContent
      .split('\n').length === 15);
    assert.equal(await page.$eval('.gallery-item[data-font="k14"] .gallery-art', (art) => art.textContent),
      tilemo('川', { font: 'k14', fg: '#', bg: '.' }));
    await page.click('.gallery-item[data-font="k14"]');
    await settled(page);
    assert.equal(await page.$eval('#font', (font) => font.value), 'k14');
    assert.equal(await read(page, 'art'), tilemo('川', { font: 'k14', fg: '#', bg: '.' }));
    await page.focus('.gallery-item[data-font="jiskan24"]');
    await page.keyboard.press('Enter');
    await settled(page);
    assert.equal(await page.$eval('#font', (font) => font.value), 'jiskan24');
    assert.equal(await page.$eval('.gallery-item[data-font="jiskan24"]', (item) => item.getAttribute('aria-pressed')), 'true');
    await page.close();
  });

  test("beside Copy, the art's characters and lines", async () => {
    const page = await openPage();
    const cases = [
      // 16 rows of 16 cells; two lines of text, an empty row between their arts.
      [{ font: 'jiskan16', fg: '■', text: '山' }, '256 文字・16 行 / 256 characters, 16 lines'],
      [{ text: '山\n川' }, '512 文字・33 行 / 512 characters, 33 lines'],
      // An emoji cell, two UTF-16 units, is one character.
      [{ fg: '🟥', text: '山' }, '256 文字・16 行 / 256 characters, 16 lines'],
      [{ text: '' }, ''],
    ];
    for (const [settings, count] of cases) {
      await setValues(page, settings);
      assert.equal(await read(page, 'art-count'), count, JSON.stringify(settings));
    }
    await page.close();
  });
});

// The page as people use it: served from 127.0.0.1, worked in Debian's headless Chromium, its
// art compared byte for byte with what tilemo's default mode writes for the same font, cells
// and text.
// Environment: TILEMO_WEB_DIST (the built page), TILEMO_EXE (tilemo), TILEMO_REAL_FONTS (the
// font folder tilemo reads), TILEMO_WEB_OUT (where the screenshot goes).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { gunzipSync, gzipSync } from 'node:zlib';
import { launchChromium, serveFolder } from './harness.mjs';
import { dist, openPage as openPageAt, read, setValues, settled, tilemoBytes as tilemo } from './page_steps.mjs';

const out = process.env.TILEMO_WEB_OUT || tmpdir();
mkdirSync(out, { recursive: true });
const scratch = mkdtempSync(path.join(tmpdir(), 'tilemo-web-'));

// The small fixture font: あ (8 wide) and い (12 wide); う is missing. Its glyphs carry both
// names the engine reads by: the JIS code as STARTCHAR, and as ENCODING in a JIS X 0208 font.
function glyph(jisCode, width, rows) {
  return `STARTCHAR ${jisCode}\nENCODING ${parseInt(jisCode, 16)}\nSWIDTH 1000 0\nDWIDTH ${width} 0\n` +
    `BBX ${width} ${rows.length} 0 0\nBITMAP\n${rows.join('\n')}\nENDCHAR\n`;
}
const MINI = 'STARTFONT 2.1\nFONT -test-mini-medium-r-normal--2-20-75-75-c-80-jisx0208.1983-0\n' +
  'SIZE 2 75 75\nFONTBOUNDINGBOX 12 2 0 0\nSTARTPROPERTIES 4\nFONT_ASCENT 2\nFONT_DESCENT 0\n' +
  'CHARSET_REGISTRY "JISX0208.1983"\nCHARSET_ENCODING "0"\nENDPROPERTIES\nCHARS 2\n' +
  glyph('2422', 8, ['81', '7e']) + glyph('2424', 12, ['fff0', '8010']) + 'ENDFONT\n';
const miniPath = path.join(scratch, 'mini.bdf');
writeFileSync(miniPath, MINI);
const cutBdfPath = path.join(scratch, 'cut.bdf');
writeFileSync(cutBdfPath, MINI.slice(0, MINI.indexOf('STARTCHAR 2424') + 40));
const badPath = path.join(scratch, 'broken.bdf');
writeFileSync(badPath, Buffer.from([0x1f, 0x8b, 0x08, 0x00, 0xde, 0xad, 0xbe, 0xef]));
const notesPath = path.join(scratch, 'notes.txt');
writeFileSync(notesPath, 'Things to do: buy a font\n');
const notesTtfPath = path.join(scratch, 'notes.ttf');
writeFileSync(notesTtfPath, 'Things to do: buy a font\n');
// The art of the mini font's あ and い, drawn alone.
const MINI_A = '#......#\n.######.\n';
const MINI_I = '############\n#..........#\n';

// The user's own fonts in each format the page reads, made here from the mini font and from the
// system's fonts (font files are never part of the sources).
const systemFonts = '/usr/share/fonts/X11/misc';
const ownFonts = path.join(scratch, 'own');
mkdirSync(ownFonts);
function ownFont(name, bytes) {
  const file = path.join(ownFonts, name);
  writeFileSync(file, bytes);
  return file;
}
const miniGzPath = ownFont('mini.bdf.gz', gzipSync(MINI));
const k14PcfPath = ownFont('k14.pcf', gunzipSync(readFileSync(path.join(systemFonts, 'k14.pcf.gz'))));
const k14PcfGzPath = ownFont('k14.pcf.gz', readFileSync(path.join(systemFonts, 'k14.pcf.gz')));
const halfWidthPath = ownFont('12x24rk.pcf.gz', readFileSync(path.join(systemFonts, '12x24rk.pcf.gz')));
const unicodePath = ownFont('unifont.pcf.gz', readFileSync(path.join(systemFonts, 'unifont.pcf.gz')));
const koi8Path = ownFont('10x20-KOI8-R.pcf.gz', readFileSync(path.join(systemFonts, '10x20-KOI8-R.pcf.gz')));

// Debian's IPAGothic, which the page lists as ipag, and its proportional sibling.
const ipagPath = '/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf';
const ipagpPath = '/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf';

// A TrueType collection of the fonts, face 0 first: each font's tables copied whole after the
// collection's header, their offsets moved by where the font lands (a collection's table
// offsets count from the start of the file).
function collection(fonts) {
  const header = Buffer.alloc(12 + 4 * fonts.length);
  header.write('ttcf', 0, 'latin1');
  header.writeUInt32BE(0x00010000, 4);
  header.writeUInt32BE(fonts.length, 8);
  const faces = [];
  let offset = header.length;
  fonts.forEach((font, index) => {
    const face = Buffer.concat([font, Buffer.alloc((4 - font.length % 4) % 4)]);
    for (let table = 0; table < face.readUInt16BE(4); ++table) {
      const at = 12 + 16 * table + 8;
      face.writeUInt32BE(face.readUInt32BE(at) + offset, at);
    }
    header.writeUInt32BE(offset, 12 + 4 * index);
    faces.push(face);
    offset += face.length;
  });
  return Buffer.concat([header, ...faces]);
}

let server;
let browser;
let origin;

before(async () => {
  server = await serveFolder(dist);
  origin = server.origin;
  browser = await launchChromium(path.join(scratch, 'profile'));
  await browser.defaultBrowserContext().overridePermissions(origin,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

const openPage = (options) => openPageAt(browser, `${origin}/`, options);

// Equal art, or the first row where it differs (a whole art is too long to print).
function assertSameArt(actual, expected, what) {
  if (actual === expected) return;
  const a = actual.split('\n');
  const e = expected.split('\n');
  const row = a.findIndex((line, i) => line !== e[i]);
  assert.fail(`${what}: ${a.length} rows against ${e.length}; row ${row + 1} differs:\n` +
    `  page:   ${String(a[row]).slice(0, 120)}\n  tilemo: ${String(e[row]).slice(0, 120)}`);
}


async function loadOwnFont(page, file) {
  const input = await page.$('#font-file');
  await input.uploadFile(file);
  const name = path.basename(file);
  await page.waitForFunction((name) => document.querySelector('#font').value === name, {}, name);
  await settled(page);
}

describe('the art', () => {
  test('equals tilemo for the same font, cells, text and width', async () => {
    const page = await openPage();
    const cases = [
      { font: 'jiskan16', fg: '■', bg: '□', text: '日本語' },
      { font: 'k14', fg: '##', bg: '  ', text: '漢字かな' },
      { font: 'jiskan24', fg: '◆', bg: '.', text: 'あいうえお\nかきく', width: 2 },
      { font: 'jiskan16', fg: '＊', bg: '・', text: 'カタカナ\r\n', width: 3 },
      { font: 'k14', fg: '#', bg: '.', text: '一\n\n\n二三\n', width: 1 },
    ];
    for (const c of cases) {
      await setValues(page, { font: c.font, fg: c.fg, bg: c.bg, width: String(c.width || 0), text: c.text });
      const art = await read(page, 'art');
      assertSameArt(art, tilemo(c.text, { ...c, wrap: c.width }).toString('utf8'), JSON.stringify(c));
      assert.equal(await read(page, 'status'), '');
    }
    await page.close();
  });

  test('follows typing in the text box and the cell fields', async () => {
    const page = await openPage();
    await setValues(page, { font: 'jiskan16', text: '' });
    await page.focus('#text');
    await page.keyboard.type('山');
    await settled(page);
    assert.equal(await read(page, 'art'), tilemo('山', { font: 'jiskan16' }).toString());
    await page.click('#fg', { clickCount: 3 });
    await page.keyboard.type('X');
    await settled(page);
    assert.equal(await read(page, 'art'), tilemo('山', { font: 'jiskan16', fg: 'X' }).toString());
    await page.close();
  });

  test('takes any Unicode cell, emoji included', async () => {
    const page = await openPage();
    await setValues(page, { font: 'k14', text: '木', fg: '🟥', bg: '⬜' });
    const art = await read(page, 'art');
    const expected = tilemo('木', { font: 'k14', fg: '#', bg: '.' }).toString()
      .replaceAll('#', '🟥').replaceAll('.', '⬜');
    assert.equal(art, expected);
    await page.close();
  });

  test('characters the font lacks, the first one too, are left out and named; the rest is drawn', async () => {
    const page = await openPage();
    await setValues(page, { font: 'jiskan16', fg: '■', bg: '□', width: '0', text: 'é日😀本' });
    assert.equal(await read(page, 'art'), tilemo('日本', { font: 'jiskan16' }).toString());
    assert.equal(await read(page, 'status'), '');
    assert.equal(await read(page, 'missing'), 'フォントにない文字 (絵から除きました) / Not in the font, left out:\n' +
      'é U+00E9 (1 行 1 文字目 / line 1, character 1)\n😀 U+1F600 (1 行 3 文字目 / line 1, character 3)');
    await page.close();
  });

  test('messages in Japanese and English for what cannot be drawn', async () => {
    const page = await openPage();
    const none = '文字がフォントファイルにありません。 / None of the characters is in the font.';
    const cases = [
      { values: { font: 'jiskan16', text: '' }, status: '変換する文字列が入力されていません。 / No text to draw has been entered.' },
      { values: { text: '\n\n' }, status: '変換する文字列が入力されていません。 / No text to draw has been entered.' },
      { values: { text: 'éüö' }, status: none, missing: /^.+\né U\+00E9 \(1 行 1 文字目.*\nü .*\nö U\+00F6 \(1 行 3 文字目 \/ line 1, character 3\)$/ },
      { values: { text: '日本', fg: '' }, status: '文字が入力されていません。 / No ink cell has been entered.' },
      { values: { text: '日本', fg: '■', bg: '' }, status: '背景が入力されていません。 / No blank cell has been entered.' },
      { values: { text: 'あ\néüö', bg: '□' }, status: `2 行目 / line 2: ${none}`, missing: /\né U\+00E9 \(2 行 1 文字目 \/ line 2, character 1\)\n/ },
    ];
    for (const c of cases) {
      await setValues(page, c.values);
      assert.equal(await read(page, 'status'), c.status, JSON.stringify(c.values));
      if (c.missing) assert.match(await read(page, 'missing'), c.missing, JSON.stringify(c.values));
    }
    // The line that can be drawn still is.
    assert.equal(await read(page, 'art'), tilemo('あ', { font: 'jiskan16' }).toString());
    await page.close();
  });
});

describe('fonts', () => {
  test("the user's own font through the picker, and the characters it lacks named", async () => {
    const page = await openPage();
    await loadOwnFont(page, miniPath);
    await setValues(page, { text: 'あうい', fg: '#', bg: '.', width: '0' });
    assert.equal(await read(page, 'art'), tilemo('あうい', { font: miniPath, fg: '#', bg: '.' }).toString());
    assert.equal(await read(page, 'art'), '#......#############\n.######.#..........#\n');
    assert.equal(await read(page, 'missing'),
      'フォントにない文字 (絵から除きました) / Not in the font, left out:\nう U+3046 (1 行 2 文字目 / line 1, character 2)');
    // Nothing drawable in a line: the message, the line's characters named.
    await setValues(page, { text: 'うう' });
    assert.equal(await read(page, 'art'), '');
    assert.equal(await read(page, 'status'),
      '文字がフォントファイルにありません。 / None of the characters is in the font.');
    assert.match(await read(page, 'missing'), /\nう U\+3046 ×2 \(最初は 1 行 1 文字目 \/ first at line 1, character 1\)$/);
    await page.close();
  });

  test('blocks of the width: each laid out alone, one with nothing drawable skipped, lines apart', async () => {
    const page = await openPage();
    await loadOwnFont(page, miniPath);
    const cases = [
      { text: 'あうい', width: 1, art: `${MINI_A}\n${MINI_I}` },
      { text: 'ううあい', width: 2, art: '#......#############\n.######.#..........#\n' },
      { text: 'いあい', width: 2, art: '#############......#\n#..........#.######.\n\n' + MINI_I },
      { text: 'あ\n\nうう\nい', width: 0, art: `${MINI_A}\n${MINI_I}` },
    ];
    for (const c of cases) {
      await setValues(page, { text: c.text, fg: '#', bg: '.', width: String(c.width) });
      const art = await read(page, 'art');
      assert.equal(art, c.art, JSON.stringify(c));
      assert.equal(art, tilemo(c.text, { font: miniPath, fg: '#', bg: '.', wrap: c.width }).toString(), JSON.stringify(c));
    }
    await page.close();
  });

  test('own fonts in every format: BDF, PCF, either gzip-compressed; half-width and any Unicode text', async () => {
    const page = await openPage();
    const cases = [
      [miniGzPath, 'いあ'],
      [k14PcfPath, '漢字かな'],
      [k14PcfGzPath, '字\n木'],
      [halfWidthPath, 'Ab1ｱ'],
      [unicodePath, 'Ωé日ｱ€'],
    ];
    for (const [file, text] of cases) {
      await loadOwnFont(page, file);
      await setValues(page, { text, fg: '#', bg: '.', width: '0' });
      const what = `${path.basename(file)}, ${text}`;
      const art = await read(page, 'art');
      assert.ok(art.includes('#'), what);
      assertSameArt(art, tilemo(text, { font: file, fg: '#', bg: '.' }).toString(), what);
      assert.equal(await read(page, 'status'), '', what);
      assert.equal(await read(page, 'missing'), '', what);
    }
    await page.close();
  });

  test('a font dropped on the page is used like a picked one', async () => {
    const page = await openPage();
    await page.evaluate((bytes) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], 'dropped.bdf'));
      const target = document.querySelector('#art');
      for (const type of ['dragenter', 'dragover', 'drop']) {
        target.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
      }
    }, MINI);
    await page.waitForFunction(() => document.querySelector('#font').value === 'dropped.bdf');
    await settled(page);
    await setValues(page, { text: 'いあ', fg: '#', bg: '.' });
    assert.equal(await read(page, 'art'), tilemo('いあ', { font: miniPath, fg: '#', bg: '.' }).toString());
    await page.close();
  });

  test("a font of the user's named like a listed one, or like its file, is kept apart from it", async () => {
    const page = await openPage();
    mkdirSync(path.join(scratch, 'mine'), { recursive: true });
    for (const [name, kept] of [['k14', 'own-k14'], ['k14.pcf.gz', 'k14.pcf.gz']]) {
      const sameName = path.join(scratch, 'mine', name);
      writeFileSync(sameName, MINI);
      await (await page.$('#font-file')).uploadFile(sameName);
      await page.waitForFunction((kept) => document.querySelector('#font').value === kept, {}, kept);
    }
    await setValues(page, { text: 'あい', fg: '#', bg: '.' });
    assert.equal(await read(page, 'art'), tilemo('あい', { font: miniPath, fg: '#', bg: '.' }).toString());
    await setValues(page, { font: 'k14' });
    assert.equal(await read(page, 'art'), tilemo('あい', { font: 'k14', fg: '#', bg: '.' }).toString());
    await page.close();
  });

  test('a file the page cannot draw from is named with what is wrong, and the page goes on', async () => {
    const page = await openPage();
    // No font at all: refused, and neither listed nor chosen.
    for (const [file, message] of [
      [badPath, /^フォントとして読めません。 \/ Not a font: broken\.bdf: .+\.$/],
      [notesPath, /^フォントとして読めません。 \/ Not a font: notes\.txt: .+\.$/],
      // Named .ttf, no font: the refusal names every kind the page reads.
      [notesTtfPath, /^フォントとして読めません。 \/ Not a font: notes\.ttf: not a BDF, PCF \(gzip-compressed or not\), TrueType or OpenType font\.$/],
      // A BDF cut short, as a stopped download leaves it: refused when chosen, not when drawn.
      [cutBdfPath, /^フォントとして読めません。 \/ Not a font: cut\.bdf: the BDF font is cut off by the end of the file: no ENDFONT line\.$/],
    ]) {
      await page.evaluate(() => { document.querySelector('#status').textContent = ''; });
      await (await page.$('#font-file')).uploadFile(file);
      await page.waitForFunction(() => document.querySelector('#status').textContent !== '');
      assert.match(await read(page, 'status'), message);
      assert.deepEqual(await page.$$eval('#font option', (options) => options.filter((o) => o.dataset.own).length), 0);
      // The picker names no file the list lacks.
      assert.equal(await page.$eval('#font-file', (input) => input.files.length), 0, file);
    }
    // A font of a character set the page does not draw: kept, and named when it is drawn from.
    await loadOwnFont(page, koi8Path);
    await setValues(page, { text: '日本' });
    assert.equal(await read(page, 'art'), '');
    assert.match(await read(page, 'status'),
      /^このフォントは使えません。 \/ The font cannot be used: 10x20-KOI8-R\.pcf\.gz: the character set KOI8-R is none of .+\.$/);
    await setValues(page, { font: 'jiskan16' });
    assert.equal(await read(page, 'art'), tilemo('日本', { font: 'jiskan16' }).toString());
    assert.equal(await read(page, 'status'), '');
    await page.close();
  });
});

describe('outline fonts', () => {
  const sizeMessage = '大きさは 1 から 1000 までの整数で入力してください。 / The size must be a whole number of pixels from 1 to 1000.';
  const shadesMessage = '濃淡のセルを 2 文字以上入力してください (背景が先、文字が後)。 / Shades need at least two cells, blank first and ink last.';

  test('IPAGothic, fetched only when chosen, draws as tilemo does at a size, in two cells and in shades', async () => {
    const fetched = () => server.requested.filter((file) => file === '/fonts/ipag.ttf').length;
    const before = fetched();
    const page = await openPage();
    assert.equal(fetched(), before, 'IPAGothic fetched before it was chosen');
    const cases = [
      { size: 24, fg: '#', bg: '.', text: '日本語 Abc' },
      { size: 12, fg: '■', bg: '□', text: 'ｱ€\nかな', width: 1 },
      { size: 20, shades: ' ░▒▓█', text: '漢字 ag' },
      { size: 33, shades: '.:-=+*#%@', text: 'あ\nQ', width: 2 },
    ];
    for (const c of cases) {
      await setValues(page, { font: 'ipag', size: String(c.size), shaded: Boolean(c.shades),
        ...(c.shades ? { shades: c.shades } : { fg: c.fg, bg: c.bg }), width: String(c.width || 0), text: c.text });
      assert.equal(await read(page, 'status'), '', JSON.stringify(c));
      assertSameArt(await read(page, 'art'), tilemo(c.text, { font: ipagPath, ...c, wrap: c.width }).toString(), JSON.stringify(c));
    }
    assert.ok(fetched() > before);
    // Its licence, linked from the page.
    const licence = await page.$eval('a[href="fonts/ipag-licence.html"]', (link) => link.href);
    const licencePage = await browser.newPage();
    await licencePage.goto(licence);
    assert.match(await licencePage.$eval('pre', (pre) => pre.textContent), /IPAフォントライセンスv1\.0/);
    await licencePage.close();
    await page.close();
  });

  test('the outline engine is left out of the first visit, and comes, said to be loading, when IPAGothic is chosen', async () => {
    // A server of its own: nothing of the page in the browser's cache, as on a first visit.
    const own = await serveFolder(dist);
    const asked = (file) => own.requested.filter((requested) => requested === file).length;
    const page = await openPageAt(browser, `${own.origin}/`);
    assert.equal(await read(page, 'art'), tilemo('日本語', { font: 'jiskan16' }).toString());
    assert.ok(asked('/tilemo_core.wasm') > 0, 'the core for bitmap fonts');
    assert.equal(asked('/tilemo_core_outline.wasm') + asked('/tilemo_core_outline.js'), 0, 'the outline engine came with the first art');

    let release;
    own.holdBack.set('/tilemo_core_outline.wasm', new Promise((resolve) => { release = resolve; }));
    await page.evaluate(() => {
      const font = document.querySelector('#font');
      font.value = 'ipag';
      font.dispatchEvent(new Event('change', { bubbles: true }));
    });
    await page.waitForFunction(() => document.querySelector('#font-loading').textContent.includes('エンジン'));
    assert.equal(await read(page, 'font-loading'),
      'IPAGothic (IPAゴシック): アウトラインフォントのエンジンを読み込み中… / Loading the outline font engine…');
    release();
    await settled(page);
    assert.equal(await read(page, 'font-loading'), '');
    assert.equal(await read(page, 'status'), '');
    assertSameArt(await read(page, 'art'), tilemo('日本語', { font: ipagPath }).toString(), 'IPAGothic');
    // The bitmap fonts held before are drawn by the engine that came, as they were.
    for (const values of [{ font: 'jiskan16' }, { font: 'k14', text: 'ｶﾅ漢字' }, { font: 'ipag', size: '20', text: '縦書き。', vertical: true }]) {
      await setValues(page, values);
      const { font, text = '日本語', size, vertical } = values;
      assert.equal(await read(page, 'status'), '', JSON.stringify(values));
      assertSameArt(await read(page, 'art'), tilemo(text, { font: font === 'ipag' ? ipagPath : font, size, vertical }).toString(),
        JSON.stringify(values));
    }
    assert.equal(asked('/tilemo_core_outline.wasm'), 1);
    await page.close();
    own.close();
  });

  test('a size or shades tilemo refuses draws nothing and says why; the two cells return with shades off', async () => {
    const page = await openPage();
    await setValues(page, { font: 'ipag', fg: '#', bg: '.', width: '0', text: '山' });
    const cases = [
      [{ size: '0' }, sizeMessage],
      [{ size: '1001' }, sizeMessage],
      [{ size: '' }, sizeMessage],
      [{ size: '2.5' }, sizeMessage],
      [{ size: '1e2' }, sizeMessage],
      [{ size: '-3' }, sizeMessage],
      [{ size: '16', shaded: true, shades: '█' }, shadesMessage],
      [{ shades: '' }, shadesMessage],
      // A mark belongs to the character before it: one cell.
      [{ shades: 'a\u0301' }, shadesMessage],
    ];
    for (const [values, message] of cases) {
      await setValues(page, values);
      assert.equal(await read(page, 'status'), message, JSON.stringify(values));
      assert.equal(await read(page, 'art'), '', JSON.stringify(values));
    }
    // The ends of the range, and a mark kept with its cell.
    for (const [values, expected] of [
      [{ shades: '.a\u0301', size: '1000', text: '一' }, { shades: '.a\u0301', size: 1000 }],
      [{ shaded: false, size: '1', text: '山' }, { fg: '#', bg: '.', size: 1 }],
    ]) {
      await setValues(page, values);
      assert.equal(await read(page, 'status'), '', JSON.stringify(values));
      assertSameArt(await read(page, 'art'), tilemo(values.text, { font: ipagPath, ...expected }).toString(),
        JSON.stringify(values));
    }
    // Only the cells in use take input.
    assert.deepEqual(await page.evaluate(() => ['fg', 'bg', 'shades'].map((id) => document.getElementById(id).disabled)),
      [false, false, true]);
    await setValues(page, { shaded: true });
    assert.deepEqual(await page.evaluate(() => ['fg', 'bg', 'shades'].map((id) => document.getElementById(id).disabled)),
      [true, true, false]);
    await page.close();
  });

  test("the user's own outline fonts: a collection draws its first face; a broken one is named", async () => {
    const page = await openPage();
    const pairPath = ownFont('pair.ttc', collection([readFileSync(ipagpPath), readFileSync(ipagPath)]));
    const otfPath = ownFont('mine.otf', readFileSync(ipagPath));
    const text = 'Abc 日本';
    // The fixture tells the faces apart: the proportional face is drawn narrower.
    assert.notEqual(tilemo(text, { font: ipagpPath }).toString(), tilemo(text, { font: ipagPath }).toString());
    for (const [file, expectedFont] of [[pairPath, ipagpPath], [otfPath, ipagPath]]) {
      await loadOwnFont(page, file);
      await setValues(page, { text, fg: '#', bg: '.', width: '0', size: '18', shaded: false });
      const what = path.basename(file);
      assert.equal(await read(page, 'status'), '', what);
      assertSameArt(await read(page, 'art'), tilemo(text, { font: expectedFont, fg: '#', bg: '.', size: 18 }).toString(), what);
      assertSameArt(await read(page, 'art'), tilemo(text, { font: file, fg: '#', bg: '.', size: 18 }).toString(), what);
    }
    const cutPath = ownFont('cut.ttf', readFileSync(ipagPath).subarray(0, 1000));
    await (await page.$('#font-file')).uploadFile(cutPath);
    await page.waitForFunction(() => document.querySelector('#status').textContent.includes('cut.ttf'));
    assert.match(await read(page, 'status'), /^フォントとして読めません。 \/ Not a font: cut\.ttf: cannot open the face: .+\.$/);
    assert.equal(await page.$eval('#font', (font) => font.value), 'mine.otf', 'the font in use stays');
    await page.close();
  });
});

describe('taking the art away', () => {
  test('Copy puts the art on the clipboard', async () => {
    const page = await openPage();
    await setValues(page, { font: 'k14', text: '字' });
    await page.click('#copy');
    await page.waitForFunction(() => document.querySelector('#status').textContent.includes('Copied'));
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(copied, tilemo('字', { font: 'k14' }).toString());
    await page.close();
  });

  test("Download saves UTF-8, or Shift-JIS with CR LF as tilemo --sjis writes it", async () => {
    const page = await openPage();
    for (const [encoding, sjis] of [['utf-8', false], ['shift_jis', true]]) {
      const folder = mkdtempSync(path.join(scratch, 'download-'));
      const session = await page.createCDPSession();
      await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
      await setValues(page, { font: 'jiskan16', text: '東京\n大阪', encoding });
      await page.click('#download');
      const file = path.join(folder, 'tilemo.txt');
      for (let i = 0; i < 200 && !existsSync(file); ++i) await new Promise((r) => setTimeout(r, 50));
      assert.ok(existsSync(file), `${encoding}: no download in ${readdirSync(folder)}`);
      const saved = readFileSync(file);
      const expected = tilemo('東京\n大阪', { font: 'jiskan16', sjis });
      assert.ok(saved.equals(expected), `${encoding}: ${saved.length} bytes saved, tilemo wrote ${expected.length}` +
        ` (first bytes ${saved.subarray(0, 8).toString('hex')} against ${expected.subarray(0, 8).toString('hex')})`);
    }
    await page.close();
  });
});

describe('use', () => {
  test('keyboard alone: Tab reaches every control in order, Enter on Copy copies', async () => {
    const page = await openPage();
    await page.focus('#text');
    const order = [];
    for (let i = 0; i < 24; ++i) {
      order.push(await page.evaluate(() => document.activeElement.id || document.activeElement.getAttribute('href')));
      await page.keyboard.press('Tab');
    }
    // The text and its art first, what is done with the art next, then the rest of the controls.
    assert.deepEqual(order, ['text', 'art', 'copy', 'copy-chat', 'copy-link', 'download', 'encoding', 'zoom',
      'ink', 'blank', 'font', 'widen', 'fonts/xfonts-base-licence.html', 'fonts/ipag-licence.html', 'size',
      'font-file', 'fg', 'bg', 'shaded', 'width', 'trim', 'pack', 'vertical', 'gallery-toggle']);
    await page.focus('#copy');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('#status').textContent.includes('Copied'));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), await read(page, 'art'));
    await page.close();
  });

  test('every control has a name a screen reader says, and at a phone width shaded art fits too', async () => {
    const page = await openPage({ width: 390, height: 844 });
    await setValues(page, { font: 'ipag', shaded: true, size: '48', text: '濃淡' });
    const unnamed = [];
    const controlRoles = ['textbox', 'checkbox', 'spinbutton', 'combobox', 'button', 'slider', 'link'];
    (function walk(node) {
      if (controlRoles.includes(node.role) && !node.name?.trim()) unnamed.push(node.role);
      for (const child of node.children || []) walk(child);
    })(await page.accessibility.snapshot({ interestingOnly: false }));
    assert.deepEqual(unnamed, []);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 390));
    assert.ok(await page.$eval('#art', (art) => art.scrollWidth <= art.clientWidth), 'the art fits its box');
    await page.screenshot({ path: path.join(out, 'page-phone-shades.png') });
    await page.close();
  });

  test('phone width: nothing spills sideways; zoom enlarges the art, which then scrolls in its box', async () => {
    const page = await openPage({ width: 360, height: 740 });
    await setValues(page, { font: 'jiskan24', text: '今日は良い天気' });
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360));
    const size = () => page.$eval('#art', (art) => parseFloat(getComputedStyle(art).fontSize));
    const before = await size();
    await setValues(page, { zoom: '16' });
    assert.ok(await size() > before);
    assert.ok(await page.$eval('#art', (art) => art.scrollWidth > art.clientWidth), 'the art scrolls in its box');
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360));
    await page.screenshot({ path: path.join(out, 'page-phone.png') });
    await page.close();
  });

  test('2,000 characters keep the page responsive; the longest main-thread task is printed', async () => {
    const page = await openPage();
    await page.evaluate(() => {
      window.longestTask = 0;
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.longestTask = Math.max(window.longestTask, entry.duration);
      }).observe({ type: 'longtask', buffered: false });
    });
    const text = '吾輩は猫である名前はまだ無いどこで生れたかとんと見当がつかぬ何でも薄暗いじめじめした所で'.repeat(50).slice(0, 2000);
    const started = Date.now();
    await setValues(page, { font: 'jiskan16', width: '40', text });
    const elapsed = Date.now() - started;
    // Typing goes on while the art of 2,000 characters is drawn.
    await page.focus('#text');
    await page.keyboard.down('Control');
    await page.keyboard.press('End');
    await page.keyboard.up('Control');
    await page.keyboard.type('終');
    await settled(page);
    const longest = await page.evaluate(() => window.longestTask);
    console.log(`2,000 characters, jiskan16, 40 a block: art in ${elapsed} ms; longest main-thread task ` +
      (longest ? `${longest.toFixed(0)} ms` : 'under 50 ms (none reported)'));
    assertSameArt(await read(page, 'art'), tilemo(text + '終', { font: 'jiskan16', wrap: 40 }).toString(),
      '2,000 characters');
    await page.close();
  });

  test('art too large for the page ends in a message, and the page goes on', async () => {
    const page = await openPage();
    const text = '日本語'.repeat(100);
    const cases = [
      // Past the page's limit on the art.
      ['X'.repeat(2000), /^絵が大きすぎます。 \/ The art is too large for the page \(more than 32 MiB\)/],
      // Past the engine's memory budget, long before the page's memory runs out.
      ['X'.repeat(20000), /^メモリが足りません。 \/ Out of memory\.$/],
    ];
    for (const [fg, message] of cases) {
      await setValues(page, { font: 'jiskan16', width: '0', fg, text });
      assert.match(await read(page, 'status'), message);
      assert.equal(await read(page, 'art'), '');
    }
    await setValues(page, { fg: '■', text: '山' });
    assert.equal(await read(page, 'art'), tilemo('山', { font: 'jiskan16' }).toString());
    await page.close();
  });

  test('a screenshot for a person to look at', async () => {
    const page = await openPage({ width: 1100, height: 900 });
    await setValues(page, { font: 'jiskan16', text: 'ドット絵\n文字', width: '0' });
    const file = path.join(out, 'page.png');
    await page.screenshot({ path: file, fullPage: true });
    assert.ok(readFileSync(file).length > 1000);
    console.log(`screenshot: ${file}`);
    await page.close();
  });
});

// The page while people type, and for everyone: the list of missing characters stays short
// however long the text, an input method's half-typed letters are not drawn, and axe-core finds
// nothing in the light or the dark theme.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchChromium, serveFolder } from './harness.mjs';
import { dist, openPage, pickFont, read, setValues, settled, tilemo } from './page_steps.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const scratch = mkdtempSync(path.join(tmpdir(), 'tilemo-web-access-'));
let browser;
let server;

before(async () => {
  server = await serveFolder(dist);
  browser = await launchChromium(path.join(scratch, 'profile'));
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

const open = (options) => openPage(browser, `${server.origin}/`, options);
const HEADING = 'フォントにない文字 (絵から除きました) / Not in the font, left out:\n';

// A font of one glyph, あ, so that spaces and controls are missing from it: the spaces are
// drawn blank, the controls listed.
const ONE_GLYPH = 'STARTFONT 2.1\nFONT -test-one-medium-r-normal--2-20-75-75-c-80-jisx0208.1983-0\n' +
  'SIZE 2 75 75\nFONTBOUNDINGBOX 8 2 0 0\nSTARTPROPERTIES 4\nFONT_ASCENT 2\nFONT_DESCENT 0\n' +
  'CHARSET_REGISTRY "JISX0208.1983"\nCHARSET_ENCODING "0"\nENDPROPERTIES\nCHARS 1\n' +
  'STARTCHAR 2422\nENCODING 9250\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 2 0 0\nBITMAP\n81\n7e\nENDCHAR\nENDFONT\n';

describe('the missing characters', () => {
  test('each once with its code, its count and first place; invisible ones by name, spaces never', async () => {
    const page = await open();
    const onePath = path.join(scratch, 'one.bdf');
    writeFileSync(onePath, ONE_GLYPH);
    await pickFont(page, onePath);
    await setValues(page, { text: 'あ xあ \tx\n\u00a0\u3000\u0007あ\u2003x' });
    assert.equal(await read(page, 'missing'), HEADING + [
      'x U+0078 ×3 (最初は 1 行 3 文字目 / first at line 1, character 3)',
      'タブ / tab U+0009 (1 行 6 文字目 / line 1, character 6)',
      '制御文字 U+0007 / control character U+0007 (2 行 3 文字目 / line 2, character 3)',
    ].join('\n'));
    await page.close();
  });

  test('100,000 missing letters make one entry; past 500 kinds the rest are summed up', async () => {
    const page = await open();
    await setValues(page, { font: 'jiskan16', width: '0', text: `日${'é'.repeat(100000)}本` });
    assert.equal(await read(page, 'missing'), `${HEADING}é U+00E9 ×100000 (最初は 1 行 2 文字目 / first at line 1, character 2)`);
    assert.equal(await read(page, 'art'), tilemo('日本', { font: 'jiskan16' }));
    // 600 different Hangul syllables, none of them in the font, each twice.
    const hangul = Array.from({ length: 600 }, (_, i) => String.fromCodePoint(0xAC00 + i)).join('');
    await setValues(page, { text: `日${hangul}${hangul}` });
    const lines = (await read(page, 'missing')).split('\n');
    assert.equal(lines.length, 1 + 500 + 1);
    assert.equal(lines[1], '가 U+AC00 ×2 (最初は 1 行 2 文字目 / first at line 1, character 2)');
    assert.equal(lines.at(-1), '… ほか 100 種類 / … and 100 more');
    await page.close();
  });
});

describe('typing', () => {
  test('with an input method, nothing is drawn until the composition ends', async () => {
    const page = await open();
    await setValues(page, { font: 'jiskan16', text: '山' });
    const before = await read(page, 'art');
    // What Chromium sends while romaji becomes 日: composition events around input events that
    // carry isComposing; the field holds the half-typed letters meanwhile.
    const drawnWhileComposing = await page.evaluate(() => {
      const text = document.querySelector('#text');
      const art = document.querySelector('#art');
      const busy = [];
      text.dispatchEvent(new CompositionEvent('compositionstart', { bubbles: true, data: '' }));
      for (const typed of ['山n', '山ni', '山に', '山日']) {
        text.value = typed;
        text.dispatchEvent(new InputEvent('input', { bubbles: true, isComposing: true, inputType: 'insertCompositionText', data: typed.slice(1) }));
        busy.push(art.hasAttribute('aria-busy'));
      }
      return busy;
    });
    assert.deepEqual(drawnWhileComposing, [false, false, false, false]);
    assert.equal(await read(page, 'art'), before);
    assert.equal(await read(page, 'missing'), '');
    await page.evaluate(() => document.querySelector('#text').dispatchEvent(
      new CompositionEvent('compositionend', { bubbles: true, data: '日' })));
    await settled(page);
    assert.equal(await read(page, 'art'), tilemo('山日', { font: 'jiskan16' }));
    // Plain typing still draws at every key.
    await page.focus('#text');
    await page.keyboard.type('本');
    await settled(page);
    assert.equal(await read(page, 'art'), tilemo('山日本', { font: 'jiskan16' }));
    await page.close();
  });
});

describe('accessibility', () => {
  test('the art is an image named by its text, its size and the characters left out; the zoom says its value', async () => {
    const page = await open();
    await setValues(page, { font: 'jiskan16', width: '0', text: '日本語' });
    assert.deepEqual(await page.$eval('#art', (art) => [art.getAttribute('role'), art.getAttribute('aria-label')]),
      ['img', '日本語、48×16 セル / 日本語, 48×16 cells']);
    await setValues(page, { text: '東\n京', fg: '##', bg: '.' });
    assert.equal(await page.$eval('#art', (art) => art.getAttribute('aria-label')), '東 京、16×32 セル / 東 京, 16×32 cells');
    // Characters the font lacks are not passed over in silence.
    await setValues(page, { text: '東é\n京ü' });
    assert.equal(await page.$eval('#art', (art) => art.getAttribute('aria-label')),
      '東é 京ü、16×32 セル、フォントにない 2 文字を除く / 東é 京ü, 16×32 cells, without 2 characters not in the font');
    await setValues(page, { zoom: '20' });
    assert.equal(await page.$eval('#zoom', (zoom) => zoom.getAttribute('aria-valuetext')), '20 ピクセル / 20 pixels');
    await page.close();
  });

  test('the status is set only when it changes, so typing is not announced key by key', async () => {
    const page = await open();
    await setValues(page, { font: 'jiskan16', text: 'éü' });
    assert.match(await read(page, 'status'), /None of the characters/);
    assert.equal(await page.$eval('#missing', (missing) => missing.getAttribute('aria-live') ?? missing.getAttribute('role')), null);
    await page.evaluate(() => {
      window.statusChanges = 0;
      new MutationObserver((records) => { window.statusChanges += records.length; })
        .observe(document.querySelector('#status'), { childList: true, characterData: true, subtree: true });
    });
    await page.focus('#text');
    await page.keyboard.press('End');
    for (const key of 'öçñ') {
      await page.keyboard.type(key);
      await settled(page);
    }
    assert.equal(await page.evaluate(() => window.statusChanges), 0);
    await page.close();
  });

  test('axe-core finds nothing in the light and the dark theme, with art, an error and a missing list', async () => {
    const page = await open();
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      for (const text of ['日本語', 'éüö', '日本é']) {
        await setValues(page, { font: 'jiskan16', text });
        await page.addScriptTag({ path: axePath });
        const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
          .map((v) => `${v.id}: ${v.nodes.map((node) => `${node.target} ${node.any.map((a) => a.message).join('; ')}`).join(' | ')}`));
        assert.deepEqual(violations, [], `${scheme}, ${text}`);
      }
    }
    await page.close();
  });
});

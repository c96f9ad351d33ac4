// The steps the page's tests take: open the built page in Chromium, set controls as typing
// does, wait for the worker's art, and ask tilemo for the art to compare with.
// Environment: TILEMO_WEB_DIST (the built page), TILEMO_EXE (tilemo), TILEMO_REAL_FONTS (the
// font folder tilemo reads).
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';

export const dist = process.env.TILEMO_WEB_DIST;
if (!existsSync(path.join(dist, 'tilemo_core.wasm'))) {
  throw new Error(`${dist} holds no built page: run scripts/build-web.sh`);
}

/// What tilemo writes for the text on standard input, by the glyphs' encodings, in UTF-8.
// The listed fonts and the files each draws from, first to last, as tilemo -f A -f B draws.
const LISTED = {
  jiskan16: ['jiskan16.bdf', '8x16rk'],
  jiskan24: ['jiskan24.bdf', '12x24rk'],
  k14: ['k14.bdf', '7x14-JISX0201.1976-0'],
};

export function tilemo(text, { font, fg = '■', bg = '□' }) {
  const fonts = (LISTED[font] || [font]).flatMap((file) => ['-f', file]);
  try {
    return execFileSync(process.env.TILEMO_EXE, [...fonts, '--fg', fg, '--bg', bg],
      { cwd: process.env.TILEMO_REAL_FONTS, input: text, stdio: ['pipe', 'pipe', 'ignore'] }).toString();
  } catch (error) {
    return error.stdout.toString();  // exit status 1: some line had a message; the others were drawn
  }
}

/// A new tab on the page at `url`, once its first art is there.
export async function openPage(browser, url, { width = 1000, height = 800 } = {}) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.setViewport({ width, height });
  // The page remembers its last settings; each test starts from the defaults.
  await page.evaluateOnNewDocument(() => localStorage.clear());
  await page.goto(url);
  await page.waitForFunction(() => document.querySelector('#art').textContent.length > 0, { timeout: 60000 });
  return page;
}

/// Waits until the worker has drawn the controls' latest values.
export async function settled(page) {
  await page.waitForFunction(() => !document.querySelector('#art').hasAttribute('aria-busy'), { timeout: 60000 });
}

/// Sets controls the way typing does, the value then an input (or change) event, and waits for
/// the art.
export async function setValues(page, values) {
  await page.evaluate((values) => {
    for (const [id, value] of Object.entries(values)) {
      const control = document.getElementById(id);
      control.value = value;
      control.dispatchEvent(new Event(control.tagName === 'SELECT' ? 'change' : 'input', { bubbles: true }));
    }
  }, values);
  await settled(page);
}

export const read = (page, id) => page.$eval(`#${id}`, (element) => element.textContent);

/// Picks the file in the font box; resolves once the page has taken it or said why not, with
/// the names of the user's fonts in the font list.
export async function pickFont(page, file) {
  await page.evaluate(() => { document.querySelector('#status').textContent = ''; });
  const input = await page.$('#font-file');
  await input.uploadFile(file);
  const name = path.basename(file);
  await page.waitForFunction((name) => document.querySelector('#font').value === name ||
    document.querySelector('#status').textContent !== '', { timeout: 60000 }, name);
  await settled(page);
  return page.$$eval('#font option', (options) => options.filter((o) => o.dataset.own).map((o) => o.value));
}

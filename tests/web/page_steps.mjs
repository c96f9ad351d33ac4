// The steps the page's tests take: open the built page in Chromium, set controls as typing
// or clicking does, wait for the worker's art, and ask tilemo for the art to compare with.
// Environment: TILEMO_WEB_DIST (the built page), TILEMO_EXE (tilemo), TILEMO_REAL_FONTS (the
// font folder tilemo reads).
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';

export const dist = process.env.TILEMO_WEB_DIST;
if (!existsSync(path.join(dist, 'tilemo_core.wasm'))) {
  throw new Error(`${dist} holds no built page: run scripts/build-web.sh`);
}

/// The listed fonts as tilemo reads them: set-up's BDF copies of the JIS X 0208 fonts the page
// serves as Debian's PCF, each with the JIS X 0201 font of its size after it, as tilemo -f A -f B.
export const LISTED = {
  jiskan16: ['jiskan16.bdf', '8x16rk'],
  jiskan24: ['jiskan24.bdf', '12x24rk'],
  k14: ['k14.bdf', '7x14-JISX0201.1976-0'],
};

/// The bytes tilemo writes for the text on standard input, from a listed font's files or any
/// other font by name or path: its default mode, by the glyphs' encodings, in UTF-8; with sjis,
/// the Windows program's bytes (from the first file only, which is all --sjis takes, and with
/// the default cells, since its cells would have to be code page 932 bytes). With a format
/// (html, svg, png), the document tilemo --format writes in the colours ink and blank; a
/// picture is drawn without the cells and packing, which tilemo does not take with it.
export function tilemoBytes(text, { font, fg = '■', bg = '□', wrap = 0, sjis = false, size, shades,
  widen = false, trim = false, pack = 'none', vertical = false, format, ink, blank }) {
  const files = LISTED[font] || [font];
  const args = (sjis ? files.slice(0, 1) : files).flatMap((file) => ['-f', file]);
  if (format) args.push('--format', format);
  if (ink) args.push('--ink-color', ink);
  if (blank) args.push('--blank-color', blank);
  const picture = format === 'svg' || format === 'png';
  if (sjis) {
    args.push('--sjis');
  } else if (picture) {
    if (shades) args.push('--shades', shades);
  } else if (pack !== 'none') {
    args.push('--pack', pack);
  } else {
    args.push(...(shades ? ['--shades', shades] : ['--fg', fg, '--bg', bg]));
  }
  if (size) args.push('--size', String(size));
  if (Number(wrap)) args.push('--wrap', String(wrap));
  if (widen) args.push('-w');
  if (trim) args.push('--trim');
  if (vertical) args.push('--vertical');
  const input = sjis ? execFileSync('iconv', ['-t', 'CP932'], { input: text }) : text;
  try {
    return execFileSync(process.env.TILEMO_EXE, args,
      { cwd: process.env.TILEMO_REAL_FONTS, input, stdio: ['pipe', 'pipe', 'ignore'], maxBuffer: 1 << 30 });
  } catch (error) {
    return error.stdout;  // exit status 1: some line had a message; the others were drawn
  }
}

/// tilemo's art for the text as a string (see tilemoBytes).
export const tilemo = (text, options) => tilemoBytes(text, options).toString();

/// A new tab on the page at `url`, once its first art (or the reason there is none) is there
/// and drawn; a first visit unless `remembered`, when the settings an earlier page kept in the
/// browser's storage stay.
export async function openPage(browser, url, { width = 1000, height = 800, remembered = false } = {}) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.setViewport({ width, height });
  if (!remembered) await page.evaluateOnNewDocument(() => localStorage.clear());
  await page.goto(url);
  await page.waitForFunction(() => document.querySelector('#art').textContent.length > 0 ||
    document.querySelector('#status').textContent.length > 0, { timeout: 60000 });
  await settled(page);
  return page;
}

/// Waits until the worker has drawn the controls' latest values.
export async function settled(page) {
  await page.waitForFunction(() => !document.querySelector('#art').hasAttribute('aria-busy'), { timeout: 60000 });
}

/// Sets controls the way typing or clicking does, the value then an input (or change) event,
/// a number field then left, and waits for the art.
export async function setValues(page, values) {
  await page.evaluate((values) => {
    for (const [id, value] of Object.entries(values)) {
      const control = document.getElementById(id);
      if (control.type === 'checkbox') {
        control.checked = value;
        control.dispatchEvent(new Event('change', { bubbles: true }));
      } else {
        control.value = value;
        control.dispatchEvent(new Event(control.tagName === 'SELECT' ? 'change' : 'input', { bubbles: true }));
        // A number typed, then the field left: an empty one is taken only then.
        if (control.type === 'number') control.dispatchEvent(new Event('change', { bubbles: true }));
      }
    }
  }, values);
  await settled(page);
}

export const read = (page, id) => page.$eval(`#${id}`, (element) => element.textContent);

/// The controls' values by id: a checkbox's checked state, any other control's value.
export const values = (page, ids) => page.evaluate((ids) => Object.fromEntries(ids.map((id) => {
  const control = document.getElementById(id);
  return [id, control.type === 'checkbox' ? control.checked : control.value];
})), ids);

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

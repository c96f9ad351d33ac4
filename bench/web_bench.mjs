// The page's figures: time to first art on a first visit (nothing cached), on the local link and
// on a throttled one, and the art of 2,000 characters with the main thread's longest task
// meanwhile.
// Prints markdown table rows for scripts/bench.sh.
// Usage: node bench/web_bench.mjs DIST [LOADS [BDF]]: with BDF (set-up's jiskan16.bdf), the
// throttled first visit is also timed with the page fetching that BDF alone, as it once did.
// With TILEMO_WEB_BEFORE naming another built page (an earlier commit's web/dist), its
// throttled first visit, served as static hosts serve it and on a phone, is timed in the same
// run, load by load with this one's.
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, symlinkSync,
  writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchChromium, serveFolder } from '../tests/web/harness.mjs';

const [dist, loadsArgument, bdf] = process.argv.slice(2);
const loads = Number(loadsArgument || 7);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serveFolder(dist);
// The page as scripts/serve-web.sh and static hosts serve it: brotli, cache headers.
const served = await serveFolder(dist, { precompressed: true });

async function withBrowser(use) {
  const profile = mkdtempSync(path.join(tmpdir(), 'tilemo-web-bench-'));
  const browser = await launchChromium(profile);
  try {
    return await use(browser);
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

// Navigation start to the first art on screen, each load in a fresh browser context: an empty
// cache, as on a first visit, in a browser that is already running.
const firstArt = await withBrowser(async (browser) => {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(`${served.origin}/`);
    await page.waitForFunction(() => performance.getEntriesByName('tilemo-first-art').length > 0,
      { timeout: 60000 });
    times.push(await page.evaluate(() => performance.getEntriesByName('tilemo-first-art')[0].startTime));
    await context.close();
  }
  return times;
});

// A link like Chromium DevTools' "Fast 4G": 9 Mbit/s down and 1.5 Mbit/s up at 90 %, 165 ms of
// latency; applied to every request of the page, the worker's fetches of the core and fonts too.
const kFast4g = { offline: false, latency: 165, downloadThroughput: 9e6 * 0.9 / 8, uploadThroughput: 1.5e6 * 0.9 / 8 };

// The built page as it was served before the fonts went compressed: jiskan16 from set-up's BDF
// alone, with no JIS X 0201 font beside it. A folder of links to the built page but for the
// page itself and that font.
function bdfPage(bdfFile) {
  const folder = mkdtempSync(path.join(tmpdir(), 'tilemo-web-bdf-'));
  for (const entry of readdirSync(dist)) {
    if (entry !== 'index.html' && entry !== 'fonts') symlinkSync(path.resolve(dist, entry), path.join(folder, entry));
  }
  mkdirSync(path.join(folder, 'fonts'));
  for (const entry of readdirSync(path.join(dist, 'fonts'))) {
    symlinkSync(path.resolve(dist, 'fonts', entry), path.join(folder, 'fonts', entry));
  }
  copyFileSync(bdfFile, path.join(folder, 'fonts', 'jiskan16.bdf'));
  const page = readFileSync(path.join(dist, 'index.html'), 'utf8');
  const changed = page.replace('data-files="fonts/jiskan16.pcf.gz fonts/8x16rk.pcf.gz"', 'data-files="fonts/jiskan16.bdf"');
  if (changed === page) throw new Error('web_bench: the built page lists jiskan16 otherwise than expected');
  writeFileSync(path.join(folder, 'index.html'), changed);
  return folder;
}

// The throttled first visits, the pages served in turn, load by load, so that both meet the
// same machine.
// A phone: the same link and a processor four times slower.
const kPhoneSlowdown = 4;
const throttled = await withBrowser(async (browser) => {
  const pages = [
    { what: 'served as static hosts serve it: brotli, cache headers', server: served },
    { what: 'the same, on a phone (4× slower processor)', server: served, slowdown: kPhoneSlowdown },
    { what: 'served uncompressed', server },
  ];
  if (process.env.TILEMO_WEB_BEFORE) {
    // Served as this one is, so that the two differ only in what they load.
    const before = await serveFolder(process.env.TILEMO_WEB_BEFORE, { precompressed: true });
    pages.push({ what: 'the page before, served as static hosts serve it', server: before, own: true });
    pages.push({ what: 'the page before, on a phone', server: before, slowdown: kPhoneSlowdown });
  }
  let bdfFolder = null;
  if (bdf) {
    bdfFolder = bdfPage(bdf);
    pages.push({ what: 'jiskan16.bdf alone, as before', server: await serveFolder(bdfFolder), own: true });
  }
  for (const entry of pages) entry.times = [];
  for (let i = 0; i < loads; ++i) {
    for (const entry of pages) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      const session = await page.createCDPSession();
      await session.send('Network.enable');
      await session.send('Network.emulateNetworkConditions', kFast4g);
      if (entry.slowdown) await session.send('Emulation.setCPUThrottlingRate', { rate: entry.slowdown });
      await page.goto(`${entry.server.origin}/`, { timeout: 120000 });
      await page.waitForFunction(() => performance.getEntriesByName('tilemo-first-art').length > 0,
        { timeout: 120000 });
      entry.times.push(await page.evaluate(() => performance.getEntriesByName('tilemo-first-art')[0].startTime));
      await context.close();
    }
  }
  for (const entry of pages) if (entry.own) entry.server.close();
  if (bdfFolder) rmSync(bdfFolder, { recursive: true, force: true });
  return pages;
});

// 2,000 characters put into the text box at once, with and without blocks of 40 characters.
// The longest main-thread task counts the page's own work and the browser's layout of the art.
const text = '吾輩は猫である名前はまだ無いどこで生れたかとんと見当がつかぬ'.repeat(80).slice(0, 2000);
const long = [];
for (const width of [40, 0]) {
  long.push(await withBrowser(async (browser) => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 800 });
    await page.goto(`${server.origin}/`);
    await page.waitForFunction(() => document.querySelector('#art').textContent.length > 0);
    return page.evaluate((text, width) => new Promise((resolve) => {
      let longest = 0;
      const observer = new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration);
      });
      observer.observe({ type: 'longtask' });
      const art = document.querySelector('#art');
      const started = performance.now();
      const done = new MutationObserver(() => {
        if (art.hasAttribute('aria-busy')) return;
        done.disconnect();
        // Two more frames, so that the layout and painting of the new art count too.
        requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => {
          observer.disconnect();
          resolve({ width, milliseconds: performance.now() - started, longest });
        }, 0)));
      });
      done.observe(art, { attributes: true, attributeFilter: ['aria-busy'] });
      document.querySelector('#width').value = String(width);
      const box = document.querySelector('#text');
      box.value = text;
      box.dispatchEvent(new Event('input'));
    }), text, width);
  }));
}
server.close();
served.close();

const fmt = (ms) => `${ms.toFixed(0)} ms`;
console.log(`| web: time to first art, first visit (jiskan16, 日本語; brotli, cache headers) | ${fmt(median(firstArt))} | ` +
  `${loads} loads; ${fmt(Math.min(...firstArt))} to ${fmt(Math.max(...firstArt))} | |`);
for (const { what, times } of throttled) {
  console.log(`| web: time to first art, first visit on a Fast 4G link (jiskan16, 日本語; ${what}) | ` +
    `${fmt(median(times))} | ${loads} loads; ${fmt(Math.min(...times))} to ${fmt(Math.max(...times))} | |`);
}
for (const run of long) {
  console.log(`| web: 2,000 characters at once, jiskan16, ${run.width ? `${run.width} a block` : 'one block'} | ` +
    `${fmt(run.milliseconds)} to the art | longest main-thread task ` +
    `${run.longest ? fmt(run.longest) : 'under 50 ms'} | |`);
}

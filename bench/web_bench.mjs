// The page's figures: time to first art on a first visit (nothing cached), and the art of
// 2,000 characters with the main thread's longest task meanwhile.
// Prints markdown table rows for scripts/bench.sh. Usage: node bench/web_bench.mjs DIST [LOADS]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchChromium, serveFolder } from '../tests/web/harness.mjs';

const [dist, loadsArgument] = process.argv.slice(2);
const loads = Number(loadsArgument || 7);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serveFolder(dist);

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
    await page.goto(`${server.origin}/`);
    await page.waitForFunction(() => performance.getEntriesByName('tilemo-first-art').length > 0,
      { timeout: 60000 });
    times.push(await page.evaluate(() => performance.getEntriesByName('tilemo-first-art')[0].startTime));
    await context.close();
  }
  return times;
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

const fmt = (ms) => `${ms.toFixed(0)} ms`;
console.log(`| web: time to first art, first visit (jiskan16, 日本語) | ${fmt(median(firstArt))} | ` +
  `${loads} loads; ${fmt(Math.min(...firstArt))} to ${fmt(Math.max(...firstArt))} | |`);
for (const run of long) {
  console.log(`| web: 2,000 characters at once, jiskan16, ${run.width ? `${run.width} a block` : 'one block'} | ` +
    `${fmt(run.milliseconds)} to the art | longest main-thread task ` +
    `${run.longest ? fmt(run.longest) : 'under 50 ms'} | |`);
}

// The page's figures: time to first art on a fresh load (a new browser profile, so nothing is
// cached), and the art of 2,000 characters with the main thread's longest task meanwhile.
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

// Navigation start to the first art on screen, each load in a browser with an empty cache.
const firstArt = [];
for (let i = 0; i < loads; ++i) {
  firstArt.push(await withBrowser(async (browser) => {
    const page = await browser.newPage();
    await page.goto(`${server.origin}/`);
    await page.waitForFunction(() => performance.getEntriesByName('tilemo-first-art').length > 0,
      { timeout: 60000 });
    return page.evaluate(() => performance.getEntriesByName('tilemo-first-art')[0].startTime);
  }));
}

const long = await withBrowser(async (browser) => {
  const page = await browser.newPage();
  await page.goto(`${server.origin}/`);
  await page.waitForFunction(() => document.querySelector('#art').textContent.length > 0);
  const text = '吾輩は猫である名前はまだ無いどこで生れたかとんと見当がつかぬ'.repeat(80).slice(0, 2000);
  return page.evaluate((text) => new Promise((resolve) => {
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
      // One more frame, so the layout of the new art counts as part of the work.
      requestAnimationFrame(() => setTimeout(() => {
        observer.disconnect();
        resolve({ milliseconds: performance.now() - started, longest, bytes: art.textContent.length });
      }, 0));
    });
    done.observe(art, { attributes: true, attributeFilter: ['aria-busy'] });
    const box = document.querySelector('#text');
    box.value = text;
    box.dispatchEvent(new Event('input'));
  }), text);
});
server.close();

const fmt = (ms) => `${ms.toFixed(0)} ms`;
console.log(`| web: time to first art, fresh load (jiskan16, 日本語) | ${fmt(median(firstArt))} | ` +
  `${loads} loads; ${fmt(Math.min(...firstArt))} to ${fmt(Math.max(...firstArt))} | |`);
console.log(`| web: 2,000 characters typed at once, jiskan16 | ${fmt(long.milliseconds)} | ` +
  `longest main-thread task ${long.longest ? fmt(long.longest) : 'under 50 ms'} | |`);

// Runs the core off the page's thread: fetches fonts, hands bytes and strings to the
// WebAssembly glue, and posts its results back. It decides nothing about the art itself.
//
// The core comes in two builds of the same glue: the one for bitmap fonts, loaded at once, and
// the one for every font, which adds outline fonts (FreeType and HarfBuzz) and is loaded only
// when an outline font is asked for. From then on that one draws every request: the fonts the
// first one holds are handed to it as it comes, and the first is no longer used.
import createTilemoCore from './tilemo_core.js';
import { CoreMemoryFull, withBytes, withCString, withOptionalCString } from './core_memory.js';

// A core, or why it could not be loaded, in words the page shows: emscripten's own are raw
// English ("Aborted(CompileError: …)") and never say that the file was not there.
async function loadCore(create, wasm, cannot) {
  try {
    return await create();
  } catch (error) {
    let why = String(error.message || error);
    try {
      const response = await fetch(new URL(wasm, import.meta.url), { method: 'HEAD' });
      if (!response.ok) why = `${wasm}: ${response.status} ${response.statusText}`.trim();
    } catch {
      why = `${wasm}: no answer from the server (offline?)`;
    }
    throw new Error(cannot(why));
  }
}

const bitmapCore = loadCore(createTilemoCore, 'tilemo_core.wasm',
  (why) => `エンジンを読み込めません。ページを読み直してください。 / Could not load the engine (${why}); reload the page.`);
let outlineCore = null;  // the promise of the core for every font, once an outline font asked for it
let outlineCoreLoaded = false;
// The fonts the bitmap core holds, by name, for the outline core when it comes.
const heldByBitmapCore = new Map();
const fontsReady = new Map();  // font name -> promise of the core in use holding its bytes

// The outline core, loaded the first time it is asked for, with the fonts the bitmap core holds
// handed to it. A core that could not be loaded is asked for again by the next request.
function askForOutlineCore() {
  if (!outlineCore) {
    const loading = loadCore(() => import('./tilemo_core_outline.js').then((module) => module.default()),
      'tilemo_core_outline.wasm',
      (why) => `アウトラインフォントのエンジンを読み込めません。 / Could not load the engine for outline fonts (${why}).`)
      .then((core) => {
        for (const [name, bytes] of heldByBitmapCore) putFont(core, name, bytes);
        heldByBitmapCore.clear();
        outlineCoreLoaded = true;
        return core;
      });
    loading.catch(() => {
      if (outlineCore === loading) outlineCore = null;
    });
    outlineCore = loading;
  }
  return outlineCore;
}

// Calls use(core, bitmap) with the core in use once it is loaded: the outline core once asked
// for, else the bitmap core (bitmap true). The outline core may be asked for while a call
// waits: then that call waits for it too, since it alone will hold every font.
async function withCore(use) {
  for (;;) {
    const asked = outlineCore || bitmapCore;
    const core = await asked;
    if (asked === (outlineCore || bitmapCore)) return use(core, asked === bitmapCore);
  }
}

// Whether the outline core is on its way and not there yet: the page says so meanwhile.
function outlineCoreLoading() {
  return Boolean(outlineCore) && !outlineCoreLoaded;
}

// The page's own outline fonts by their files' names (fonts/ipag.ttf): their engine is asked
// for as their fetch starts rather than once the font is there. The core's answer decides all
// the same; a user's font is told by its bytes alone.
function namesOutlineFont(name) {
  return /^fonts\/.*\.(ttf|otf|ttc|otc)$/i.test(name);
}

// The answer of tilemo_put_font for an outline font handed to the bitmap core, which keeps none.
const kWantsOutlineCore = 2;

// Hands the font to the core, which keeps it only when it is a font it reads. False when the
// core is the bitmap core and the font an outline font.
function putFont(core, name, bytes) {
  return withBytes(core, bytes, (pointer) => withCString(core, name, (namePointer) => {
    const answer = core._tilemo_put_font(namePointer, pointer, bytes.byteLength);
    if (answer === kWantsOutlineCore) return false;
    if (answer) throw new Error(core.UTF8ToString(core._tilemo_font_problem()));
    return true;
  }));
}

// Hands the font to the core in use, and to the outline core, loaded for it, when it is an
// outline font; outlineWanted() is called first then, for the page to say the engine loads.
async function keepFont(name, bytes, outlineWanted = () => {}) {
  const kept = await withCore((core, bitmap) => {
    if (!putFont(core, name, bytes)) return false;
    if (bitmap) heldByBitmapCore.set(name, bytes);
    return true;
  });
  if (kept) return;
  askForOutlineCore();
  if (outlineCoreLoading()) outlineWanted();
  await withCore((core) => putFont(core, name, bytes));
}

function megabytes(bytes) {
  return `${(bytes / (1 << 20)).toFixed(1)} MB`;
}

// A file of the page's own fonts is fetched the first time it is used; the fetch starts at once,
// while the core may still be compiling. It is kept under its address (fonts/NAME), which no
// file of the user's is named, since the page takes the slashes out of theirs.
// outlineWanted is called when it turns out to be an outline font whose engine is still to come.
function ensureFont(name, outlineWanted) {
  if (!fontsReady.has(name)) {
    const ready = fetchFont(name).then((bytes) => keepFont(name, bytes, outlineWanted));
    ready.catch(() => fontsReady.delete(name));  // a later request tries again
    fontsReady.set(name, ready);
  }
  return fontsReady.get(name);
}

async function fetchFont(address) {
  const name = address.replace(/^fonts\//, '');
  const cannot = `フォント ${name} を読み込めません`;
  let response;
  try {
    response = await fetch(address.split('/').map(encodeURIComponent).join('/'));
  } catch {
    // fetch rejects with a bare TypeError ("Failed to fetch") when no answer came at all.
    throw new Error(`${cannot} (接続できません)。 / Could not fetch the font ${name}: no answer from the server (offline?).`);
  }
  if (!response.ok) {
    const answer = `${response.status} ${response.statusText}`.trim();
    throw new Error(`${cannot} (${answer})。 / Could not fetch the font ${name}: ${answer}.`);
  }
  return new Uint8Array(await response.arrayBuffer());
}

// The user's file, kept only when it is a font the core reads and there is room for it. Its
// size is checked before it is read: the core's memory has a fixed ceiling.
async function keepOwnFont(name, file, outlineWanted) {
  const size = `${name} (${megabytes(file.size)})`;
  const most = await withCore((core) => core._tilemo_most_font_bytes());
  if (file.size > most) {
    throw new Error(`${size} は大きすぎて使えません (${megabytes(most)} まで)。 / ` +
      `${size} is too large to keep: at most ${megabytes(most)}.`);
  }
  try {
    await keepFont(name, new Uint8Array(await file.arrayBuffer()), outlineWanted);
  } catch (error) {
    if (!(error instanceof CoreMemoryFull)) throw error;
    throw new Error(`${size}: メモリが足りません。 / ${size}: out of memory.`);
  }
}

function bytesAt(core, pointer, size) {
  return core.HEAPU8.slice(pointer, pointer + size);
}

function render(core, request) {
  const started = performance.now();
  withCString(core, request.text, (text) =>
    withCString(core, request.fg, (fg) =>
      withCString(core, request.bg, (bg) =>
        withCString(core, request.fonts.join('\n'), (fonts) =>
          withCString(core, request.wrap, (wrap) =>
            withCString(core, request.size, (size) =>
              withOptionalCString(core, request.shades, (shades) =>
                withCString(core, request.pack || '', (pack) =>
                  withCString(core, request.format || 'text', (format) =>
                    withCString(core, request.ink || '', (ink) =>
                      withCString(core, request.blank || '', (blank) =>
                        core._tilemo_render(text, fg, bg, fonts, wrap, size, shades, request.widen ? 1 : 0,
                          request.trim ? 1 : 0, pack, request.vertical ? 1 : 0, format, ink, blank))))))))))));
  const art = bytesAt(core, core._tilemo_art(), core._tilemo_art_size());
  const status = core.UTF8ToString(core._tilemo_status());
  if (request.format && request.format !== 'text') {
    // A document to save: its bytes as they are (a PNG is no text).
    return { id: request.id, bytes: art, status, transfer: [art.buffer] };
  }
  const artCp932 = bytesAt(core, core._tilemo_art_cp932(), core._tilemo_art_cp932_size());
  const pixels = bytesAt(core, core._tilemo_pixels(), core._tilemo_pixels_size());
  const blockWords = core._tilemo_blocks_count();
  const blocks = new Uint32Array(core.HEAPU8.buffer, core._tilemo_blocks(), blockWords).slice();
  return {
    id: request.id,
    art: new TextDecoder().decode(art),
    artCp932,
    // The preview's picture: each block's pixels as the cells show them, and a pixel's shape.
    picture: {
      pixels, blocks, pixelWidth: core._tilemo_pixel_width(), pixelHeight: core._tilemo_pixel_height(),
    },
    unevenCells: core._tilemo_uneven_cells() !== 0,
    columns: core._tilemo_art_columns(),
    rows: core._tilemo_art_rows(),
    status,
    missing: core.UTF8ToString(core._tilemo_missing()),
    missingCount: core._tilemo_missing_count(),
    invalidField: core.UTF8ToString(core._tilemo_invalid_field()),
    milliseconds: performance.now() - started,
    transfer: [artCp932.buffer, pixels.buffer, blocks.buffer],
  };
}

self.onmessage = async ({ data }) => {
  if (data.type === 'hold') {
    // Held while this worker lives: the page learns that it ended, however quietly, when the
    // lock is let go. A page served over plain HTTP from elsewhere than this machine has no
    // locks, and goes without.
    if (!navigator.locks) return;
    navigator.locks.request(data.lock, () => {
      self.postMessage({ type: 'held' });
      return new Promise(() => {});
    });
    return;
  }
  if (data.type === 'warm') {
    // The fonts the first request will name, fetched while the core compiles.
    if (data.fonts.some(namesOutlineFont)) askForOutlineCore();
    for (const name of data.fonts) ensureFont(name).catch(() => {});
    return;
  }
  if (data.type === 'own-font') {
    try {
      await keepOwnFont(data.name, data.file, () => self.postMessage({ type: 'own-font-loading', name: data.name }));
      fontsReady.set(data.name, Promise.resolve());
      self.postMessage({ type: 'own-font', name: data.name, kept: true });
    } catch (error) {
      self.postMessage({ type: 'own-font', name: data.name, kept: false, message: String(error.message || error) });
    }
    return;
  }
  try {
    // The page says a font is loading while files it has not got yet are fetched, and the
    // outline engine while it comes.
    if (data.fonts.some(namesOutlineFont)) askForOutlineCore();
    const fetching = data.fonts.filter((name) => !fontsReady.has(name));
    if (fetching.length || outlineCoreLoading()) {
      self.postMessage({ type: 'loading', id: data.id, fonts: fetching, engine: outlineCoreLoading() });
    }
    const outlineWanted = () => self.postMessage({ type: 'loading', id: data.id, fonts: [], engine: true });
    await Promise.all(data.fonts.map((name) => ensureFont(name, outlineWanted)));
    const { transfer, ...reply } = await withCore((core) => render(core, data));
    self.postMessage({ type: data.type, ...reply }, transfer);
  } catch (error) {
    self.postMessage({ type: 'failed', id: data.id, message: String(error.message || error) });
  }
};

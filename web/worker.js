// Runs the core off the page's thread: fetches fonts, hands bytes and strings to the
// WebAssembly glue, and posts its results back. It decides nothing about the art itself.
import createTilemoCore from './tilemo_core.js';
import { CoreMemoryFull, withBytes, withCString, withOptionalCString } from './core_memory.js';

const corePromise = createTilemoCore();
const fontsReady = new Map();  // font name -> promise of the core holding its bytes

// Hands the font to the core, which keeps it only when it is a font it reads.
function putFont(core, name, bytes) {
  withBytes(core, bytes, (pointer) => withCString(core, name, (namePointer) => {
    if (core._tilemo_put_font(namePointer, pointer, bytes.byteLength)) {
      throw new Error(core.UTF8ToString(core._tilemo_font_problem()));
    }
  }));
}

function megabytes(bytes) {
  return `${(bytes / (1 << 20)).toFixed(1)} MB`;
}

// A file of the page's own fonts is fetched the first time it is used; the fetch starts at once,
// while the core may still be compiling. It is kept under its address (fonts/NAME), which no
// file of the user's is named, since the page takes the slashes out of theirs.
function ensureFont(name) {
  if (!fontsReady.has(name)) {
    const ready = fetchFont(name).then(async (bytes) => putFont(await corePromise, name, bytes));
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
async function keepOwnFont(name, file) {
  const core = await corePromise;
  const size = `${name} (${megabytes(file.size)})`;
  const most = core._tilemo_most_font_bytes();
  if (file.size > most) {
    throw new Error(`${size} は大きすぎて使えません (${megabytes(most)} まで)。 / ` +
      `${size} is too large to keep: at most ${megabytes(most)}.`);
  }
  try {
    putFont(core, name, new Uint8Array(await file.arrayBuffer()));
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
                  core._tilemo_render(text, fg, bg, fonts, wrap, size, shades, request.widen ? 1 : 0,
                    request.trim ? 1 : 0, pack, request.vertical ? 1 : 0)))))))));
  const art = bytesAt(core, core._tilemo_art(), core._tilemo_art_size());
  const artCp932 = bytesAt(core, core._tilemo_art_cp932(), core._tilemo_art_cp932_size());
  return {
    id: request.id,
    art: new TextDecoder().decode(art),
    artCp932,
    columns: core._tilemo_art_columns(),
    rows: core._tilemo_art_rows(),
    status: core.UTF8ToString(core._tilemo_status()),
    missing: core.UTF8ToString(core._tilemo_missing()),
    milliseconds: performance.now() - started,
  };
}

self.onmessage = async ({ data }) => {
  if (data.type === 'own-font') {
    try {
      await keepOwnFont(data.name, data.file);
      fontsReady.set(data.name, Promise.resolve());
      self.postMessage({ type: 'own-font', name: data.name, kept: true });
    } catch (error) {
      self.postMessage({ type: 'own-font', name: data.name, kept: false, message: String(error.message || error) });
    }
    return;
  }
  try {
    // The page says a font is loading while files it has not got yet are fetched.
    const fetching = data.fonts.filter((name) => !fontsReady.has(name));
    if (fetching.length) self.postMessage({ type: 'loading', id: data.id, fonts: fetching });
    await Promise.all(data.fonts.map(ensureFont));
    const core = await corePromise;
    const reply = render(core, data);
    self.postMessage({ type: 'render', ...reply }, [reply.artCp932.buffer]);
  } catch (error) {
    self.postMessage({ type: 'failed', id: data.id, message: String(error.message || error) });
  }
};

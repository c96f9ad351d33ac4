// Runs the core off the page's thread: fetches fonts, hands bytes and strings to the
// WebAssembly glue, and posts its results back. It decides nothing about the art itself.
import createTilemoCore from './tilemo_core.js';

const corePromise = createTilemoCore();
const fontsReady = new Map();  // font name -> promise of the core holding its bytes

function withCString(core, text, use) {
  const size = core.lengthBytesUTF8(text) + 1;
  const pointer = core._malloc(size);
  try {
    core.stringToUTF8(text, pointer, size);
    return use(pointer);
  } finally {
    core._free(pointer);
  }
}

function putFont(core, name, bytes) {
  const pointer = core._malloc(Math.max(bytes.byteLength, 1));
  try {
    core.HEAPU8.set(bytes, pointer);
    const failed = withCString(core, name, (namePointer) =>
      core._tilemo_put_font(namePointer, pointer, bytes.byteLength));
    if (failed) throw new Error(`the font ${name} could not be kept`);
  } finally {
    core._free(pointer);
  }
}

// A file of the page's own fonts is fetched the first time it is used; the fetch starts at once,
// while the core may still be compiling. It is kept under its address (fonts/NAME), which no
// file of the user's is named, since the page takes the slashes out of theirs.
function ensureFont(name) {
  if (!fontsReady.has(name)) {
    const ready = fetch(name.split('/').map(encodeURIComponent).join('/')).then(async (response) => {
      if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
      const bytes = new Uint8Array(await response.arrayBuffer());
      putFont(await corePromise, name, bytes);
    });
    ready.catch(() => fontsReady.delete(name));  // a later request tries again
    fontsReady.set(name, ready);
  }
  return fontsReady.get(name);
}

function bytesAt(core, pointer, size) {
  return core.HEAPU8.slice(pointer, pointer + size);
}

// A string the core may go without: null passes as a null pointer.
function withOptionalCString(core, text, use) {
  return text === null ? use(0) : withCString(core, text, use);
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
                core._tilemo_render(text, fg, bg, fonts, wrap, size, shades, request.widen ? 1 : 0))))))));
  const art = bytesAt(core, core._tilemo_art(), core._tilemo_art_size());
  const artCp932 = bytesAt(core, core._tilemo_art_cp932(), core._tilemo_art_cp932_size());
  return {
    id: request.id,
    art: new TextDecoder().decode(art),
    artCp932,
    status: core.UTF8ToString(core._tilemo_status()),
    missing: core.UTF8ToString(core._tilemo_missing()),
    milliseconds: performance.now() - started,
  };
}

self.onmessage = async ({ data }) => {
  try {
    if (data.type === 'own-font') {
      // Set in place at once, so that a request naming this font, however soon, waits for it.
      const ready = corePromise.then((core) => putFont(core, data.name, new Uint8Array(data.bytes)));
      fontsReady.set(data.name, ready);
      await ready;
      self.postMessage({ type: 'own-font', name: data.name });
    } else if (data.type === 'render') {
      // The page says a font is loading while files it has not got yet are fetched.
      const fetching = data.fonts.filter((name) => !fontsReady.has(name));
      if (fetching.length) self.postMessage({ type: 'loading', id: data.id, fonts: fetching });
      await Promise.all(data.fonts.map(ensureFont));
      const core = await corePromise;
      const reply = render(core, data);
      self.postMessage({ type: 'render', ...reply }, [reply.artCp932.buffer]);
    }
  } catch (error) {
    self.postMessage({ type: 'failed', id: data.id, message: String(error.message || error) });
  }
};

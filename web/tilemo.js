// The page: passes the controls' values to the core's worker as they change and shows what
// comes back. The art, the messages and the checks all come from the core.
import { ArtFit } from './art_fit.js';
import { showArtCount } from './art_count.js';
import { FontGallery } from './font_gallery.js';
import { endFontLoading, showFontLoading } from './font_loading.js';
import { followAddress, keepSettings, restoreSettings } from './page_settings.js';

const $ = (id) => document.getElementById(id);
const controls = {
  text: $('text'), fg: $('fg'), bg: $('bg'), font: $('font'), width: $('width'),
  fontFile: $('font-file'), art: $('art'), missing: $('missing'), status: $('status'),
  copy: $('copy'), download: $('download'), encoding: $('encoding'), zoom: $('zoom'),
  dropZone: $('drop-zone'), size: $('size'), shaded: $('shaded'), shades: $('shades'),
  widen: $('widen'), fontLoading: $('font-loading'), artCount: $('art-count'),
  gallery: $('gallery'), galleryList: $('gallery-list'),
};

const worker = new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
let nextId = 1;
let inFlight = null;   // the request the worker is drawing
let waiting = false;   // the controls changed since that request was sent
let shown = null;      // the last result shown: { art, artCp932 }
let firstArtShown = false;

function showStatus(text, ok = false) {
  controls.status.textContent = text;
  controls.status.classList.toggle('ok', ok);
}

// Puts the art on the page a block at a time (blocks are separated by an empty line), so that
// the browser lays out only the blocks in view; the element's text stays the whole art.
function showArt(art) {
  const blocks = art.split('\n\n');
  const fragment = document.createDocumentFragment();
  blocks.forEach((block, index) => {
    const element = document.createElement('div');
    element.className = 'block';
    const text = (index ? '\n' : '') + block + (index < blocks.length - 1 ? '\n' : '');
    const rows = block.split('\n', 400);
    element.style.containIntrinsicSize =
      `auto ${Math.max(...rows.map((row) => row.length))}em auto ${rows.length + (index ? 1 : 0)}em`;
    element.textContent = text;
    fragment.append(element);
  });
  controls.art.replaceChildren(fragment);
}

// The fields of a render request, the fonts aside, as typed: the core checks them.
function renderValues() {
  return {
    text: controls.text.value, fg: controls.fg.value, bg: controls.bg.value,
    wrap: controls.width.value, size: controls.size.value,
    shades: controls.shaded.checked ? controls.shades.value : null, widen: controls.widen.checked,
  };
}

// The files the chosen font is drawn from: a listed font's files, each character from the first
// that has it, or the user's own font.
function chosenFonts() {
  const option = controls.font.selectedOptions[0];
  if (!option) return [];
  return option.dataset.files ? option.dataset.files.split(' ') : [option.value];
}

function request() {
  if (inFlight) {
    waiting = true;  // only the newest values are drawn once the worker is free
    return;
  }
  waiting = false;
  inFlight = { ...renderValues(), type: 'render', id: nextId++, fonts: chosenFonts() };
  controls.art.setAttribute('aria-busy', 'true');
  worker.postMessage(inFlight);
}

worker.onmessage = ({ data }) => {
  if (data.type === 'own-font') {
    controlsChanged();
    return;
  }
  if (data.type === 'loading') {
    showFontLoading(controls.fontLoading, controls.font.selectedOptions[0]?.textContent || '');
    return;
  }
  endFontLoading(controls.fontLoading);
  inFlight = null;
  if (data.type === 'failed') {
    showStatus(data.message);
    showArtCount(controls.artCount, '');
  } else {
    shown = { art: data.art, artCp932: data.artCp932 };
    showArt(data.art);
    showArtCount(controls.artCount, data.art);
    artFit.fit();
    controls.missing.textContent = data.missing
      ? `フォントにない文字 (絵から除きました) / Not in the font, left out:\n${data.missing}` : '';
    showStatus(data.status);
    if (!firstArtShown && data.art) {
      firstArtShown = true;
      performance.mark('tilemo-first-art');
    }
  }
  if (waiting) {
    request();
  } else {
    controls.art.removeAttribute('aria-busy');
  }
};

// The core stopping (it should not) leaves a message rather than a page that waits forever.
worker.onerror = (event) => {
  inFlight = null;
  waiting = false;
  controls.art.removeAttribute('aria-busy');
  showStatus(`処理が止まりました。ページを読み直してください。 / The core stopped (${event.message}); reload the page.`);
};

// The user's own font is read here and goes no further than the worker.
async function useOwnFont(file) {
  if (!file) return;
  // No slash (the listed fonts' files are kept under fonts/…) and no line end (the worker hands
  // the core a font's files one a line).
  let name = file.name.replace(/[\\/\r\n]/g, '_') || 'font.bdf';
  // A listed font keeps its name: the user's file of the same name is kept apart from it.
  while ([...controls.font.options].some((o) => o.value === name && !o.dataset.own)) name = `own-${name}`;
  const bytes = await file.arrayBuffer();
  let option = [...controls.font.options].find((o) => o.value === name && o.dataset.own);
  if (!option) {
    option = new Option(`${name} (手持ち / yours)`, name);
    option.dataset.own = 'true';
    controls.font.add(option);
  }
  controls.font.value = name;
  worker.postMessage({ type: 'own-font', name, bytes }, [bytes]);
}

// With shades the ink and blank cells are not drawn with: only the fields in use take input.
function showCellsInUse() {
  controls.fg.disabled = controls.shaded.checked;
  controls.bg.disabled = controls.shaded.checked;
  controls.shades.disabled = !controls.shaded.checked;
}

// Every change is drawn, kept in the address and shown in the gallery.
function controlsChanged() {
  request();
  keepSettings(controls);
  gallery.refresh();
}

const artFit = new ArtFit(controls.art, controls.zoom,
  (size) => document.documentElement.style.setProperty('--art-size', `${size}px`));
const gallery = new FontGallery({
  details: controls.gallery, list: controls.galleryList, fontSelect: controls.font, values: renderValues,
});

for (const control of [controls.text, controls.fg, controls.bg, controls.width, controls.size, controls.shades]) {
  control.addEventListener('input', controlsChanged);
}
controls.font.addEventListener('change', controlsChanged);
controls.widen.addEventListener('change', controlsChanged);
controls.shaded.addEventListener('change', () => {
  showCellsInUse();
  controlsChanged();
});
controls.fontFile.addEventListener('change', () => useOwnFont(controls.fontFile.files[0]));

for (const target of [document.body]) {
  target.addEventListener('dragover', (event) => {
    if (![...event.dataTransfer.types].includes('Files')) return;
    event.preventDefault();
    controls.dropZone.classList.add('dragging');
  });
  target.addEventListener('dragleave', () => controls.dropZone.classList.remove('dragging'));
  target.addEventListener('drop', (event) => {
    if (!event.dataTransfer.files.length) return;
    event.preventDefault();
    controls.dropZone.classList.remove('dragging');
    useOwnFont(event.dataTransfer.files[0]);
  });
}

controls.copy.addEventListener('click', async () => {
  try {
    await navigator.clipboard.writeText(shown ? shown.art : '');
    showStatus('コピーしました。 / Copied.', true);
  } catch (error) {
    showStatus(`コピーできません。 / Could not copy: ${error.message}`);
  }
});

controls.download.addEventListener('click', () => {
  if (!shown || !shown.art) return;
  const shiftJis = controls.encoding.value === 'shift_jis';
  if (shiftJis && !shown.artCp932.length) {
    showStatus('Shift-JIS にない文字がセルにあります。 / A cell holds a character that Shift-JIS lacks.');
    return;
  }
  const blob = new Blob([shiftJis ? shown.artCp932 : shown.art],
    { type: `text/plain;charset=${shiftJis ? 'shift_jis' : 'utf-8'}` });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = 'tilemo.txt';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});

controls.zoom.addEventListener('input', () => {
  document.documentElement.style.setProperty('--art-size', `${controls.zoom.value}px`);
});

if (restoreSettings(controls)) keepSettings(controls);
followAddress(controls, () => {
  showCellsInUse();
  controlsChanged();
});
showCellsInUse();  // a reload may keep the box ticked
if (!controls.font.options.length) {
  showStatus('フォントがありません。手持ちのフォントを選んでください。 / No fonts here: choose your own font.');
}
request();

// The page: passes the controls' values to the core's worker as they change and shows what
// comes back. The art, the messages and the checks all come from the core.
import { ArtFit } from './art_fit.js';
import { DocumentRequests, kDocumentTypes, save } from './art_documents.js';
import { ArtPreview } from './art_preview.js';
import { showArtCount } from './art_count.js';
import { chatLength, chatText } from './chat_text.js';
import { markInvalidField } from './field_errors.js';
import { FontGallery } from './font_gallery.js';
import { endFontLoading, showFontLoading } from './font_loading.js';
import { followAddress, keepSettings, restoreSettings } from './page_settings.js';
import { nameArt } from './art_label.js';
import { onInputOutsideComposition } from './composition.js';

const $ = (id) => document.getElementById(id);
const controls = {
  text: $('text'), fg: $('fg'), bg: $('bg'), font: $('font'), width: $('width'),
  fontFile: $('font-file'), art: $('art'), missing: $('missing'), status: $('status'),
  copy: $('copy'), download: $('download'), encoding: $('encoding'), zoom: $('zoom'),
  dropZone: $('drop-zone'), size: $('size'), shaded: $('shaded'), shades: $('shades'),
  widen: $('widen'), fontLoading: $('font-loading'), artCount: $('art-count'),
  gallery: $('gallery'), galleryList: $('gallery-list'), trim: $('trim'), pack: $('pack'), vertical: $('vertical'),
  artPicture: $('art-picture'), artText: $('art-text'), cellsNote: $('cells-note'), ink: $('ink'), blank: $('blank'),
  copyChat: $('copy-chat'), chatCount: $('chat-count'), copyLink: $('copy-link'), linkNote: $('link-note'),
  drawing: $('drawing'),
};

// The worker the page started while it was read, else one of its own; the gallery draws with it too.
const worker = window.tilemoWorker || new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
const documents = new DocumentRequests(worker);
let nextId = 1;
let inFlight = null;   // the request the worker is drawing
let inFlightText = ''; // the text of that request, which names its art
let inFlightFont = ''; // the name of its font, as listed
let waiting = false;   // the controls changed since that request was sent
let shown = null;      // the art of the controls as they are: { art, artCp932 }; null: none
let whyNoArt = '';     // the message of the last request, which says why there is no art
let drawnWaiters = []; // calls for when the controls' latest values are drawn
let firstArtShown = false;

// A live region is read out whenever its text is set, the same text too: only a change is set,
// so that a screen reader hears a new state, not every keystroke.
function showText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

// The fields whose values the core may refuse, by id.
const checkedFields = ['text', 'fg', 'bg', 'width', 'size', 'shades'];

function showStatus(text, ok = false) {
  showText(controls.status, text);
  controls.status.classList.toggle('ok', ok);
}

// Resolves once the art on the page is that of the controls' latest values.
function drawn() {
  return new Promise((resolve) => {
    if (!inFlight) resolve();
    else drawnWaiters.push(resolve);
  });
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
  controls.artText.replaceChildren(fragment);
}

function colors() {
  return { ink: controls.ink.value, blank: controls.blank.value };
}

// The fields of a render request, the fonts aside, as typed: the core checks them.
function renderValues() {
  return {
    text: controls.text.value, fg: controls.fg.value, bg: controls.bg.value,
    wrap: controls.width.value, size: controls.size.value,
    shades: controls.shaded.checked ? controls.shades.value : null, widen: controls.widen.checked,
    trim: controls.trim.checked, pack: controls.pack.value, vertical: controls.vertical.checked,
    ink: controls.ink.value, blank: controls.blank.value,
  };
}

// The files the chosen font is drawn from: a listed font's files, each character from the first
// that has it, or the user's own font.
function chosenFonts() {
  const option = controls.font.selectedOptions[0];
  if (!option) return [];
  return option.dataset.files ? option.dataset.files.split(' ') : [option.value];
}

// A drawing that takes longer than this is shown as under way: the art on the page dims and
// says it is being drawn again.
const kSlowDrawing = 300;  // milliseconds
let slowTimer = 0;

function request() {
  // A request still waiting for its fonts is passed over, not waited for: the worker draws the
  // newer one as soon as its own fonts are there, and the older one's answer is dropped.
  if (inFlight && !inFlight.fetching) {
    waiting = true;  // only the newest values are drawn once the worker is free
    return;
  }
  waiting = false;
  const option = controls.font.selectedOptions[0];
  inFlight = { ...renderValues(), type: 'render', id: nextId++, fonts: chosenFonts() };
  inFlightText = inFlight.text;
  inFlightFont = option?.textContent || '';
  endFontLoading(controls.fontLoading);
  controls.art.setAttribute('aria-busy', 'true');
  clearTimeout(slowTimer);
  slowTimer = setTimeout(() => showDrawing(true), kSlowDrawing);
  worker.postMessage(inFlight);
}

function showDrawing(drawing) {
  controls.art.classList.toggle('drawing', drawing);
  controls.drawing.hidden = !drawing;
}

worker.onmessage = ({ data }) => {
  if (gallery.handles(data.id)) {
    gallery.received(data);
    return;
  }
  if (documents.handles(data.id)) {
    documents.answered(data);
    return;
  }
  if (data.type === 'own-font') {
    endFontLoading(controls.fontLoading);
    ownFontAnswered(data);
    return;
  }
  if (data.type === 'own-font-loading') {
    showFontLoading(controls.fontLoading, data.name, { engine: true });
    return;
  }
  if (data.type === 'held') {
    workerHolds();
    return;
  }
  // An answer to a request passed over since: the newer one's is coming.
  if (!inFlight || data.id !== inFlight.id) return;
  if (data.type === 'loading') {
    inFlight.fetching = true;
    showFontLoading(controls.fontLoading, inFlightFont, { engine: data.engine });
    return;
  }
  endFontLoading(controls.fontLoading);
  clearTimeout(slowTimer);
  showDrawing(false);
  inFlight = null;
  if (data.type === 'failed') {
    // Whatever was on the page is not the art of these controls: it goes.
    shown = null;
    whyNoArt = data.message;
    showArt('');
    preview.show(null);
    showCellsNote(false);
    showChatCount('');
    nameArt(controls.art, '', 0, 0);
    showText(controls.missing, '');
    showStatus(data.message);
    markInvalidField(checkedFields, '', 'status');
    showArtCount(controls.artCount, '');
  } else {
    shown = data.art ? { art: data.art, artCp932: data.artCp932 } : null;
    whyNoArt = data.status;
    showArt(data.art);
    preview.show(data.art ? data.picture : null, colors());
    showCellsNote(Boolean(data.art) && data.unevenCells);
    showArtCount(controls.artCount, data.art);
    showChatCount(data.art);
    artFit.fit();
    nameArt(controls.art, inFlightText, data.columns, data.rows, data.missingCount);
    showText(controls.missing, data.missing
      ? `フォントにない文字 (絵から除きました) / Not in the font, left out:\n${data.missing}` : '');
    showStatus(data.status);
    markInvalidField(checkedFields, data.invalidField, 'status');
    if (!firstArtShown && data.art) {
      firstArtShown = true;
      performance.mark('tilemo-first-art');
    }
  }
  if (waiting) {
    request();
  } else {
    controls.art.removeAttribute('aria-busy');
    for (const resolve of drawnWaiters.splice(0)) resolve();
  }
};

// The core stopping (it should not: an error, or the browser ending its worker quietly, as
// when memory runs out) leaves a message rather than a page that waits forever; Copy and
// Download then say it too.
function coreStopped(why) {
  inFlight = null;
  clearTimeout(slowTimer);
  showDrawing(false);
  waiting = false;
  shown = null;
  showArt('');
  preview.show(null);
  nameArt(controls.art, '', 0, 0);
  controls.art.removeAttribute('aria-busy');
  for (const resolve of drawnWaiters.splice(0)) resolve();
  documents.failAll(why);
  whyNoArt = `処理が止まりました。ページを読み直してください。 / The core stopped (${why}); reload the page.`;
  showStatus(whyNoArt);
}
worker.onerror = (event) => coreStopped(event.message);
// The worker holds a lock of its own for as long as it lives; the page's request for it is
// granted only once the worker has ended.
const lifeLock = `tilemo-core-${Math.random().toString(36).slice(2)}-${Date.now()}`;
worker.postMessage({ type: 'hold', lock: lifeLock });
function workerHolds() {
  navigator.locks.request(lifeLock, () => coreStopped('its worker ended'));
}

// The user's own font goes no further than the worker, which reads it and keeps it only when
// it is a font there is room for; only then is it listed and chosen.
function useOwnFont(file) {
  if (!file) return;
  // No slash (the listed fonts' files are kept under fonts/…) and no line end (the worker hands
  // the core a font's files one a line).
  let name = file.name.replace(/[\\/\r\n]/g, '_') || 'font.bdf';
  // A listed font keeps its name: the user's file of the same name is kept apart from it.
  while ([...controls.font.options].some((o) => o.value === name && !o.dataset.own)) name = `own-${name}`;
  worker.postMessage({ type: 'own-font', name, file });
}

function ownFontAnswered({ name, kept, message }) {
  if (!kept) {
    // The controls are as they were, and so is their art; the picker lets go of the file, so
    // that it does not name a font the list does not have.
    showStatus(message);
    controls.fontFile.value = '';
    return;
  }
  if (![...controls.font.options].some((o) => o.value === name && o.dataset.own)) {
    const option = new Option(`${name} (手持ち / yours)`, name);
    option.dataset.own = 'true';
    controls.font.add(option);
  }
  controls.font.value = name;
  controlsChanged();
}

// With shades the ink and blank cells are not drawn with, and packed art draws with neither:
// only the fields in use take input.
function showCellsInUse() {
  const packed = controls.pack.value !== 'none';
  controls.fg.disabled = controls.shaded.checked || packed;
  controls.bg.disabled = controls.shaded.checked || packed;
  controls.shaded.disabled = packed;
  controls.shades.disabled = !controls.shaded.checked || packed;
}

// Every change is drawn, kept in the address and shown in the gallery.
function controlsChanged() {
  request();
  keepSettings(controls);
  gallery.refresh();
}

const preview = new ArtPreview(controls.artPicture);
function setArtSize(size) {
  document.documentElement.style.setProperty('--art-size', `${size}px`);
  preview.setSize(size);
}
const artFit = new ArtFit(controls.art, controls.zoom, preview, setArtSize);
const gallery = new FontGallery({
  details: controls.gallery, list: controls.galleryList, fontSelect: controls.font, values: renderValues, worker,
});

for (const control of [controls.text, controls.fg, controls.bg, controls.shades]) {
  onInputOutsideComposition(control, controlsChanged);
}
// A number field being retyped is empty for a moment (or holds a lone '-'): the art of the
// last number stays until a number is there or the field is left, when the empty field is
// refused with its message.
for (const control of [controls.width, controls.size]) {
  onInputOutsideComposition(control, () => {
    if (control.value !== '') controlsChanged();
  });
  control.addEventListener('change', () => {
    if (control.value === '') controlsChanged();
  });
}
controls.font.addEventListener('change', controlsChanged);
controls.widen.addEventListener('change', controlsChanged);
controls.trim.addEventListener('change', controlsChanged);
for (const control of [controls.ink, controls.blank]) {
  control.addEventListener('input', () => {
    preview.setColors(colors());
    keepSettings(controls);
  });
}
controls.encoding.addEventListener('change', () => keepSettings(controls));
controls.vertical.addEventListener('change', controlsChanged);
for (const control of [controls.shaded, controls.pack]) {
  control.addEventListener('change', () => {
    showCellsInUse();
    controlsChanged();
  });
}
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

// Copy and Download take the art of the controls as they are: a change still being drawn is
// waited for, and with no art they say why rather than copy or save nothing.
function refuseWithoutArt(japanese, english) {
  if (shown) return false;
  showStatus(`${japanese}絵がありません。 / ${english}: there is no art.` + (whyNoArt ? `\n${whyNoArt}` : ''));
  return true;
}

controls.copy.addEventListener('click', async () => {
  await drawn();
  if (refuseWithoutArt('コピーできません。', 'Nothing to copy')) return;
  try {
    await navigator.clipboard.writeText(shown.art);
    showStatus('コピーしました。 / Copied.', true);
  } catch (error) {
    showStatus(`コピーできません。 / Could not copy: ${error.message}`);
  }
});

controls.download.addEventListener('click', async () => {
  await drawn();
  if (refuseWithoutArt('保存できません。', 'Nothing to download')) return;
  const format = controls.encoding.value;
  if (kDocumentTypes[format]) {
    try {
      const request = { ...renderValues(), fonts: chosenFonts() };
      save(await documents.ask(request, format), kDocumentTypes[format], `tilemo.${format}`);
    } catch (error) {
      showStatus(`保存できません。 / Could not download: ${error.message}`);
    }
    return;
  }
  const shiftJis = format === 'shift_jis';
  if (shiftJis && !shown.artCp932.length) {
    showStatus('Shift-JIS にない文字がセルにあります。 / A cell holds a character that Shift-JIS lacks.');
    return;
  }
  save(shiftJis ? shown.artCp932 : shown.art, `text/plain;charset=${shiftJis ? 'shift_jis' : 'utf-8'}`, 'tilemo.txt');
});

function showCellsNote(uneven) {
  controls.cellsNote.hidden = !uneven;
}

function showChatCount(art) {
  if (!art) {
    showText(controls.chatCount, '');
    return;
  }
  const characters = chatLength(chatText(art));
  const c = characters.toLocaleString('en');
  showText(controls.chatCount, `${c} 文字 / ${c} ${characters === 1 ? 'character' : 'characters'}`);
}

controls.copyChat.addEventListener('click', async () => {
  await drawn();
  if (refuseWithoutArt('コピーできません。', 'Nothing to copy')) return;
  try {
    await navigator.clipboard.writeText(chatText(shown.art));
    showStatus('チャット用にコピーしました。 / Copied for chat.', true);
  } catch (error) {
    showStatus(`コピーできません。 / Could not copy: ${error.message}`);
  }
});

controls.copyLink.addEventListener('click', async () => {
  keepSettings(controls);
  try {
    await navigator.clipboard.writeText(location.href);
    showStatus('リンクをコピーしました。 / Link copied.', true);
  } catch (error) {
    showStatus(`コピーできません。 / Could not copy: ${error.message}`);
  }
});

// Ctrl+A (⌘A) in the art selects its text, what Copy gives, and not the whole page.
controls.art.addEventListener('keydown', (event) => {
  if (event.key.toLowerCase() !== 'a' || !(event.ctrlKey || event.metaKey) || event.altKey) return;
  event.preventDefault();
  const range = document.createRange();
  range.selectNodeContents(controls.artText);
  getSelection().removeAllRanges();
  getSelection().addRange(range);
});
// The art copied from the page is the art itself, whatever the browser makes of its blocks.
controls.art.addEventListener('copy', (event) => {
  if (!shown || !controls.art.classList.contains('selected')) return;
  event.clipboardData.setData('text/plain', shown.art);
  event.preventDefault();
});
document.addEventListener('selectionchange', () => {
  const selection = getSelection();
  controls.art.classList.toggle('selected', selection.rangeCount > 0 && !selection.isCollapsed &&
    controls.artText.contains(selection.anchorNode));
});

function showZoom() {
  setArtSize(Number(controls.zoom.value));
  controls.zoom.setAttribute('aria-valuetext', `${controls.zoom.value} ピクセル / ${controls.zoom.value} pixels`);
}
controls.zoom.addEventListener('input', () => {
  controls.zoom.dataset.chosen = 'true';
  showZoom();
});
controls.zoom.addEventListener('change', () => keepSettings(controls));

// What the address could not give is said until the font is chosen again.
function showLinkNotes(notes) {
  showText(controls.linkNote, notes.join('\n'));
}
controls.font.addEventListener('change', () => showLinkNotes([]));
const restored = restoreSettings(controls);
if (restored) {
  showLinkNotes(restored);
  keepSettings(controls);
}
// A zoom the address names is the user's: the art is not fitted to its box.
if (controls.zoom.dataset.chosen) artFit.chosen = true;
followAddress(controls, (notes) => {
  showLinkNotes(notes);
  artFit.chosen = Boolean(controls.zoom.dataset.chosen);
  showZoom();
  preview.setColors(colors());
  showCellsInUse();
  controlsChanged();
});
showCellsInUse();  // a reload may keep the box ticked
showZoom();        // and the slider where it was
preview.setColors(colors());
if (!controls.font.options.length) {
  showStatus('フォントがありません。手持ちのフォントを選んでください。 / No fonts here: choose your own font.');
}
request();

// Every listed font's art of the text at once, small, each a button that chooses its font.
// Drawn by the page's worker, with one copy of the core, and only while the gallery is open,
// since it fetches every font (IPAGothic is 6 MB).
import { ArtPreview } from './art_preview.js';
import { endFontLoading, showFontLoading } from './font_loading.js';

const kGallerySize = 3;  // pixels a row of text: the art small, as a picture of the font

export class FontGallery {
  /// details: the gallery's <details>; list: where its buttons go; fontSelect: the font list;
  /// values(): the render request's fields other than the fonts; worker: the core's worker,
  /// whose answers to the gallery's requests the page hands to received().
  constructor({ details, list, fontSelect, values, worker }) {
    Object.assign(this, { details, list, fontSelect, values, worker });
    this.pending = new Map();  // request id ('gallery-N', apart from the page's) -> the item it draws
    this.nextId = 1;
    this.stale = false;        // the controls changed while a round was drawn
    details.addEventListener('toggle', () => this.refresh());
  }

  // The listed fonts, the user's own left out: theirs are one click away in the list already.
  listedFonts() {
    return [...this.fontSelect.options].filter((option) => !option.dataset.own && option.dataset.files);
  }

  // One button a font, made once; a later round only fills in their art.
  items() {
    if (!this.list.childElementCount) {
      for (const option of this.listedFonts()) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'gallery-item';
        button.dataset.font = option.value;
        const name = document.createElement('span');
        name.className = 'gallery-name';
        name.textContent = option.textContent;
        // The art as a picture, its text kept out of sight beside it.
        const art = document.createElement('div');
        art.className = 'gallery-art';
        art.setAttribute('aria-hidden', 'true');  // its name says what it chooses; the cells say nothing
        const picture = document.createElement('div');
        const text = document.createElement('pre');
        text.className = 'gallery-text';
        art.append(picture, text);
        button.preview = new ArtPreview(picture);
        button.preview.setSize(kGallerySize);
        const state = document.createElement('span');
        state.className = 'gallery-state';
        button.append(name, state, art);
        button.addEventListener('click', () => {
          this.fontSelect.value = option.value;
          this.fontSelect.dispatchEvent(new Event('change', { bubbles: true }));
        });
        this.list.append(button);
      }
    }
    return [...this.list.children];
  }

  /// Draws the gallery again for the controls' values, when it is open.
  refresh() {
    if (!this.details.open) return;
    for (const item of this.items()) item.setAttribute('aria-pressed', String(item.dataset.font === this.fontSelect.value));
    if (this.pending.size) {
      this.stale = true;  // one round at a time; the newest values are drawn once it ends
      return;
    }
    this.stale = false;
    const values = this.values();
    for (const item of this.items()) {
      const option = [...this.fontSelect.options].find((o) => o.value === item.dataset.font);
      const id = `gallery-${this.nextId++}`;
      this.pending.set(id, item);
      this.worker.postMessage({ ...values, type: 'render', id, fonts: option.dataset.files.split(' ') });
    }
  }

  /// Whether the answer of this id is the gallery's.
  handles(id) {
    return typeof id === 'string' && id.startsWith('gallery-');
  }

  received(data) {
    const item = this.pending.get(data.id);
    if (!item) return;
    const state = item.querySelector('.gallery-state');
    if (data.type === 'loading') {
      showFontLoading(state, '', { engine: data.engine });
      return;
    }
    endFontLoading(state);
    this.pending.delete(data.id);
    const drawn = data.type === 'render' && data.art;
    item.querySelector('.gallery-text').textContent = drawn ? data.art : '';
    const { ink, blank } = this.values();
    item.preview.show(drawn ? data.picture : null, { ink, blank });
    // No art: the reason in its place, as the page's status words it.
    state.textContent = data.type === 'render' ? (data.art ? '' : data.status) : data.message;
    if (!this.pending.size && this.stale) this.refresh();
  }
}

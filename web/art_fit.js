// Art wider than its box is shown smaller until it fits, while the user has not chosen a zoom:
// on a phone the whole art is seen at first, and the zoom slider enlarges it again.
const kFittedLeast = 2;  // pixels: below this a cell is no longer told from its neighbours

export class ArtFit {
  constructor(art, zoom, setSize) {
    this.art = art;
    this.zoom = zoom;
    this.setSize = setSize;
    this.chosen = false;  // the user moved the slider: their zoom stays
    zoom.addEventListener('input', () => { this.chosen = true; });
    window.addEventListener('resize', () => this.fit());
  }

  /// Sizes the art shown to its box's width, at most the slider's starting size.
  fit() {
    if (this.chosen) return;
    const largest = Number(this.zoom.defaultValue);
    this.setSize(largest);
    const style = getComputedStyle(this.art);
    const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const available = this.art.clientWidth - padding;
    const needed = this.art.scrollWidth - padding;
    if (needed <= available || needed <= 0) {
      this.zoom.value = String(largest);
      return;
    }
    // The art's width grows with its font size; a tenth of a pixel less keeps rounding inside.
    const size = Math.max(kFittedLeast, Math.floor((largest * available / needed) * 10) / 10 - 0.1);
    this.setSize(size);
    this.zoom.value = String(Math.round(size));
  }
}

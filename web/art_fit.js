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
    // One measure at the size shown: the art's width grows with its font size, so the size that
    // fits follows from it without laying the art out again at the largest size first.
    const style = getComputedStyle(this.art);
    const current = parseFloat(style.fontSize);
    const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const available = this.art.clientWidth - padding;
    // The widest block's own width (blocks are as wide as their rows): the box's scroll width
    // is never less than the box, so it cannot tell how much narrower the art is.
    let needed = 0;
    for (const block of this.art.children) needed = Math.max(needed, block.offsetWidth);
    let size = largest;
    if (needed > 0 && needed * largest / current > available) {
      // A tenth of a pixel less keeps the rounding of each cell's width inside the box.
      size = Math.max(kFittedLeast, Math.floor((current * available / needed) * 10) / 10 - 0.1);
    }
    this.setSize(size);
    this.zoom.value = String(Math.round(size));
  }
}

// Art wider than its box is shown smaller until it fits, while the user has not chosen a zoom:
// on a phone the whole art is seen at first, and the zoom slider enlarges it again.

export class ArtFit {
  /// art: the art's box; preview: its picture (ArtPreview); setSize(size): shows the art at a size.
  constructor(art, zoom, preview, setSize) {
    Object.assign(this, { art, zoom, preview, setSize });
    this.chosen = false;  // the user moved the slider (or a link set it): their zoom stays
    zoom.addEventListener('input', () => { this.chosen = true; });
    window.addEventListener('resize', () => this.fit());
  }

  /// Sizes the art to its box's width, at most the slider's starting size.
  fit() {
    if (this.chosen) return;
    const style = getComputedStyle(this.art);
    const available = this.art.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const size = this.preview.fittingSize(available, Number(this.zoom.defaultValue));
    this.setSize(size);
    this.zoom.value = String(Math.round(size));
  }
}

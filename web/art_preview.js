// The art as a picture: every pixel the core drew, painted on canvases, each a whole number of
// screen pixels, so that every row is as wide as the next whatever cells, packing or shades are
// chosen, and the art stays sharp at every zoom. The text of the art is what Copy gives.

// The most screen pixels across or down one canvas: a long line is painted as several, well
// within what any browser paints.
const kMostTileSide = 4096;

function rgbOf(hex) {
  const value = parseInt(hex.slice(1), 16);
  return [(value >> 16) & 255, (value >> 8) & 255, value & 255];
}

/// One picture's geometry at a zoom: the screen pixels (device pixels) of one art pixel.
export function pixelScreenSize(picture, size, ratio = window.devicePixelRatio || 1) {
  return {
    across: Math.max(1, Math.round(picture.pixelWidth * size * ratio)),
    down: Math.max(1, Math.round(picture.pixelHeight * size * ratio)),
  };
}

export class ArtPreview {
  /// box: the element the picture goes in.
  constructor(box) {
    this.box = box;
    this.picture = null;  // { pixels, blocks, pixelWidth, pixelHeight }
    this.colors = { ink: '#000000', blank: '#ffffff' };
    this.size = 12;
    // Tiles are painted when they come near the view: long art costs no memory out of sight.
    this.observer = new IntersectionObserver((entries) => {
      for (const entry of entries) {
        if (!entry.isIntersecting) continue;
        this.observer.unobserve(entry.target);
        this.paintTile(entry.target);
      }
    }, { rootMargin: '800px' });
  }

  /// The widest block, in art pixels.
  widestBlock() {
    let widest = 0;
    const blocks = this.picture?.blocks || [];
    for (let i = 0; i < blocks.length; i += 2) widest = Math.max(widest, blocks[i]);
    return widest;
  }

  /// The largest size, at most `largest`, whose picture is no wider than `available` CSS pixels.
  fittingSize(available, largest) {
    const widest = this.widestBlock();
    if (!widest) return largest;
    const ratio = window.devicePixelRatio || 1;
    const { across } = pixelScreenSize(this.picture, largest, ratio);
    if (widest * across <= available * ratio) return largest;
    // The most screen pixels an art pixel may take, and the size that gives exactly that many.
    const fitting = Math.max(1, Math.floor((available * ratio) / widest));
    return Math.min(largest, fitting / (this.picture.pixelWidth * ratio));
  }

  /// Shows a new picture (null: none) in the colours.
  show(picture, colors) {
    this.picture = picture;
    if (colors) this.colors = colors;
    this.layOut();
  }

  /// Paints the picture again at `size` CSS pixels a row of text.
  setSize(size) {
    if (size === this.size) return;
    this.size = size;
    this.layOut();
  }

  setColors(colors) {
    this.colors = colors;
    this.layOut();
  }

  // The blocks, one below the other an empty text row apart, each cut into tiles that are
  // painted once in view.
  layOut() {
    this.observer.disconnect();
    const fragment = document.createDocumentFragment();
    const picture = this.picture;
    if (picture) {
      const ratio = window.devicePixelRatio || 1;
      const { across, down } = pixelScreenSize(picture, this.size, ratio);
      const tileColumns = Math.max(1, Math.floor(kMostTileSide / across));
      const tileRows = Math.max(1, Math.floor(kMostTileSide / down));
      let offset = 0;
      for (let b = 0; b < picture.blocks.length; b += 2) {
        const width = picture.blocks[b];
        const height = picture.blocks[b + 1];
        const block = document.createElement('div');
        block.className = 'picture-block';
        for (let top = 0; top < height; top += tileRows) {
          const band = document.createElement('div');
          band.className = 'picture-band';
          for (let left = 0; left < width; left += tileColumns) {
            const tile = document.createElement('canvas');
            const columns = Math.min(tileColumns, width - left);
            const rows = Math.min(tileRows, height - top);
            tile.width = columns * across;
            tile.height = rows * down;
            tile.style.width = `${tile.width / ratio}px`;
            tile.style.height = `${tile.height / ratio}px`;
            tile.tile = { offset, width, left, top, columns, rows, across, down };
            band.append(tile);
          }
          block.append(band);
        }
        fragment.append(block);
        offset += width * height;
      }
    }
    this.box.replaceChildren(fragment);
    for (const tile of this.box.querySelectorAll('canvas')) this.observer.observe(tile);
  }

  // Paints a tile: its art pixels at one canvas pixel each, then enlarged by whole screen
  // pixels without smoothing.
  paintTile(tile) {
    const { offset, width, left, top, columns, rows, across, down } = tile.tile;
    const ink = rgbOf(this.colors.ink);
    const blank = rgbOf(this.colors.blank);
    const image = new ImageData(columns, rows);
    const data = image.data;
    const pixels = this.picture.pixels;
    for (let y = 0; y < rows; ++y) {
      const from = offset + (top + y) * width + left;
      for (let x = 0; x < columns; ++x) {
        const share = pixels[from + x] / 255;
        const at = (y * columns + x) * 4;
        for (let c = 0; c < 3; ++c) data[at + c] = Math.round(blank[c] + (ink[c] - blank[c]) * share);
        data[at + 3] = 255;
      }
    }
    const context = tile.getContext('2d');
    if (across === 1 && down === 1) {
      context.putImageData(image, 0, 0);
    } else {
      const small = document.createElement('canvas');
      small.width = columns;
      small.height = rows;
      small.getContext('2d').putImageData(image, 0, 0);
      context.imageSmoothingEnabled = false;
      context.drawImage(small, 0, 0, columns * across, rows * down);
    }
    tile.dataset.painted = 'true';
  }
}

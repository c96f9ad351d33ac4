// The art is hundreds of ■ and □ that a screen reader would read one by one: the box is an
// image to it, named by the text it draws and its size, in both of the page's languages.
// Its text stays in the page, to select and copy.

const kMostNamed = 40;  // characters of the text the name quotes

/// Names the art box after the text drawn and its size in cells, and says how many characters
/// of the text the font lacks (left out of the art); with no art, says so.
export function nameArt(box, text, columns, rows, missing = 0) {
  if (!rows) {
    box.setAttribute('aria-label', '絵はありません / No art');
    return;
  }
  const oneLine = text.replace(/\s+/g, ' ').trim();
  const quoted = [...oneLine].length > kMostNamed ? `${[...oneLine].slice(0, kMostNamed).join('')}…` : oneLine;
  const count = missing.toLocaleString('en');
  const lacking = missing ? [`、フォントにない ${count} 文字を除く`,
    `, without ${count} ${missing === 1 ? 'character' : 'characters'} not in the font`] : ['', ''];
  box.setAttribute('aria-label',
    `${quoted}、${columns}×${rows} セル${lacking[0]} / ${quoted}, ${columns}×${rows} cells${lacking[1]}`);
}

// How much art there is, beside Copy: its characters (line ends not counted) and its lines.

/// The art's characters, by code point, line ends left out, and its lines (each ends with LF).
export function countArt(art) {
  let lines = 0;
  let characters = 0;
  // By UTF-16 code unit, not by spreading the string: art may be millions of characters long.
  for (let i = 0; i < art.length; ++i) {
    const unit = art.charCodeAt(i);
    if (unit === 0x0a) ++lines;
    else if (unit < 0xdc00 || unit > 0xdfff) ++characters;  // a low surrogate ends a pair counted once
  }
  if (art && !art.endsWith('\n')) ++lines;
  return { characters, lines };
}

/// Shows the count of the art, or nothing when there is no art.
export function showArtCount(element, art) {
  if (!art) {
    element.textContent = '';
    return;
  }
  const { characters, lines } = countArt(art);
  const c = characters.toLocaleString('en');
  const l = lines.toLocaleString('en');
  element.textContent = `${c} 文字・${l} 行 / ${c} ${characters === 1 ? 'character' : 'characters'}, ` +
    `${l} ${lines === 1 ? 'line' : 'lines'}`;
}

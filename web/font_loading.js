// Says that a font is being fetched, in a status of its own beside the font list: a large font
// on a slow link takes seconds, and the art waits for it.

/// Shows the loading state for the font named `label`.
export function showFontLoading(element, label) {
  element.textContent = `${label ? `${label}: ` : ''}読み込み中… / Loading…`;
  element.classList.add('loading');
}

/// Ends the loading state.
export function endFontLoading(element) {
  if (!element.textContent) return;
  element.textContent = '';
  element.classList.remove('loading');
}

// Says that a font is being fetched, in a status of its own beside the font list: a large font
// on a slow link takes seconds, and the art waits for it. The first outline font waits for the
// engine that draws outline fonts as well, which the page loads only then.

/// Shows the loading state for the font named `label`; with engine, that of the outline engine.
export function showFontLoading(element, label, { engine = false } = {}) {
  const what = engine
    ? 'アウトラインフォントのエンジンを読み込み中… / Loading the outline font engine…'
    : '読み込み中… / Loading…';
  element.textContent = `${label ? `${label}: ` : ''}${what}`;
  element.classList.add('loading');
}

/// Ends the loading state.
export function endFontLoading(element) {
  if (!element.textContent) return;
  element.textContent = '';
  element.classList.remove('loading');
}

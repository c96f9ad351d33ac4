// An input method composes a character over several keystrokes (romaji "n", "ni", then 日):
// what the field holds meanwhile is not the user's text, and drawing it would flash a message
// and a missing "n" on every key. Chromium fires input with isComposing set between
// compositionstart and compositionend, and no input after compositionend, so the text is
// taken at compositionend.

/// Calls changed on every input to the control that is not part of a composition, and once
/// when a composition ends.
export function onInputOutsideComposition(control, changed) {
  let composing = false;
  control.addEventListener('compositionstart', () => { composing = true; });
  control.addEventListener('compositionend', () => {
    composing = false;
    changed();
  });
  control.addEventListener('input', (event) => {
    if (!composing && !event.isComposing) changed();
  });
}

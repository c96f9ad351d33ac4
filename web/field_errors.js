// A message that refuses a field's value is tied to that field: the field is marked invalid and
// described by the message, so that a screen reader says why when the field is reached.

/// Marks the control of the id (none: '') invalid and described by the message element; every
/// other control of `ids` is valid again, its own descriptions kept.
export function markInvalidField(ids, invalidId, messageId) {
  for (const id of ids) {
    const control = document.getElementById(id);
    const invalid = id === invalidId;
    const described = (control.getAttribute('aria-describedby') || '').split(' ')
      .filter((name) => name && name !== messageId);
    if (invalid) {
      control.setAttribute('aria-invalid', 'true');
      described.push(messageId);
    } else {
      control.removeAttribute('aria-invalid');
    }
    if (described.length) control.setAttribute('aria-describedby', described.join(' '));
    else control.removeAttribute('aria-describedby');
  }
}

// The page's settings in its address, after '#': name=value pairs joined by '&', each value
// encoded with encodeURIComponent, so that a link reproduces the art. The last settings are
// also kept in localStorage, for a visit whose address has none; the address always wins.
const kStorageKey = 'tilemo-settings';

// Each key's control: its value as the page keeps it, and how it is put back. A key whose value
// is null is left out of the address.
function keys(controls) {
  const field = (control) => ({
    read: () => control.value,
    write: (value) => { control.value = value; },
    fallback: control.defaultValue,
  });
  // A colour as #rrggbb; anything else is the control's default.
  const color = (control) => ({
    read: () => control.value,
    write: (value) => { control.value = /^#[0-9a-f]{6}$/i.test(value) ? value.toLowerCase() : control.defaultValue; },
    fallback: control.defaultValue,
  });
  return {
    text: field(controls.text),
    fg: field(controls.fg),
    bg: field(controls.bg),
    // A font by its name. The user's own fonts do not travel in a link: one that is not here
    // is named, and the first listed font drawn with instead.
    font: {
      read: () => controls.font.value || null,
      write: (value, notes) => {
        const listed = [...controls.font.options].find((o) => o.value === value && !o.dataset.own);
        controls.font.value = listed ? value : controls.font.options[0]?.value ?? '';
        if (!listed && value) notes.push(fontNotHere(value, controls.font.value));
      },
      fallback: controls.font.options[0]?.value ?? '',
    },
    wrap: field(controls.width),
    widen: {
      read: () => (controls.widen.checked ? '1' : null),
      write: (value) => { controls.widen.checked = value === '1'; },
      fallback: null,
    },
    size: field(controls.size),
    trim: {
      read: () => (controls.trim.checked ? '1' : null),
      write: (value) => { controls.trim.checked = value === '1'; },
      fallback: null,
    },
    // A packing the list has, by its name; none is left out.
    pack: {
      read: () => (controls.pack.value === 'none' ? null : controls.pack.value),
      write: (value) => {
        controls.pack.value = [...controls.pack.options].some((o) => o.value === value) ? value : 'none';
      },
      fallback: null,
    },
    vertical: {
      read: () => (controls.vertical.checked ? '1' : null),
      write: (value) => { controls.vertical.checked = value === '1'; },
      fallback: null,
    },
    // The download's format, by the name the list has; text in UTF-8 is left out.
    format: {
      read: () => (controls.encoding.value === 'utf-8' ? null : controls.encoding.value),
      write: (value) => {
        controls.encoding.value = [...controls.encoding.options].some((o) => o.value === value) ? value : 'utf-8';
      },
      fallback: null,
    },
    // A zoom the user chose; otherwise the art is fitted to its box and the key left out.
    zoom: {
      read: () => (controls.zoom.dataset.chosen ? controls.zoom.value : null),
      write: (value) => {
        if (value === null || !/^\d+$/.test(value)) {
          delete controls.zoom.dataset.chosen;
          controls.zoom.value = controls.zoom.defaultValue;
          return;
        }
        controls.zoom.value = value;
        controls.zoom.dataset.chosen = 'true';
      },
      fallback: null,
    },
    ink: color(controls.ink),
    blank: color(controls.blank),
    // Shades in use: their cells; otherwise the two cells are drawn with and the key is left out.
    shades: {
      read: () => (controls.shaded.checked ? controls.shades.value : null),
      write: (value) => {
        controls.shaded.checked = value !== null;
        controls.shades.value = value ?? controls.shades.defaultValue;
      },
      fallback: null,
    },
  };
}

function fontNotHere(name, instead) {
  return `フォント「${name}」はここにありません (手持ちのフォントはリンクでは送られません)。${instead} で描きます。 / ` +
    `The font "${name}" is not here (your own fonts do not travel in links): drawn in ${instead}.`;
}

// Each run of escapes that is UTF-8 decoded; a '%' that starts no escape, or escapes that are
// no UTF-8, stay as typed: a link cut or mistyped keeps the rest of its text.
function decodeLeniently(text) {
  return text.replace(/(?:%[0-9a-f]{2})+/gi, (run) => {
    try {
      return decodeURIComponent(run);
    } catch {
      return run;
    }
  });
}

/// The settings of an address's fragment (without '#'), by key; keys the page does not know are
/// passed over.
export function parseSettings(fragment) {
  const settings = {};
  for (const pair of fragment.split('&')) {
    const equals = pair.indexOf('=');
    if (equals <= 0) continue;
    settings[decodeLeniently(pair.slice(0, equals))] = decodeLeniently(pair.slice(equals + 1));
  }
  return settings;
}

/// The fragment that reproduces the controls: the text always, the other keys when they differ
/// from the page's defaults.
export function settingsFragment(controls) {
  const pairs = [];
  for (const [key, { read, fallback }] of Object.entries(keys(controls))) {
    const value = read();
    if (value === null || (key !== 'text' && value === fallback)) continue;
    pairs.push(`${key}=${encodeURIComponent(value)}`);
  }
  return pairs.join('&');
}

/// Sets the controls from settings, every key left out to its default: a reload's remembered
/// form values do not outlive an address that says otherwise.
function applySettings(controls, settings) {
  const notes = [];
  for (const [key, { write, fallback }] of Object.entries(keys(controls))) {
    write(Object.hasOwn(settings, key) ? settings[key] : fallback, notes);
  }
  return notes;
}

function storedFragment() {
  try {
    return localStorage.getItem(kStorageKey) || '';
  } catch {
    return '';  // storage turned off, or a sandboxed frame
  }
}

/// Sets the controls from the address, or from the last settings when it has none. Resolves
/// to null when neither held settings, else to what the user is told of them (a font not here).
export function restoreSettings(controls) {
  const fragment = location.hash.slice(1) || storedFragment();
  if (!fragment) return null;
  return applySettings(controls, parseSettings(fragment));
}

/// Puts the controls' settings in the address, in place (no new history entry per key), and
/// keeps them for the next visit.
export function keepSettings(controls) {
  const fragment = settingsFragment(controls);
  history.replaceState(history.state, '', `#${fragment}`);
  try {
    localStorage.setItem(kStorageKey, fragment);
  } catch {
    // Without storage the address alone keeps them.
  }
}

/// Follows an address the user edits or a link followed within the page: its settings are set
/// and then `changed` is called with what the user is told of them.
export function followAddress(controls, changed) {
  window.addEventListener('hashchange', () => {
    changed(applySettings(controls, parseSettings(location.hash.slice(1))));
  });
}

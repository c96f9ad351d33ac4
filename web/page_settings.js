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
  return {
    text: field(controls.text),
    fg: field(controls.fg),
    bg: field(controls.bg),
    // A listed font by its name; the user's own fonts cannot travel in a link.
    font: {
      read: () => (controls.font.selectedOptions[0]?.dataset.own ? null : controls.font.value || null),
      write: (value) => {
        const listed = [...controls.font.options].find((o) => o.value === value && !o.dataset.own);
        if (listed) controls.font.value = value;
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

/// The settings of an address's fragment (without '#'), by key; pairs that do not decode and
/// keys the page does not know are passed over.
export function parseSettings(fragment) {
  const settings = {};
  for (const pair of fragment.split('&')) {
    const equals = pair.indexOf('=');
    if (equals <= 0) continue;
    try {
      settings[decodeURIComponent(pair.slice(0, equals))] = decodeURIComponent(pair.slice(equals + 1));
    } catch {
      // A malformed escape (a '%' not followed by two hex digits): that pair alone is dropped.
    }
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
  for (const [key, { write, fallback }] of Object.entries(keys(controls))) {
    write(Object.hasOwn(settings, key) ? settings[key] : fallback);
  }
}

function storedFragment() {
  try {
    return localStorage.getItem(kStorageKey) || '';
  } catch {
    return '';  // storage turned off, or a sandboxed frame
  }
}

/// Sets the controls from the address, or from the last settings when it has none. True when
/// either held settings.
export function restoreSettings(controls) {
  const fragment = location.hash.slice(1) || storedFragment();
  if (!fragment) return false;
  applySettings(controls, parseSettings(fragment));
  return true;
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
/// and then `changed` is called.
export function followAddress(controls, changed) {
  window.addEventListener('hashchange', () => {
    applySettings(controls, parseSettings(location.hash.slice(1)));
    changed();
  });
}

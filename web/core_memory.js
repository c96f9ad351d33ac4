// The worker's way of handing strings and bytes to the core. Every allocation is checked: a
// failed _malloc returns 0, and writing there overwrites the core's own memory (its function
// table and stack), after which every call fails until the page is reloaded.

/// The core's memory is full: nothing was written, and the core goes on as before.
export class CoreMemoryFull extends Error {
  constructor() {
    super('メモリが足りません。 / Out of memory.');
  }
}

function allocate(core, size) {
  const pointer = core._malloc(Math.max(size, 1));
  if (!pointer) throw new CoreMemoryFull();
  return pointer;
}

/// Calls use with a pointer to the text as a C string, freed afterwards.
export function withCString(core, text, use) {
  const size = core.lengthBytesUTF8(text) + 1;
  const pointer = allocate(core, size);
  try {
    core.stringToUTF8(text, pointer, size);
    return use(pointer);
  } finally {
    core._free(pointer);
  }
}

/// Calls use with a pointer to a copy of the bytes, freed afterwards.
export function withBytes(core, bytes, use) {
  const pointer = allocate(core, bytes.byteLength);
  try {
    core.HEAPU8.set(bytes, pointer);
    return use(pointer);
  } finally {
    core._free(pointer);
  }
}

/// A string the core may go without: null passes as a null pointer.
export function withOptionalCString(core, text, use) {
  return text === null ? use(0) : withCString(core, text, use);
}

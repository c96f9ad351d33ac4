// The art as a document to save: a picture (PNG, SVG) or a web page, drawn by the core for the
// controls as they are, the bytes tilemo --format writes; and saving any bytes as a download.

/// What each document is sent as, by its format's name.
export const kDocumentTypes = { png: 'image/png', svg: 'image/svg+xml', html: 'text/html;charset=utf-8' };

/// The documents asked of the core's worker, answered by id (apart from the page's art, 'document-N').
export class DocumentRequests {
  constructor(worker) {
    this.worker = worker;
    this.waiting = new Map();  // id -> { resolve, reject }
    this.nextId = 1;
  }

  /// Resolves to the document's bytes for the render request's fields, in the format.
  ask(request, format) {
    return new Promise((resolve, reject) => {
      const id = `document-${this.nextId++}`;
      this.waiting.set(id, { resolve, reject });
      this.worker.postMessage({ ...request, type: 'export', id, format });
    });
  }

  /// Whether the worker's answer of this id is a document's.
  handles(id) {
    return this.waiting.has(id);
  }

  answered(data) {
    if (data.type === 'loading') return;
    const { resolve, reject } = this.waiting.get(data.id);
    this.waiting.delete(data.id);
    if (data.type === 'failed') reject(new Error(data.message));
    else if (!data.bytes.length) reject(new Error(data.status));
    else resolve(data.bytes);
  }

  /// Every document still asked for fails with the reason: the core has stopped.
  failAll(why) {
    for (const { reject } of this.waiting.values()) reject(new Error(why));
    this.waiting.clear();
  }
}

/// Saves the bytes as a download of the name.
export function save(bytes, type, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

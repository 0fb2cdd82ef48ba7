/**
 * The resource store: images and files referenced from documents, by URL.
 */

/** One stored resource. */
export interface StoredResource {
  url: string;
  data: ArrayBuffer;
  contentType: string;
  lastModified: number;
  etag: string | null;
  createdAt: number;
}

/** Facade of the "MarkdownEditorFiles" object database. */
export class IndexedDBManager {
  static readonly DB_NAME = 'MarkdownEditorFiles';
  static readonly DB_VERSION = 1;
  static readonly STORE_NAME = 'files';
  initDB(): Promise<IDBDatabase> { throw new Error('not implemented'); }
  saveFile(url: string, data: ArrayBuffer, contentType: string, lastModified?: number, etag?: string | null): Promise<void> { throw new Error('not implemented'); }
  getFile(url: string): Promise<StoredResource | undefined> { throw new Error('not implemented'); }
  deleteFile(url: string): Promise<void> { throw new Error('not implemented'); }
  clearAll(): Promise<void> { throw new Error('not implemented'); }
  getAllFiles(): Promise<StoredResource[]> { throw new Error('not implemented'); }
  createBlobURL(data: BlobPart, contentType: string): string { throw new Error('not implemented'); }
  revokeBlobURL(url: string): void { throw new Error('not implemented'); }
}

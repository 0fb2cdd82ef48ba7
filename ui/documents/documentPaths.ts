/**
 * Shared routines of the document operations on the list `files`: missing
 * parent folders, unique names, name checks and subtree rename and removal.
 * They change only the in-memory list; the caller writes it.
 */
import { newFolderRecord, type FileRecord } from './fileRecord';
import { documentState } from './documentState';
import { joinPath, parentPath } from './enginePaths';

/**
 * Appends a folder record for every missing ancestor of `path`, from the top
 * down, so that a/b is created before a document a/b/c. Returns the records
 * added.
 */
export function ensureParentFolders(path: string, now: number = Date.now()): FileRecord[] {
  const parent = parentPath(path);
  if (parent === '') return [];
  const files = documentState.files;
  if (files.some((record) => record.type === 'folder' && record.name === parent)) return [];
  const added = ensureParentFolders(parent, now);
  const folder = newFolderRecord(parent, now);
  files.push(folder);
  return [...added, folder];
}

/** The base itself when folder/base is free, else base2, base3, ... (no separator). */
export function uniqueNameInFolder(base: string, folderPath: string): string {
  const names = new Set(documentState.files.map((record) => record.name));
  if (!names.has(joinPath(folderPath, base))) return base;
  for (let n = 2; ; n += 1) {
    const candidate = `${base}${n}`;
    if (!names.has(joinPath(folderPath, candidate))) return candidate;
  }
}

/** Whether a record other than `ownId` already has the name folder/base. */
export function isNameTaken(base: string, folderPath: string, ownId: string | null): boolean {
  const name = joinPath(folderPath, base);
  return documentState.files.some((record) => record.name === name && record.id !== ownId);
}

/** Whether `name` is `path` itself or lies beneath it. */
function isInSubtree(name: string, path: string): boolean {
  return name === path || name.startsWith(`${path}/`);
}

/**
 * Removes the record named `path` and every record beneath it (docs/x, not
 * docs2/y) and forgets their companion entries. Returns the removed records.
 */
export function removeSubtree(path: string): FileRecord[] {
  const files = documentState.files;
  const removed: FileRecord[] = [];
  let kept = 0;
  for (const record of files) {
    if (isInSubtree(record.name, path)) removed.push(record);
    else files[kept++] = record;
  }
  files.length = kept;
  for (const record of removed) {
    delete documentState.lastSyncedContent[record.id];
    delete documentState.unsavedChanges[record.id];
  }
  return removed;
}

/** Gives `newPath` to the record named `oldPath` and moves every record beneath it along. */
export function renameSubtree(oldPath: string, newPath: string): void {
  for (const record of documentState.files) {
    if (record.name === oldPath) record.name = newPath;
    else if (record.name.startsWith(`${oldPath}/`)) record.name = newPath + record.name.slice(oldPath.length);
  }
}

/**
 * Shared routines of the document operations: parent folders, unique names,
 * name checks and subtree rename/removal. Path cutting goes through the text
 * engine's path methods.
 */
import type { FileRecord } from './fileRecord';

/** Appends missing ancestor folders of a path, top down; the caller writes the list. */
export function ensureParentFolders(files: FileRecord[], path: string): FileRecord[] { throw new Error('not implemented'); }
/** The base itself, or base2, base3, ... when the folder already holds it. */
export function uniqueNameInFolder(files: FileRecord[], base: string, folderPath: string): string { throw new Error('not implemented'); }
/** Whether any record but `ownId` already has folder/base. */
export function isNameTaken(files: FileRecord[], base: string, folderPath: string, ownId: string | null): boolean { throw new Error('not implemented'); }
/** Removes a folder path and everything beneath it; returns the removed records. */
export function removeSubtree(files: FileRecord[], folderPath: string): FileRecord[] { throw new Error('not implemented'); }
/** Renames a path and every record beneath it. */
export function renameSubtree(files: FileRecord[], oldPath: string, newPath: string): void { throw new Error('not implemented'); }

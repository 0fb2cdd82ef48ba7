/**
 * The move dialog's list of folders: the listing given to the engine's
 * `collectFolderPaths`, and which targets a moved record may not take.
 * DOM-free.
 */
import type { FileRecord } from '../fileRecord';

/** The listing handed to `collectFolderPaths`: "type<TAB>name" per record, one per line. */
export function folderListing(files: readonly FileRecord[]): string {
  return files
    .filter((record) => record && typeof record.name === 'string')
    .map((record) => `${record.type}\t${record.name.replace(/[\n\t]/g, ' ')}`)
    .join('\n');
}

/** Whether `path` is the moved folder itself or lies below it. */
export function isBlockedTarget(path: string, moved: Pick<FileRecord, 'name' | 'type'>): boolean {
  return moved.type === 'folder' && (path === moved.name || path.startsWith(`${moved.name}/`));
}

/**
 * Mirrors renames, moves and deletes on the server for a signed-in user.
 * Every request is fire-and-forget: the sync layer reports its own failures,
 * and nothing is sent while the sync operations are not loaded or no user
 * is signed in.
 */
import { appWindow } from '../../appGlobals';
import type { FileRecord } from '../fileRecord';

const w = appWindow();

/** Whether changes go to the server at all. */
export function mirrorsToServer(): boolean {
  return !!w.currentUser;
}

/** Uploads one record in the background; errors are ignored (the sync layer logs them). */
export function uploadRecord(id: string): Promise<void> {
  if (!mirrorsToServer() || typeof w.syncFileToServer !== 'function') return Promise.resolve();
  return Promise.resolve()
    .then(() => w.syncFileToServer!(id, { background: true }))
    .then(() => undefined, () => undefined);
}

/** Deletes one name on the server (folders as name + "/"). */
export function deleteServerName(name: string): Promise<void> {
  if (!mirrorsToServer() || typeof w.deleteFileFromServer !== 'function') return Promise.resolve();
  return Promise.resolve()
    .then(() => w.deleteFileFromServer!(name))
    .then(() => undefined, () => undefined);
}

/**
 * After a rename or move: a folder deletes its old entry, uploads itself and
 * moves every document below it (old name deleted, new one uploaded); a
 * document deletes its old name and then uploads under the new one.
 */
export function mirrorRename(record: FileRecord, oldPath: string, files: readonly FileRecord[]): void {
  if (!mirrorsToServer()) return;
  if (record.type === 'folder') {
    void deleteServerName(`${oldPath}/`);
    void uploadRecord(record.id);
    const prefix = `${record.name}/`;
    for (const entry of files) {
      if (entry.type !== 'file' || !entry.name.startsWith(prefix)) continue;
      void deleteServerName(oldPath + entry.name.slice(record.name.length));
      void uploadRecord(entry.id);
    }
    return;
  }
  void deleteServerName(oldPath).then(() => uploadRecord(record.id));
}

/**
 * `moveFile`: the move dialog for a record, moving it to the chosen folder.
 */
import { documentState } from '../documentState';
import { moveRecordTo } from './fileActions';
import { showMoveDialog } from './moveDialog';

/** Opens the move dialog for record `id`. */
export function moveFile(id: string): void {
  const record = documentState.files.find((entry) => entry && String(entry.id) === String(id));
  if (!record) return;
  showMoveDialog(record, (target) => void moveRecordTo(record.id, target));
}

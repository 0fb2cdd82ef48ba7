/**
 * The move dialog ("Move to..."): every folder path of the list, drawn with
 * the tree-view kit (keyboard navigation, scrolling and activation are the
 * kit's); the moved folder's own path and everything below it are greyed out
 * and cannot be chosen.
 */
import { Wunderbaum } from 'wunderbaum';
import { appWindow, inlineText } from '../../appGlobals';
import { documentState } from '../documentState';
import type { FileRecord } from '../fileRecord';
import { folderListing, isBlockedTarget } from './folderTargets';
import { TREE_ICON_MAP } from './treeIcons';

const w = appWindow();

let openDialog: { close: () => void } | null = null;

/** Closes the move dialog if it is open. */
export function closeMoveDialog(): void {
  openDialog?.close();
}

/**
 * Shows the move dialog for `record`; `onChoose` receives the chosen folder
 * path ("" for the root). Paths come from the engine's `collectFolderPaths`.
 */
export function showMoveDialog(record: FileRecord, onChoose: (path: string) => void): void {
  closeMoveDialog();
  let folders: string[];
  try {
    folders = w.wasmTextEngineGateway.collectFolderPaths(folderListing(documentState.files));
  } catch (error) {
    console.error('[files] folder list unavailable:', error);
    void w.customAlert?.(inlineText('无法读取文件夹列表', 'The folder list is unavailable'));
    return;
  }
  const overlay = document.createElement('div');
  overlay.className = 'iw-modal-overlay iw-move-dialog';
  const box = document.createElement('div');
  box.className = 'iw-modal-box';
  const title = document.createElement('h3');
  title.className = 'iw-modal-title';
  title.textContent = inlineText('移动到...', 'Move to...');
  const list = document.createElement('div');
  list.className = 'iw-move-list';
  const cancel = document.createElement('button');
  cancel.type = 'button';
  cancel.className = 'iw-button iw-move-cancel';
  cancel.textContent = inlineText('取消', 'Cancel');
  box.append(title, list, cancel);
  overlay.appendChild(box);
  document.body.appendChild(overlay);

  let tree: Wunderbaum | null = null;
  const close = () => {
    if (openDialog?.close !== close) return;
    openDialog = null;
    document.removeEventListener('keydown', onKey, true);
    tree?.destroy();
    overlay.remove();
  };
  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Escape') {
      event.stopPropagation();
      close();
    }
  };
  openDialog = { close };
  cancel.addEventListener('click', close);
  overlay.addEventListener('click', (event) => {
    if (event.target === overlay) close();
  });
  document.addEventListener('keydown', onKey, true);

  const choose = (path: string) => {
    close();
    onChoose(path);
  };
  tree = new Wunderbaum({
    element: list as HTMLDivElement,
    id: 'moveTargets',
    debugLevel: 1,
    iconMap: TREE_ICON_MAP,
    adjustHeight: false,
    selectMode: 'single',
    quicksearch: true,
    source: folders.map((path) => {
      const blocked = isBlockedTarget(path, record);
      return {
        title: path === '' ? inlineText('根目录', 'Root') : path,
        key: `move:${path}`,
        type: 'folder',
        icon: TREE_ICON_MAP.folder,
        path,
        blocked,
        classes: blocked ? 'iw-move-blocked' : undefined,
        unselectable: blocked,
      };
    }),
    beforeActivate: (e) => (e.node.data.blocked ? false : undefined),
    activate: (e) => {
      if (!e.node.data.blocked) choose(String(e.node.data.path));
    },
    click: (e) => {
      if (e.node?.data.blocked) {
        void w.customAlert?.(inlineText('不能将文件夹移动到自身或其子目录中', 'Cannot move folder to itself or its subdirectory'));
        return false;
      }
      if (e.node && e.node.isActive()) choose(String(e.node.data.path));
      return undefined;
    },
  });
}

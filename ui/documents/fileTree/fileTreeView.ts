/**
 * The file tree panel: draws `files` with the tree-view kit (wunderbaum) from
 * the sorted node list, and turns the kit's events into the file list's
 * rules — opening documents, toggling folders, the node menu button, the
 * inline preview line of file-management mode, keyboard rename and the
 * context menu.
 */
import { Wunderbaum } from 'wunderbaum';
import 'wunderbaum/dist/wunderbaum.css';
import './fileTree.css';
import { appWindow, callIfPresent, inlineText, notify } from '../../appGlobals';
import { passTextEngineGate, type ReadinessScope } from '../../engine/engineReadiness';
import { documentState } from '../documentState';
import { basenamePath, parentPath } from '../enginePaths';
import type { FileRecord } from '../fileRecord';
import {
  createFileInFolder,
  createFolderInFolder,
  deleteFile,
  moveRecordTo,
  renameFile,
  renameInPlace,
  reorder,
} from './fileActions';
import { fileOrders, loadOrders } from './ordersRecord';
import { showMoveDialog } from './moveDialog';
import { TREE_ICON_MAP } from './treeIcons';
import { registerTreeHooks, type SelectedNodeInfo } from './treeHooks';
import { closeTreeMenu, menuEntriesFor, showTreeMenu, type MenuEntryId } from './treeMenu';
import { buildTreeNodes, inlinePreview, nestTreeNodes, sortTreeNodes, type NestedTreeNode, type TreeNode } from './treeNodes';
import { onTreeDrawn } from './fileListSearch';
import { bindManagementButton } from './managementRing';

type KitNode = Wunderbaum['root'];

const w = appWindow();

/** Folder toggles closer together than this are ignored, in ms (a double tap would undo itself). */
export const TOGGLE_GUARD_MS = 300;
/** Row heights of the kit: one line, or two lines with the preview in file-management mode. */
const ROW_HEIGHT_PX = 28;
const TALL_ROW_HEIGHT_PX = 46;

const view = {
  tree: null as Wunderbaum | null,
  nodes: [] as TreeNode[],
  records: new Map<string, FileRecord>(),
  tallRows: false,
  drawnOnce: false,
  lastToggleAt: 0,
};

/** The current tree, if drawn (search and tests). */
export function currentTree(): Wunderbaum | null {
  return view.tree;
}

/** The node list of the last drawing. */
export function currentNodes(): readonly TreeNode[] {
  return view.nodes;
}

function toKitNodes(nodes: NestedTreeNode[]): Record<string, unknown>[] {
  return nodes.map((node) => ({
    title: node.text,
    key: node.id,
    type: node.type,
    expanded: false,
    path: node.data.path,
    isVirtual: node.data.isVirtual,
    order: node.data.order,
    ...(node.type === 'folder' ? { children: toKitNodes(node.children) } : {}),
  }));
}

function nodeIcon(node: KitNode): string {
  if (node.type !== 'folder') return TREE_ICON_MAP.doc;
  return node.expanded ? TREE_ICON_MAP.folderOpen : TREE_ICON_MAP.folder;
}

function formatTime(time: number): string {
  try {
    return new Date(time).toLocaleString();
  } catch {
    return '';
  }
}

/** Adds, once per row element, the menu button and (documents) the preview line. */
function decorateRow(node: KitNode, nodeElem: HTMLElement): void {
  const row = nodeElem.parentElement;
  if (!row || row.querySelector('.iw-node-menu-btn')) return;
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'iw-node-menu-btn';
  button.textContent = '⋮';
  button.title = inlineText('更多操作', 'More actions');
  button.addEventListener('click', (event) => {
    event.stopPropagation();
    event.preventDefault();
    const rect = button.getBoundingClientRect();
    openNodeMenu(node, rect.left, rect.bottom);
  });
  button.addEventListener('dblclick', (event) => event.stopPropagation());
  row.appendChild(button);
  if (node.type === 'file') {
    const record = view.records.get(String(node.key));
    const preview = document.createElement('span');
    preview.className = 'iw-node-preview';
    const empty = inlineText('暂无内容', 'No content');
    preview.textContent = `${inlinePreview(record?.content, empty)}  ${record ? formatTime(record.lastModified) : ''}`.trim();
    const title = nodeElem.querySelector('.wb-title') as HTMLElement | null;
    if (title) preview.style.setProperty('--iw-preview-left', `${title.offsetLeft}px`);
    nodeElem.appendChild(preview);
  }
}

function toggleFolder(node: KitNode): void {
  const now = Date.now();
  if (now - view.lastToggleAt < TOGGLE_GUARD_MS) return;
  view.lastToggleAt = now;
  void node.setExpanded(!node.isExpanded());
}

/** Opens a document chosen in the tree, after an explicit save of the open one. */
async function openChosenDocument(id: string): Promise<void> {
  if (id === documentState.currentFileId) return;
  try {
    if (typeof w.saveCurrentFile === 'function') await w.saveCurrentFile(true);
  } catch (error) {
    console.error('[files] saving before switching documents failed:', error);
  }
  if (typeof w.openFile === 'function') await w.openFile(id);
}

function onNodeChosen(node: KitNode): void {
  if (node.type === 'folder') {
    toggleFolder(node);
    expandActiveFile({ reveal: false });
    return;
  }
  void openChosenDocument(String(node.key)).catch((error) => console.error('[files] opening failed:', error));
}

function selectedInfo(): SelectedNodeInfo | null {
  const node = view.tree?.getActiveNode();
  if (!node) return null;
  return { path: String(node.data.path ?? ''), type: node.type === 'folder' ? 'folder' : 'file' };
}

/**
 * Selects the open document's node without firing the selection event and
 * opens its ancestors (`expandActiveFile`); with `reveal` it is also
 * scrolled into view.
 */
export function expandActiveFile(options: { reveal?: boolean } = {}): void {
  const tree = view.tree;
  if (!tree) return;
  const id = documentState.currentFileId;
  const node = id ? tree.findKey(String(id)) : null;
  if (!node) {
    tree.getActiveNode()?.setActive(false, { noEvents: true });
    return;
  }
  void node.setActive(true, { noEvents: true });
  if (options.reveal !== false) void node.makeVisible({ noAnimation: true });
  else node.visitParents((parent) => {
    if (!parent.isRootNode()) void parent.setExpanded(true);
  });
}

function siblingPaths(node: KitNode): string[] {
  const parent = node.parent ?? view.tree?.root;
  return (parent?.children ?? []).map((child) => String(child.data.path));
}

function alertVirtual(zh: string, en: string): void {
  void w.customAlert?.(inlineText(zh, en));
}

function runMenuEntry(node: KitNode, id: MenuEntryId): void {
  const key = String(node.key);
  const path = String(node.data.path);
  const isVirtual = !!node.data.isVirtual;
  const record = view.records.get(key);
  switch (id) {
    case 'rename':
      if (isVirtual) alertVirtual('虚拟文件夹不可重命名，请先创建为实体文件夹', 'Virtual folder cannot be renamed, please create as real folder first');
      else void renameFile(key);
      break;
    case 'move_up':
    case 'move_down':
      reorder(siblingPaths(node), path, id === 'move_up' ? -1 : 1);
      break;
    case 'move':
      if (isVirtual) alertVirtual('虚拟文件夹不可移动，请先创建为实体文件夹', 'Virtual folder cannot be moved, please create as real folder first');
      else if (record) showMoveDialog(record, (target) => void moveRecordTo(key, target));
      break;
    case 'history':
      if (typeof w.showHistoryModal === 'function') w.showHistoryModal(key, path);
      else notify(inlineText('历史版本需要登录后使用', 'History versions need a signed-in account'), 'info');
      break;
    case 'delete':
      if (isVirtual) alertVirtual('不能直接删除虚拟文件夹，请删除其子内容', 'Cannot delete virtual folder directly, please delete its contents');
      else void deleteFile(key);
      break;
    case 'new_file':
      void createFileInFolder(path);
      break;
    case 'new_folder':
      void createFolderInFolder(path);
      break;
  }
}

/** Opens a node's context menu at (x, y) without selecting the node. */
export function openNodeMenu(node: KitNode, x: number, y: number): void {
  const entries = menuEntriesFor({ type: node.type === 'folder' ? 'folder' : 'file', isVirtual: !!node.data.isVirtual });
  showTreeMenu(entries, x, y, (id) => runMenuEntry(node, id));
}

function onTypedRename(node: KitNode, typed: string): void {
  const key = String(node.key);
  // Run after the kit has finished closing its editor: the redraw replaces the tree.
  setTimeout(() => {
    if (node.data.isVirtual) {
      alertVirtual('无法重命名虚拟文件夹，请先创建实文件夹', 'Cannot rename virtual folder, please create as real folder first');
      loadFiles();
      return;
    }
    void renameInPlace(key, typed);
  }, 0);
}

function isActivatingKey(event: KeyboardEvent): boolean {
  return event.key === 'Enter' || event.key === ' ';
}

function createTree(host: HTMLElement, nodes: TreeNode[]): void {
  const element = document.createElement('div');
  element.className = `iw-tree-host${view.tallRows ? ' iw-tall-rows' : ''}`;
  host.appendChild(element);
  const tree = new Wunderbaum({
    element: element as HTMLDivElement,
    id: 'fileTreeKit',
    debugLevel: 1,
    source: toKitNodes(nestTreeNodes(nodes)) as unknown as ConstructorParameters<typeof Wunderbaum>[0]['source'],
    iconMap: TREE_ICON_MAP,
    // The kit calls option resolvers with an event object holding the node.
    icon: ((e: { node: KitNode }) => nodeIcon(e.node)) as unknown as (node: KitNode) => string,
    rowHeightPx: view.tallRows ? TALL_ROW_HEIGHT_PX : ROW_HEIGHT_PX,
    selectMode: 'single',
    quicksearch: false,
    scrollIntoViewOnExpandClick: false,
    edit: {
      trigger: ['F2'],
      trim: true,
      select: true,
      apply: (e: { node: KitNode; inputElem: HTMLInputElement }) => {
        onTypedRename(e.node, e.inputElem.value);
      },
    },
    filter: { mode: 'hide', autoExpand: true, highlight: false, noData: false, autoApply: true },
    init: (e) => {
      expandActiveFile();
      onTreeDrawn(e.tree, view.nodes);
    },
    click: (e) => {
      const target = e.event?.target as HTMLElement | null;
      if (target?.closest('.iw-node-menu-btn')) return false;
      const node = e.node;
      if (node && node.type === 'folder' && node.isActive() && e.info?.region !== 'expander') {
        toggleFolder(node);
        return false;
      }
      return undefined;
    },
    dblclick: () => false,
    activate: (e) => {
      const type = e.event?.type;
      if (type === 'click' || (type === 'keydown' && isActivatingKey(e.event as KeyboardEvent))) onNodeChosen(e.node);
    },
    keydown: (e) => {
      if (e.node && isActivatingKey(e.event) && e.node.isActive() && !e.tree.isEditingTitle()) {
        onNodeChosen(e.node);
        return false;
      }
      return undefined;
    },
    render: (e) => decorateRow(e.node, e.nodeElem),
  });
  element.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    const node = Wunderbaum.getNode(event);
    if (node) openNodeMenu(node, event.clientX, event.clientY);
  });
  view.tree = tree;
}

function destroyTree(): void {
  closeTreeMenu();
  const tree = view.tree;
  view.tree = null;
  if (!tree) return;
  try {
    tree.destroy();
  } catch (error) {
    console.warn('[files] destroying the previous tree failed:', error);
  }
}

function gateReporter() {
  return {
    error: (text: string) => notify(text, 'error'),
    language: () => (w.i18n?.getLanguage?.() === 'en' ? 'en' as const : 'zh' as const),
  };
}

/**
 * Redraws the panel from `files` (`loadFiles`): reads the orders record,
 * builds and sorts the node list and replaces the tree. Waits for the text
 * engine (whose path rules it needs) and runs again once it is ready.
 */
export function loadFiles(): void {
  if (!passTextEngineGate(w as unknown as ReadinessScope, 'loadFiles', () => loadFiles(), gateReporter())) return;
  const list = documentState.files;
  loadOrders(list);
  const nodes = sortTreeNodes(
    buildTreeNodes(list, fileOrders(), { parentPath, basenamePath }, documentState.currentFileId),
    w.userSettings?.defaultSorting,
  );
  view.nodes = nodes;
  view.records = new Map(list.filter(Boolean).map((record) => [String(record.id), record]));
  view.tallRows = !!w.isFileManagementMode;
  const host = document.getElementById('fileTree');
  destroyTree();
  if (host) {
    host.replaceChildren();
    host.addEventListener('contextmenu', suppressNativeMenu);
    if (nodes.length === 0) {
      const empty = document.createElement('div');
      empty.className = 'iw-tree-empty';
      empty.textContent = inlineText('暂无文件', 'No files');
      host.appendChild(empty);
      onTreeDrawn(null, nodes);
    } else {
      createTree(host, nodes);
    }
  }
  bindManagementButton();
  if (!view.drawnOnce) {
    view.drawnOnce = true;
    callIfPresent('onInitialFileListRendered');
  }
}

function suppressNativeMenu(event: Event): void {
  event.preventDefault();
}

/** Selects and reveals a document in the tree after it was opened (`revealFileInTree`). */
export function revealFileInTree(id: string): void {
  if (!view.tree) return;
  if (!view.tree.findKey(String(id))) {
    loadFiles();
    return;
  }
  expandActiveFile();
}

/** Shows or hides the side panel (outside file-management mode). */
export function toggleFileList(): void {
  const panel = document.getElementById('fileListPanel');
  if (!panel) return;
  panel.hidden = !panel.hidden;
  if (!panel.hidden) {
    if (!view.tree || view.tallRows !== !!w.isFileManagementMode) loadFiles();
    else view.tree.update('resize' as Parameters<Wunderbaum['update']>[0]);
  }
}

registerTreeHooks({ redraw: () => loadFiles(), selectedNode: selectedInfo });

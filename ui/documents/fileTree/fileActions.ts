/**
 * The file list's operations on `files`: New File, New Folder (from the
 * header and from a folder's menu), rename (dialog and in place), move,
 * delete and Move Up / Move Down. Each change goes to the in-memory list,
 * the whole list is written, the tree is redrawn and, for a signed-in user,
 * the server is told in the background.
 */
import { appWindow, inlineText, notify } from '../../appGlobals';
import { customAlert, customConfirm, customPrompt } from '../dialogs';
import { documentState, createWelcomeDocument, trackNewDocument, writeFileList, forgetRecords } from '../documentState';
import { ensureParentFolders, isNameTaken, removeSubtree, renameSubtree, uniqueNameInFolder } from '../documentPaths';
import { basenamePath, joinPath, normalizePath, parentPath } from '../enginePaths';
import {
  isOrdersRecord,
  newDocumentRecord,
  newFileDialogTemplate,
  newFileInFolderTemplate,
  newFolderRecord,
  type FileRecord,
} from '../fileRecord';
import { cleanEnteredPath, containsSeparator } from './enteredNames';
import { reorderSiblings } from './fileOrders';
import { storeOrders } from './ordersRecord';
import { deleteServerName, mirrorRename, mirrorsToServer, uploadRecord } from './serverMirror';
import { redrawTree, selectedNode } from './treeHooks';

const w = appWindow();

function files(): FileRecord[] {
  return documentState.files;
}

function findRecord(id: string): FileRecord | undefined {
  return files().find((record) => record && String(record.id) === String(id));
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/**
 * Writes the list; a refused write is reported and `undo` puts the in-memory
 * list back the way it was, so what the user sees matches what is stored.
 */
function commit(undo: () => void): boolean {
  try {
    writeFileList();
    return true;
  } catch (error) {
    undo();
    notify(inlineText('保存文件列表失败：', 'Saving the file list failed: ') + errorText(error), 'error');
    return false;
  }
}

function snapshotList(): () => void {
  const before = files().slice();
  const names = new Map(before.map((record) => [record, record.name] as const));
  return () => {
    documentState.files = before;
    for (const [record, name] of names) record.name = name;
  };
}

function emptyNameMessage(): string {
  return inlineText('名称不能为空', 'The name cannot be empty');
}

/** The folder of the selection, for the dialogs' defaults: "path/" or "". */
export function selectionFolder(): string {
  const node = selectedNode();
  if (!node) return '';
  const folder = node.type === 'folder' ? node.path : parentPath(node.path);
  return folder ? `${folder}/` : '';
}

function openAfterCreate(record: FileRecord): Promise<void> {
  return typeof w.openFile === 'function' ? w.openFile(record.id).catch((error) => console.error('[files] opening failed:', error)) : Promise.resolve();
}

/** The New File dialog (`createNewFile`). */
export async function createNewFile(): Promise<void> {
  const answer = await customPrompt(
    inlineText(
      '请输入文件名（如需在文件夹中创建，请确保文件夹已存在，例如 docs/note）',
      'Please enter filename (to create in a folder, ensure the folder exists, e.g., docs/note)',
    ),
    { defaultValue: selectionFolder() + inlineText('新文档', 'New Document') },
  );
  if (answer == null || answer.trim() === '') return;
  const name = cleanEnteredPath(answer, normalizePath);
  if (!name) {
    await customAlert(emptyNameMessage());
    return;
  }
  const parent = parentPath(name);
  if (parent !== '' && !files().some((record) => record.type === 'folder' && record.name === parent)) {
    await customAlert(
      inlineText(
        `父文件夹 "${parent}" 不存在，请先使用“新建文件夹”功能创建`,
        `Parent folder "${parent}" does not exist, please create it first using "New Folder"`,
      ),
    );
    return;
  }
  // A folder of the same name would hide the new document in the tree, so any record counts.
  if (files().some((record) => record.name === name)) {
    await customAlert(inlineText('已存在同名文件，请使用其他名称', 'File with the same name already exists, please use another name'));
    return;
  }
  const record = newDocumentRecord(name, newFileDialogTemplate(basenamePath(name)));
  record.order = 0;
  if (!(await addDocument(record, snapshotList()))) return;
  notify(inlineText('已创建文件: ', 'File created: ') + name, 'success');
}

/** The New Folder dialog (`createNewFolder`). */
export async function createNewFolder(): Promise<void> {
  const answer = await customPrompt(inlineText('请输入文件夹路径（例如 docs/notes）', 'Please enter folder path (e.g., docs/notes)'), {
    defaultValue: selectionFolder() + inlineText('新文件夹', 'New Folder'),
  });
  if (answer == null || answer.trim() === '') return;
  const path = cleanEnteredPath(answer, normalizePath);
  if (!path) {
    await customAlert(emptyNameMessage());
    return;
  }
  await addFolder(path, { withOrder: true, announce: true });
}

async function addFolder(path: string, options: { withOrder: boolean; announce: boolean }): Promise<void> {
  const undo = snapshotList();
  ensureParentFolders(path);
  if (files().some((record) => record.name === path)) {
    undo();
    await customAlert(inlineText('该路径已存在', 'This path already exists'));
    return;
  }
  const folder = newFolderRecord(path);
  if (options.withOrder) folder.order = 0;
  files().push(folder);
  if (!commit(undo)) return;
  redrawTree();
  void uploadRecord(folder.id);
  if (options.announce) notify(inlineText('已创建文件夹: ', 'Folder created: ') + path, 'success');
}

/**
 * Asks for a name inside `folderPath` (proposing `proposal`, made unique) and
 * returns the cleaned full path, or null when cancelled or empty (an empty
 * name is reported).
 */
async function askPathInFolder(folderPath: string, proposal: string, question: string): Promise<string | null> {
  const base = uniqueNameInFolder(proposal, folderPath);
  const answer = await customPrompt(question, { defaultValue: base });
  if (answer == null || answer.trim() === '') return null;
  const path = cleanEnteredPath(joinPath(folderPath, answer), normalizePath);
  if (!path || path === folderPath) {
    await customAlert(emptyNameMessage());
    return null;
  }
  return path;
}

/** New File from a folder's menu: folder/answer, parents created as needed, no message. */
export async function createFileInFolder(folderPath: string): Promise<void> {
  const name = await askPathInFolder(folderPath, inlineText('新文档', 'New File'), inlineText('请输入文件名', 'Please enter filename'));
  if (!name) return;
  const undo = snapshotList();
  ensureParentFolders(name);
  if (files().some((record) => record.name === name)) {
    undo();
    await customAlert(inlineText('已存在同名文件', 'File with the same name already exists'));
    return;
  }
  await addDocument(newDocumentRecord(name, newFileInFolderTemplate(basenamePath(name))), undo);
}

/**
 * Adds a new document to the list and stores it (undoing to `undo` when the
 * write is refused), then opens it, redraws the tree and uploads it.
 */
async function addDocument(record: FileRecord, undo: () => void): Promise<boolean> {
  files().push(record);
  if (!commit(undo)) return false;
  await openAfterCreate(record);
  redrawTree();
  trackNewDocument(record);
  void uploadRecord(record.id);
  return true;
}

/** New Folder from a folder's menu: folder/answer, no order and no message. */
export async function createFolderInFolder(folderPath: string): Promise<void> {
  const path = await askPathInFolder(folderPath, inlineText('新文件夹', 'New Folder'), inlineText('请输入文件夹名', 'Please enter folder name'));
  if (path) await addFolder(path, { withOrder: false, announce: false });
}

/** Outcome of checking a new base name for a rename. */
type RenameCheck = { ok: true; path: string } | { ok: false; message: string | null };

function checkRename(record: FileRecord, typed: string, takenMessage: string): RenameCheck {
  const current = basenamePath(record.name);
  const trimmed = typed.trim();
  if (trimmed === '' || trimmed === current) return { ok: false, message: null };
  const cleaned = cleanEnteredPath(trimmed, normalizePath);
  if (!cleaned) return { ok: false, message: emptyNameMessage() };
  if (cleaned === current) return { ok: false, message: null };
  if (containsSeparator(cleaned)) {
    return {
      ok: false,
      message: inlineText('名称中不能包含“/”，如需更换位置请使用“移动”', 'A name cannot contain "/"; use Move to change its folder'),
    };
  }
  const folder = parentPath(record.name);
  if (isNameTaken(cleaned, folder, record.id)) return { ok: false, message: takenMessage };
  return { ok: true, path: joinPath(folder, cleaned) };
}

function applyRename(record: FileRecord, newPath: string): boolean {
  const oldPath = record.name;
  const undo = snapshotList();
  const previous = { lastModified: record.lastModified, isSynced: record.isSynced };
  if (record.type === 'folder') renameSubtree(oldPath, newPath);
  else record.name = newPath;
  record.lastModified = Date.now();
  record.isSynced = false;
  if (!commit(() => {
    undo();
    Object.assign(record, previous);
  })) return false;
  redrawTree();
  mirrorRename(record, oldPath, files());
  return true;
}

/** The rename dialog (`renameFile`). */
export async function renameFile(id: string): Promise<void> {
  const record = findRecord(id);
  if (!record) return;
  const isFolder = record.type === 'folder';
  const answer = await customPrompt(
    inlineText(`请输入新的${isFolder ? '文件夹' : '文件'}名：`, `Please enter the new ${isFolder ? 'folder' : 'file'} name:`),
    { defaultValue: basenamePath(record.name) },
  );
  if (answer == null) return;
  const check = checkRename(
    record,
    answer,
    inlineText('该目录下已存在同名文件或文件夹，请使用其他名称', 'A file or folder with the same name already exists in this directory, please use another name'),
  );
  if (!check.ok) {
    if (check.message) await customAlert(check.message);
    return;
  }
  if (applyRename(record, check.path)) {
    notify(isFolder ? inlineText('文件夹已重命名', 'Folder renamed') : inlineText('文件已重命名', 'File renamed'), 'success');
  }
}

/** Rename typed into the tree itself: same checks, no message on success; a refusal redraws. */
export async function renameInPlace(id: string, typed: string): Promise<void> {
  const record = findRecord(id);
  if (!record) {
    redrawTree();
    return;
  }
  const check = checkRename(record, typed, inlineText('该目录下已存在同名文件或文件夹', 'A file or folder with the same name already exists in this directory'));
  if (!check.ok) {
    redrawTree();
    if (check.message) await customAlert(check.message);
    return;
  }
  applyRename(record, check.path);
}

/** Moves a record into the folder `targetPath` ("" is the root). */
export async function moveRecordTo(id: string, targetPath: string): Promise<void> {
  const record = findRecord(id);
  if (!record) return;
  const base = basenamePath(record.name);
  const newPath = joinPath(targetPath, base);
  if (newPath === record.name) return;
  if (record.type === 'folder' && (targetPath === record.name || targetPath.startsWith(`${record.name}/`))) {
    await customAlert(inlineText('不能将文件夹移动到自身或其子目录中', 'Cannot move folder to itself or its subdirectory'));
    redrawTree();
    return;
  }
  if (files().some((entry) => entry.id !== record.id && entry.name === newPath)) {
    await customAlert(inlineText('目标位置已存在同名项', 'An item with the same name already exists at the target location'));
    redrawTree();
    return;
  }
  const isFolder = record.type === 'folder';
  if (applyRename(record, newPath)) {
    notify(isFolder ? inlineText('文件夹已移动', 'Folder moved') : inlineText('文件已移动', 'File moved'), 'success');
  }
}

function firstOpenableDocument(): FileRecord | undefined {
  return files().find((record) => record.type === 'file' && !isOrdersRecord(record));
}

async function openReplacementDocument(): Promise<void> {
  let next = firstOpenableDocument();
  if (!next) {
    try {
      next = createWelcomeDocument();
    } catch (error) {
      notify(inlineText('创建欢迎文档失败：', 'Creating the welcome document failed: ') + errorText(error), 'error');
      return;
    }
  }
  if (typeof w.openFile === 'function') await w.openFile(next.id);
}

/** Deletes a document, or a folder with everything below it (`deleteFile`). */
export async function deleteFile(id: string): Promise<void> {
  const record = findRecord(id);
  if (!record) return;
  if (record.type === 'folder') {
    await deleteFolder(record);
    return;
  }
  if (files().filter((entry) => entry.type === 'file').length === 1) {
    await customAlert(inlineText('至少需要保留一个文件', 'At least one file must be kept'));
    return;
  }
  if (!(await customConfirm(inlineText('确定要删除这个文件吗？', 'Are you sure you want to delete this file?')))) return;
  const index = files().indexOf(record);
  if (index < 0) return;
  const undo = snapshotList();
  files().splice(index, 1);
  if (!commit(undo)) return;
  void deleteServerName(record.name);
  forgetRecords([record]);
  if (documentState.currentFileId === record.id) await openReplacementDocument();
  redrawTree();
  notify(inlineText('已删除文件: ', 'File deleted: ') + record.name, 'success');
}

async function deleteFolder(record: FileRecord): Promise<void> {
  const name = record.name;
  const confirmed = await customConfirm(
    inlineText(`确定要删除文件夹“${name}”及其所有内容吗？`, `Are you sure you want to delete the folder "${name}" and all its contents?`),
  );
  if (!confirmed) return;
  const openId = documentState.currentFileId;
  const undo = snapshotList();
  const companions = { synced: { ...documentState.lastSyncedContent }, unsaved: { ...documentState.unsavedChanges } };
  const removed = removeSubtree(name);
  if (!commit(() => {
    undo();
    documentState.lastSyncedContent = companions.synced;
    documentState.unsavedChanges = companions.unsaved;
  })) return;
  if (mirrorsToServer()) {
    for (const entry of removed) if (entry.type === 'file') void deleteServerName(entry.name);
    if (record.isSynced) void deleteServerName(`${name}/`);
  }
  if (openId && removed.some((entry) => entry.id === openId)) await openReplacementDocument();
  redrawTree();
  notify(inlineText('已删除文件夹: ', 'Folder deleted: ') + name, 'success');
}

/**
 * Move Up (-1) / Move Down (+1) of `path` among `siblingPaths` (tree order):
 * the siblings' new numbers go onto their records and into the orders
 * record, which is written and uploaded. Nothing happens at either end.
 */
export function reorder(siblingPaths: readonly string[], path: string, direction: -1 | 1): boolean {
  const changes = reorderSiblings(siblingPaths, siblingPaths.indexOf(path), direction);
  if (!changes) return false;
  const byName = new Map<string, FileRecord>();
  for (const record of files()) if (!byName.has(record.name)) byName.set(record.name, record);
  const undo = snapshotList();
  const previousOrders = new Map([...byName.values()].map((record) => [record, record.order] as const));
  for (const [siblingPath, order] of Object.entries(changes)) {
    const record = byName.get(siblingPath);
    if (record) record.order = order;
  }
  const ordersRecord = storeOrders(files(), changes);
  if (!commit(() => {
    undo();
    for (const [record, order] of previousOrders) record.order = order;
  })) return false;
  void uploadRecord(ordersRecord.id);
  redrawTree();
  return true;
}

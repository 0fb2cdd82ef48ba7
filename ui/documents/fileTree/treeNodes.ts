/**
 * The file tree's node list: one node per record (the orders record
 * excepted) plus one per folder path that has no record of its own (a
 * "virtual" folder), sorted the way siblings are shown. DOM-free, so the
 * rules are covered by Node tests; the tree view only draws the result.
 */
import { ORDERS_RECORD_NAME, type FileRecord } from '../fileRecord';

/** Id of the tree's root, the parent of every top-level node. */
export const ROOT_ID = '#';
/** Id prefix of a folder that exists only as the parent of other names. */
export const VIRTUAL_FOLDER_PREFIX = 'v_folder_';

/** How siblings with the same manual order are sorted ("defaultSorting"). */
export type SortRule = 'modifiedTime' | 'alphabetical' | 'fileSize';

/** The path rules the node list needs (the engine's, through its gateway). */
export interface PathRules {
  parentPath(path: string): string;
  basenamePath(path: string): string;
}

/** One node of the tree, as handed to the tree view. */
export interface TreeNode {
  id: string;
  parent: string;
  text: string;
  type: 'file' | 'folder';
  state: { opened: boolean; selected: boolean };
  data: {
    path: string;
    type: 'file' | 'folder';
    isVirtual: boolean;
    order: number;
    /** Sort keys: modification time (0 for virtual folders) and text length (0 for folders). */
    lastModified: number;
    size: number;
  };
}

/**
 * Java-style 32-bit string hash over UTF-16 units: hash = hash × 31 + c,
 * kept as a signed 32-bit integer after every step.
 */
export function stringHash(text: string): number {
  let hash = 0;
  for (let i = 0; i < text.length; i += 1) hash = (Math.imul(hash, 31) + text.charCodeAt(i)) | 0;
  return hash;
}

/** Node id of the virtual folder with this path. */
export function virtualFolderId(path: string): string {
  return VIRTUAL_FOLDER_PREFIX + Math.abs(stringHash(path));
}

function numberOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

/**
 * Builds the unsorted node list. Every record's name and every proper parent
 * path of it is shown once: a path with a record becomes the node of the
 * first record with that name, a path without one a virtual folder. The
 * currently open document's node is marked selected.
 */
export function buildTreeNodes(
  files: readonly FileRecord[],
  fileOrders: Readonly<Record<string, unknown>>,
  paths: PathRules,
  openId: string | null,
): TreeNode[] {
  const recordByPath = new Map<string, FileRecord>();
  const allPaths: string[] = [];
  const seen = new Set<string>();
  const addPath = (path: string) => {
    if (seen.has(path)) return false;
    seen.add(path);
    allPaths.push(path);
    return true;
  };
  for (const record of files) {
    if (!record || typeof record.name !== 'string' || record.name === ORDERS_RECORD_NAME) continue;
    if (!recordByPath.has(record.name)) recordByPath.set(record.name, record);
    if (!addPath(record.name)) continue;
    let path = record.name;
    while (path.includes('/')) {
      path = paths.parentPath(path);
      if (path === '' || !addPath(path)) break;
    }
  }

  const idByPath = new Map<string, string>();
  for (const path of allPaths) {
    const record = recordByPath.get(path);
    idByPath.set(path, record ? String(record.id) : virtualFolderId(path));
  }

  return allPaths.map((path) => {
    const record = recordByPath.get(path);
    const parentPathText = path.includes('/') ? paths.parentPath(path) : '';
    let parent = ROOT_ID;
    if (parentPathText !== '') {
      const found = idByPath.get(parentPathText);
      if (found) parent = found;
      else console.warn('[files] parent folder has no node, showing at the top level:', path);
    }
    const type: 'file' | 'folder' = record ? (record.type === 'folder' ? 'folder' : 'file') : 'folder';
    const order = record ? numberOr(record.order, 0) : numberOr(fileOrders[path], 0);
    return {
      id: idByPath.get(path)!,
      parent,
      text: paths.basenamePath(path),
      type,
      state: { opened: false, selected: !!record && type === 'file' && String(record.id) === openId },
      data: {
        path,
        type,
        isVirtual: !record,
        order,
        lastModified: record ? numberOr(record.lastModified, 0) : 0,
        size: record && type === 'file' && typeof record.content === 'string' ? record.content.length : 0,
      },
    };
  });
}

/** The comparison for names: the locale's string order (a collator is much faster than localeCompare). */
export const localeCompare: (a: string, b: string) => number = new Intl.Collator().compare;

/**
 * Sorts nodes in place: manual order ascending; on equal order the sort rule
 * ("modifiedTime": newer first; "fileSize": longer first; "alphabetical": no
 * extra rule); remaining ties by the locale's comparison of the node texts.
 */
export function sortTreeNodes(nodes: TreeNode[], rule: SortRule | string | undefined, compare = localeCompare): TreeNode[] {
  const effective: SortRule = rule === 'alphabetical' || rule === 'fileSize' ? rule : 'modifiedTime';
  return nodes.sort((a, b) => {
    const byOrder = a.data.order - b.data.order;
    if (byOrder !== 0) return byOrder;
    if (effective === 'modifiedTime' && a.data.lastModified !== b.data.lastModified) return b.data.lastModified - a.data.lastModified;
    if (effective === 'fileSize' && a.data.size !== b.data.size) return b.data.size - a.data.size;
    return compare(a.text, b.text);
  });
}

/** A node with its children, in sibling order (the shape nested tree views take). */
export interface NestedTreeNode extends TreeNode {
  children: NestedTreeNode[];
}

/**
 * Nests a sorted flat list under its parents, keeping the list's order among
 * siblings. A node whose parent is missing goes to the top level.
 */
export function nestTreeNodes(nodes: readonly TreeNode[]): NestedTreeNode[] {
  const byId = new Map<string, NestedTreeNode>();
  for (const node of nodes) byId.set(node.id, { ...node, children: [] });
  const top: NestedTreeNode[] = [];
  for (const node of nodes) {
    const nested = byId.get(node.id)!;
    const parent = node.parent === ROOT_ID ? undefined : byId.get(node.parent);
    if (parent && parent !== nested) parent.children.push(nested);
    else top.push(nested);
  }
  return top;
}

const PREVIEW_LENGTH = 26;

/**
 * The one-line preview shown under a document's name in file-management
 * mode: code, images and links blanked out, Markdown marks removed, white
 * space collapsed; `emptyText` when nothing is left, at most 26 characters
 * followed by "..." when longer.
 */
export function inlinePreview(content: unknown, emptyText: string): string {
  const text = String(content ?? '')
    .replace(/```[\s\S]*?```/g, ' ')
    .replace(/`[^`]*`/g, ' ')
    .replace(/!\[[^\]]*\]\([^)]*\)/g, ' ')
    .replace(/\[[^\]]*\]\([^)]*\)/g, ' ')
    .replace(/[>#*_~|-]/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
  if (!text) return emptyText;
  const characters = Array.from(text);
  return characters.length > PREVIEW_LENGTH ? `${characters.slice(0, PREVIEW_LENGTH).join('')}...` : text;
}

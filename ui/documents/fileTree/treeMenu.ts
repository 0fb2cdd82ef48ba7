/**
 * The context menu of a file-tree node: which entries a node gets (a pure
 * list, tested under Node) and the floating menu element that shows them at
 * a given point, kept inside the window.
 */
import { inlineText } from '../../appGlobals';

/** The menu's entry ids, in menu order. */
export type MenuEntryId = 'rename' | 'move_up' | 'move_down' | 'move' | 'history' | 'delete' | 'new_file' | 'new_folder';

/** One entry of a node's menu. */
export interface MenuEntry {
  id: MenuEntryId;
  label: string;
  separatorBefore: boolean;
}

/** What the menu needs to know of its node. */
export interface MenuNodeInfo {
  type: 'file' | 'folder';
  isVirtual: boolean;
}

const LABELS: Record<MenuEntryId, [string, string]> = {
  rename: ['重命名', 'Rename'],
  move_up: ['上移', 'Move Up'],
  move_down: ['下移', 'Move Down'],
  move: ['移动', 'Move'],
  history: ['历史版本', 'History Versions'],
  delete: ['删除', 'Delete'],
  new_file: ['新建文件', 'New File'],
  new_folder: ['新建文件夹', 'New Folder'],
};

const ORDER: MenuEntryId[] = ['rename', 'move_up', 'move_down', 'move', 'history', 'delete', 'new_file', 'new_folder'];

/**
 * The entries of a node's menu, in order: a document has no New File / New
 * Folder, a folder (virtual or not) no History Versions. New File starts a
 * new group.
 */
export function menuEntriesFor(node: MenuNodeInfo): MenuEntry[] {
  return ORDER.filter((id) => {
    if (node.type === 'file') return id !== 'new_file' && id !== 'new_folder';
    return id !== 'history';
  }).map((id) => ({ id, label: inlineText(...LABELS[id]), separatorBefore: id === 'new_file' }));
}

/** Assumed menu width when keeping it inside the window, in px. */
export const MENU_WIDTH_PX = 200;
/** Margin kept between the menu and the window's right edge, in px. */
export const MENU_MARGIN_PX = 10;
/** Stacking level of the menu: above the panel and the editor. */
export const MENU_Z_INDEX = 99999;

/** Left edge of a menu opened at x: moved left when it would overflow the window. */
export function menuLeft(x: number, windowWidth: number): number {
  const overflow = x + MENU_WIDTH_PX + MENU_MARGIN_PX - windowWidth;
  return Math.max(MENU_MARGIN_PX, overflow > 0 ? x - overflow : x);
}

let openMenu: { element: HTMLElement; dispose: () => void } | null = null;

/** Closes the open menu, if any. */
export function closeTreeMenu(): void {
  const current = openMenu;
  openMenu = null;
  current?.dispose();
}

/**
 * Shows the menu of `entries` at (x, y) in window coordinates. The position
 * is applied again after 5 ms and 50 ms, because the tree may still be
 * re-laying out its rows when the menu opens. A click outside or Escape
 * closes it.
 */
export function showTreeMenu(entries: MenuEntry[], x: number, y: number, onChoose: (id: MenuEntryId) => void): HTMLElement {
  closeTreeMenu();
  const menu = document.createElement('div');
  menu.className = 'iw-tree-menu';
  menu.setAttribute('role', 'menu');
  for (const entry of entries) {
    if (entry.separatorBefore) {
      const separator = document.createElement('div');
      separator.className = 'iw-tree-menu-separator';
      menu.appendChild(separator);
    }
    const item = document.createElement('button');
    item.type = 'button';
    item.className = 'iw-tree-menu-item';
    item.dataset.action = entry.id;
    item.setAttribute('role', 'menuitem');
    item.textContent = entry.label;
    item.addEventListener('click', (event) => {
      event.stopPropagation();
      closeTreeMenu();
      onChoose(entry.id);
    });
    menu.appendChild(item);
  }
  const place = () => {
    menu.style.left = `${menuLeft(x, window.innerWidth)}px`;
    menu.style.top = `${y}px`;
    menu.style.zIndex = String(MENU_Z_INDEX);
  };
  place();
  document.body.appendChild(menu);
  const timers = [setTimeout(place, 5), setTimeout(place, 50)];
  const onPointer = (event: Event) => {
    if (!menu.contains(event.target as Node)) closeTreeMenu();
  };
  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Escape') closeTreeMenu();
  };
  // Registered on the next turn so the click that opened the menu does not close it.
  const arm = setTimeout(() => {
    document.addEventListener('mousedown', onPointer, true);
    document.addEventListener('touchstart', onPointer, true);
  }, 0);
  document.addEventListener('keydown', onKey, true);
  openMenu = {
    element: menu,
    dispose: () => {
      timers.forEach(clearTimeout);
      clearTimeout(arm);
      document.removeEventListener('mousedown', onPointer, true);
      document.removeEventListener('touchstart', onPointer, true);
      document.removeEventListener('keydown', onKey, true);
      menu.remove();
    },
  };
  return menu;
}

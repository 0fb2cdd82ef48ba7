/**
 * The round button of file-management mode (bottom right) and its ring of
 * two items, New File and New Folder. A click elsewhere, Escape, or opening a
 * document closes the ring.
 */
import { inlineText, translate } from '../../appGlobals';
import { createNewFile, createNewFolder } from './fileActions';

let elements: { root: HTMLElement; ring: HTMLElement } | null = null;

/** Closes the ring if it is open (`closeFileManagementRing`). */
export function closeFileManagementRing(): void {
  if (elements) elements.ring.hidden = true;
}

function item(label: string, className: string, action: () => Promise<void>): HTMLButtonElement {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = `iw-fab-item ${className}`;
  button.textContent = label;
  button.addEventListener('click', (event) => {
    event.stopPropagation();
    closeFileManagementRing();
    void action();
  });
  return button;
}

/** Creates the button once; it shows only in file-management mode (by style). */
export function bindManagementButton(): void {
  if (elements || typeof document === 'undefined') return;
  const root = document.createElement('div');
  root.id = 'fileManagementFab';
  root.className = 'iw-fab';
  const ring = document.createElement('div');
  ring.className = 'iw-fab-ring';
  ring.hidden = true;
  ring.append(
    item(translate('fabFileLabel', inlineText('文件', 'File')), 'iw-fab-file', createNewFile),
    item(translate('fabFolderLabel', inlineText('文件夹', 'Folder')), 'iw-fab-folder', createNewFolder),
  );
  const main = document.createElement('button');
  main.type = 'button';
  main.className = 'iw-fab-main';
  main.textContent = '+';
  main.addEventListener('click', (event) => {
    event.stopPropagation();
    if (!elements?.ring) {
      void createNewFile();
      return;
    }
    ring.hidden = !ring.hidden;
  });
  root.append(ring, main);
  document.body.appendChild(root);
  elements = { root, ring };
  document.addEventListener('click', (event) => {
    if (!root.contains(event.target as Node)) closeFileManagementRing();
  });
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') closeFileManagementRing();
  });
}

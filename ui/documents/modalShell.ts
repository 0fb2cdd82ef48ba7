/**
 * A modal dialog frame: backdrop, box, title bar with a close button, body.
 * It closes with the close button, a click on the backdrop or Escape.
 */
import { attachEscapeListener, removeModal, type ModalElement } from './messages';

/** An open modal. */
export interface ModalHandle {
  root: HTMLElement;
  box: HTMLElement;
  titleBar: HTMLElement;
  body: HTMLElement;
  close(): void;
}

/** Options of `openModal`. */
export interface ModalOptions {
  title: string;
  /** Extra class names of the box (for sizing: "modal-wide", "modal-full"). */
  className?: string;
  id?: string;
  onClose?: () => void;
}

/** Opens a modal on top of the page. */
export function openModal(options: ModalOptions): ModalHandle {
  const root = document.createElement('div') as ModalElement;
  root.className = 'modal inkwarden-modal';
  if (options.id) root.id = options.id;
  const box = document.createElement('div');
  box.className = `modal-box ${options.className ?? ''}`.trim();
  box.setAttribute('role', 'dialog');
  const titleBar = document.createElement('div');
  titleBar.className = 'modal-title-bar';
  const title = document.createElement('h3');
  title.className = 'modal-title';
  title.textContent = options.title;
  const closeButton = document.createElement('button');
  closeButton.type = 'button';
  closeButton.className = 'modal-close';
  closeButton.textContent = '×';
  titleBar.append(title, closeButton);
  const body = document.createElement('div');
  body.className = 'modal-body';
  box.append(titleBar, body);
  root.appendChild(box);

  let closed = false;
  const close = () => {
    if (closed) return;
    closed = true;
    removeModal(root);
    options.onClose?.();
  };
  closeButton.addEventListener('click', close);
  root.addEventListener('click', (event) => {
    if (event.target === root) close();
  });
  attachEscapeListener(root, close);
  document.body.appendChild(root);
  return { root, box, titleBar, body, close };
}

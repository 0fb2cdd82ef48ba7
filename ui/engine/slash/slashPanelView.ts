/**
 * The floating list of the slash-command panel: header with title, hint and
 * close button, one row per command, the empty-state line. It only draws;
 * the controller decides what is shown and when.
 */

/** The palette item fields the panel shows. */
export interface PaletteItem {
  id: string;
  group?: string;
  groupLabel?: string;
  titleZh?: string;
  titleEn?: string;
  title?: string;
  descriptionZh?: string;
  descriptionEn?: string;
  description?: string;
  action: string;
  icon?: string;
  insertText?: string;
}

/** Texts of the header and the empty line. */
export interface PanelTexts {
  title: string;
  hint: string;
  closeTitle: string;
  closeLabel: string;
  empty: string;
}

/** Handlers of the rows and the close button. */
export interface PanelHandlers {
  onHover(index: number): void;
  onRowMouseDown(event: MouseEvent): void;
  onRowClick(index: number, event: MouseEvent): void;
  onRowTouchEnd(index: number, event: TouchEvent): void;
  onPanelPointer(): void;
  onClose(): void;
}

/** The title in the interface language, falling back across languages. */
export function itemTitle(item: PaletteItem, language: 'zh' | 'en'): string {
  return (language === 'en' ? item.titleEn || item.title || item.titleZh : item.titleZh || item.title || item.titleEn) || '';
}

/** The description in the interface language, falling back across languages. */
export function itemDescription(item: PaletteItem, language: 'zh' | 'en'): string {
  return (
    (language === 'en'
      ? item.descriptionEn || item.description || item.descriptionZh
      : item.descriptionZh || item.description || item.descriptionEn) || ''
  );
}

/** The panel's elements. */
export class SlashPanelView {
  readonly root: HTMLElement;
  private readonly title: HTMLElement;
  private readonly hint: HTMLElement;
  private readonly close: HTMLButtonElement;
  private readonly list: HTMLElement;
  private readonly empty: HTMLElement;

  constructor(doc: Document, private readonly handlers: PanelHandlers) {
    this.root = doc.createElement('div');
    this.root.id = 'slashCommandPanel';
    this.root.className = 'slash-command-panel';
    this.root.hidden = true;
    this.root.innerHTML =
      '<div class="slash-command-header"><span class="slash-command-title"></span>' +
      '<span class="slash-command-hint"></span><button type="button" class="slash-command-close">×</button></div>' +
      '<div class="slash-command-list" role="listbox"></div><div class="slash-command-empty" hidden></div>';
    this.title = this.root.querySelector('.slash-command-title')!;
    this.hint = this.root.querySelector('.slash-command-hint')!;
    this.close = this.root.querySelector('.slash-command-close')!;
    this.list = this.root.querySelector('.slash-command-list')!;
    this.empty = this.root.querySelector('.slash-command-empty')!;

    this.close.addEventListener('mousedown', (event) => event.preventDefault());
    this.close.addEventListener('click', () => handlers.onClose());
    this.root.addEventListener('pointerdown', () => handlers.onPanelPointer());
    this.root.addEventListener('touchstart', () => handlers.onPanelPointer(), { passive: true });
    doc.body.appendChild(this.root);
  }

  /** Whether the panel is still part of the page. */
  get attached(): boolean {
    return this.root.isConnected;
  }

  get visible(): boolean {
    return !this.root.hidden;
  }

  setTexts(texts: PanelTexts): void {
    this.title.textContent = texts.title;
    this.hint.textContent = texts.hint;
    this.close.title = texts.closeTitle;
    this.close.setAttribute('aria-label', texts.closeLabel);
    this.empty.textContent = texts.empty;
  }

  /** Draws the rows for `items` in the order given. */
  fill(items: readonly PaletteItem[], language: 'zh' | 'en'): void {
    const doc = this.root.ownerDocument;
    this.list.replaceChildren();
    items.forEach((item, index) => {
      const row = doc.createElement('div');
      row.className = 'slash-command-item';
      row.setAttribute('role', 'option');
      row.dataset.index = String(index);
      row.dataset.commandId = item.id;
      const icon = doc.createElement('i');
      icon.className = `slash-command-icon ${item.icon || 'fas fa-terminal'}`;
      const text = doc.createElement('div');
      text.className = 'slash-command-text';
      const title = doc.createElement('div');
      title.className = 'slash-command-item-title';
      title.textContent = itemTitle(item, language);
      const description = doc.createElement('div');
      description.className = 'slash-command-item-description';
      description.textContent = itemDescription(item, language);
      text.append(title, description);
      const group = doc.createElement('span');
      group.className = 'slash-command-group';
      group.textContent = item.groupLabel || item.group || '';
      row.append(icon, text, group);
      row.addEventListener('mouseenter', () => this.handlers.onHover(index));
      row.addEventListener('mousedown', (event) => this.handlers.onRowMouseDown(event));
      row.addEventListener('click', (event) => this.handlers.onRowClick(index, event));
      row.addEventListener('touchend', (event) => this.handlers.onRowTouchEnd(index, event));
      this.list.appendChild(row);
    });
    this.empty.hidden = items.length > 0;
  }

  /** Highlights row `index`; scrolls it into view when asked. */
  setActive(index: number, scroll: boolean): void {
    const rows = this.list.children;
    for (let k = 0; k < rows.length; k++) rows[k].classList.toggle('active', k === index);
    const row = rows[index] as HTMLElement | undefined;
    if (!row || !scroll) return;
    const top = row.offsetTop;
    const bottom = top + row.offsetHeight;
    if (top < this.list.scrollTop) this.list.scrollTop = top;
    else if (bottom > this.list.scrollTop + this.list.clientHeight) this.list.scrollTop = bottom - this.list.clientHeight;
  }

  /** Shows the panel below the caret rectangle, kept inside the window. */
  showAt(caret: DOMRect | null): void {
    this.root.hidden = false;
    const win = this.root.ownerDocument.defaultView!;
    const margin = 8;
    const width = this.root.offsetWidth || 320;
    const height = this.root.offsetHeight || 240;
    let left = caret ? caret.left : margin;
    let top = caret ? caret.bottom + 4 : margin;
    if (caret && top + height > win.innerHeight - margin) top = Math.max(margin, caret.top - height - 4);
    left = Math.min(Math.max(margin, left), Math.max(margin, win.innerWidth - width - margin));
    this.root.style.left = `${left}px`;
    this.root.style.top = `${top}px`;
  }

  hide(): void {
    this.root.hidden = true;
    this.list.replaceChildren();
  }

  contains(node: Node | null): boolean {
    return !!node && this.root.contains(node);
  }
}

/**
 * Page text bindings: an element names a translation key for its text
 * (data-i18n), its tooltip (data-i18n-title) or its placeholder
 * (data-i18n-placeholder). Applied at start-up and after settings are saved
 * without a reload.
 */
import { i18n } from './translations';

/** The attributes that bind an element to a key, with what they set. */
export const PAGE_TEXT_BINDINGS = [
  { attribute: 'data-i18n', apply: (element: HTMLElement, text: string) => setElementText(element, text) },
  { attribute: 'data-i18n-title', apply: (element: HTMLElement, text: string) => element.setAttribute('title', text) },
  {
    attribute: 'data-i18n-placeholder',
    apply: (element: HTMLElement, text: string) => element.setAttribute('placeholder', text),
  },
] as const;

/**
 * Sets an element's visible text. Texts are plain text; the "<br>" marks of
 * the one multi-line text become line breaks, never markup.
 */
function setElementText(element: HTMLElement, text: string): void {
  const lines = text.split(/<br\s*\/?>|\n/i);
  if (lines.length === 1) {
    element.textContent = text;
    return;
  }
  element.replaceChildren();
  lines.forEach((line, index) => {
    if (index > 0) element.appendChild(element.ownerDocument.createElement('br'));
    element.appendChild(element.ownerDocument.createTextNode(line));
  });
}

/** Gives every bound element under `root` its looked-up text. */
export function applyPageTranslations(root: ParentNode = document): void {
  for (const binding of PAGE_TEXT_BINDINGS) {
    root.querySelectorAll<HTMLElement>(`[${binding.attribute}]`).forEach((element) => {
      const key = element.getAttribute(binding.attribute);
      if (key) binding.apply(element, i18n.t(key));
    });
  }
}

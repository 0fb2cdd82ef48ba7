/**
 * Page text bindings: elements naming a translation key for their text
 * (data-i18n), tooltip (data-i18n-title) or placeholder (data-i18n-placeholder).
 */

/** Gives every bound element under `root` its looked-up text. */
export function applyPageTranslations(root: ParentNode = document): void { throw new Error('not implemented'); }

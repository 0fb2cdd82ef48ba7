/**
 * The tree-view kit's icon map, pointing at the small icon classes of
 * fileTree.css instead of an icon font, so nothing is fetched from outside.
 */
import type { Wunderbaum } from 'wunderbaum';

type IconMap = Wunderbaum['iconMap'];

/** Icon classes for every icon the kit may draw. */
export const TREE_ICON_MAP: IconMap = {
  error: 'iw-ico iw-ico-error',
  loading: 'iw-ico iw-ico-loading',
  noData: 'iw-ico iw-ico-nodata',
  expanderExpanded: 'iw-ico iw-ico-expanded',
  expanderCollapsed: 'iw-ico iw-ico-collapsed',
  expanderLazy: 'iw-ico iw-ico-collapsed',
  checkChecked: 'iw-ico iw-ico-checked',
  checkUnchecked: 'iw-ico iw-ico-unchecked',
  checkUnknown: 'iw-ico iw-ico-unchecked',
  radioChecked: 'iw-ico iw-ico-checked',
  radioUnchecked: 'iw-ico iw-ico-unchecked',
  radioUnknown: 'iw-ico iw-ico-unchecked',
  folder: 'iw-ico iw-ico-folder',
  folderOpen: 'iw-ico iw-ico-folder-open',
  folderLazy: 'iw-ico iw-ico-folder',
  doc: 'iw-ico iw-ico-doc',
  colSortable: 'iw-ico',
  colSortAsc: 'iw-ico',
  colSortDesc: 'iw-ico',
  colFilter: 'iw-ico',
  colFilterActive: 'iw-ico',
  colMenu: 'iw-ico',
};

/**
 * What the file operations need from the tree view, registered by the view
 * when it loads: a redraw and the node currently selected. Keeps the
 * operations free of the view (and of the tree-view kit) so they can run
 * before the first drawing or without one.
 */

/** The selected node as the dialogs see it. */
export interface SelectedNodeInfo {
  path: string;
  type: 'file' | 'folder';
}

interface TreeHooks {
  redraw(): void;
  selectedNode(): SelectedNodeInfo | null;
}

const hooks: TreeHooks = {
  redraw: () => {},
  selectedNode: () => null,
};

/** Registers the view's redraw and selection reader. */
export function registerTreeHooks(next: Partial<TreeHooks>): void {
  Object.assign(hooks, next);
}

/** Redraws the file tree (no-op before a view registered). */
export function redrawTree(): void {
  try {
    hooks.redraw();
  } catch (error) {
    console.error('[files] redrawing the file tree failed:', error);
  }
}

/** The selected node, or null. */
export function selectedNode(): SelectedNodeInfo | null {
  return hooks.selectedNode();
}

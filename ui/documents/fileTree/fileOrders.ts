/**
 * The manual order of the file tree: the map from a path to its number kept
 * as JSON in the hidden orders record, and the renumbering done by Move Up /
 * Move Down. DOM-free.
 */

/** The map of manual orders (`fileOrders`): path → number. */
export type FileOrders = Record<string, number>;

/**
 * Reads the orders record's text. Anything but a JSON object gives an empty
 * map and `ok` false (the caller logs it); entries that are not finite
 * numbers are dropped so one bad entry cannot break the sorting.
 */
export function parseOrders(text: unknown): { orders: FileOrders; ok: boolean } {
  if (text === undefined || text === null || text === '') return { orders: {}, ok: true };
  let parsed: unknown;
  try {
    parsed = JSON.parse(String(text));
  } catch {
    return { orders: {}, ok: false };
  }
  if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) return { orders: {}, ok: false };
  const orders: FileOrders = {};
  for (const [path, value] of Object.entries(parsed as Record<string, unknown>)) {
    if (typeof value === 'number' && Number.isFinite(value)) orders[path] = value;
  }
  return { orders, ok: true };
}

/** Step between neighbours after renumbering, so later moves have room. */
export const ORDER_STEP = 10;

/**
 * Move Up (-1) or Move Down (+1) of the sibling at `index` among `siblingPaths`
 * (in their current tree order): the siblings are renumbered 0, 10, 20, …
 * and the node swaps its number with its neighbour. Returns the numbers of
 * every sibling, or null when there is no neighbour in that direction.
 */
export function reorderSiblings(siblingPaths: readonly string[], index: number, direction: -1 | 1): FileOrders | null {
  const neighbour = index + direction;
  if (index < 0 || index >= siblingPaths.length || neighbour < 0 || neighbour >= siblingPaths.length) return null;
  const numbers = siblingPaths.map((_, i) => i * ORDER_STEP);
  [numbers[index], numbers[neighbour]] = [numbers[neighbour], numbers[index]];
  const result: FileOrders = {};
  siblingPaths.forEach((path, i) => {
    result[path] = numbers[i];
  });
  return result;
}

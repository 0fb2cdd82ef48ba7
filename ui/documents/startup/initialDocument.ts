/**
 * Which document opens first: by the "defaultFileOpening" setting, never the
 * hidden orders record.
 */

/** The record fields the choice looks at. */
export interface OpenableRecord {
  id: string;
  name: string;
  type: string;
}

const ORDERS_RECORD_NAME = '.inkwarden_orders';

function isOpenable(record: OpenableRecord | null | undefined): record is OpenableRecord {
  return !!record && record.type === 'file' && record.name !== ORDERS_RECORD_NAME;
}

/**
 * The id to open at start: nothing for "fileList"; the first document for
 * "firstFile"; otherwise the last opened document if it still exists, else
 * the first document.
 */
export function chooseInitialDocument(
  files: readonly OpenableRecord[],
  defaultFileOpening: unknown,
  lastOpenedId: string | null,
): string | null {
  if (defaultFileOpening === 'fileList') return null;
  const first = files.find(isOpenable)?.id ?? null;
  if (defaultFileOpening === 'firstFile') return first;
  const last = lastOpenedId ? files.find((record) => isOpenable(record) && record.id === lastOpenedId) : undefined;
  return last ? last.id : first;
}

/** Time zones in which the cookie notice is shown. */
export const COOKIE_NOTICE_TIME_ZONES: ReadonlySet<string> = new Set([
  'Europe/London', 'Europe/Dublin', 'Europe/Lisbon', 'Europe/Madrid', 'Europe/Paris', 'Europe/Berlin', 'Europe/Rome',
  'Europe/Warsaw', 'Europe/Athens', 'Europe/Helsinki', 'Europe/Riga', 'Europe/Vilnius', 'Europe/Tallinn',
  'Europe/Bucharest', 'Europe/Sofia', 'Europe/Zagreb', 'Europe/Budapest', 'Europe/Prague', 'Europe/Bratislava',
  'Europe/Ljubljana', 'Europe/Vienna', 'Europe/Brussels', 'Europe/Amsterdam', 'Europe/Luxembourg',
  'Europe/Copenhagen', 'Europe/Stockholm', 'Europe/Malta', 'Europe/Nicosia',
]);

/** Whether the cookie notice shows: no consent yet and a listed time zone. */
export function cookieNoticeApplies(timeZone: string | null | undefined, consent: string | null): boolean {
  return consent !== 'true' && !!timeZone && COOKIE_NOTICE_TIME_ZONES.has(timeZone);
}

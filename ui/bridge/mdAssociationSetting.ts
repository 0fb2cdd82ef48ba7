/**
 * The desktop setting ".md File Association": a row of the settings dialog's
 * advanced group, shown only inside the desktop host, whose value the host
 * keeps in its own settings file. The settings dialog places the row and,
 * when it is saved, passes the checkbox's value to
 * `persistMdAssociationSetting`.
 */
import { appWindow, inlineText, translate } from '../appGlobals';

const w = appWindow();

/** Id of the row's checkbox. */
export const MD_ASSOCIATION_CHECKBOX_ID = 'mdFileAssociationEnabled';

/** Whether the row is shown: only when the desktop facade exists. */
export function isMdAssociationSettingShown(): boolean {
  return w.corvane != null;
}

/**
 * Builds the row (label, description, checkbox showing the stored value), or
 * returns null outside the desktop host.
 */
export function createMdAssociationSettingRow(doc: Document = document): HTMLElement | null {
  if (!isMdAssociationSettingShown()) return null;
  const row = doc.createElement('div');
  row.className = 'setting-item setting-md-association';
  const label = doc.createElement('label');
  label.htmlFor = MD_ASSOCIATION_CHECKBOX_ID;
  label.textContent = translate('mdFileAssociation', inlineText('.md 文件关联', '.md File Association'));
  const checkbox = doc.createElement('input');
  checkbox.type = 'checkbox';
  checkbox.id = MD_ASSOCIATION_CHECKBOX_ID;
  checkbox.checked = w.userSettings?.mdFileAssociationEnabled !== false;
  const description = doc.createElement('div');
  description.className = 'setting-description';
  description.textContent = translate(
    'mdFileAssociationDesc',
    inlineText('允许通过系统打开 .md 文件时自动在应用中打开', 'Allow opening .md files in app when launched from the operating system'),
  );
  row.append(label, checkbox, description);
  return row;
}

/**
 * Takes the saved checkbox value into the settings record (the settings
 * dialog writes the record) and sends it to the host. A failure is logged.
 */
export async function persistMdAssociationSetting(enabled: unknown): Promise<void> {
  const value = !!enabled;
  if (w.userSettings) w.userSettings.mdFileAssociationEnabled = value;
  const facade = w.corvane;
  if (!facade || typeof facade.setMdAssociationEnabled !== 'function') return;
  try {
    await facade.setMdAssociationEnabled(value);
  } catch (error) {
    console.warn('Failed to persist md association setting:', error);
  }
}

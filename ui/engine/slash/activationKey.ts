/**
 * The key that runs the active slash command, as chosen in the settings.
 */

/** Values of the `slashCommandActivationKey` setting. */
export type ActivationKey = 'Tab' | 'Enter' | 'Space' | 'Ctrl+K' | 'Ctrl+J' | 'Alt+Space' | 'Off' | 'Custom';

const KNOWN_KEYS: readonly ActivationKey[] = ['Tab', 'Enter', 'Space', 'Ctrl+K', 'Ctrl+J', 'Alt+Space', 'Off', 'Custom'];

/** The fields of a keyboard event the match looks at. */
export interface KeyLike {
  key: string;
  code?: string;
  keyCode?: number;
  ctrlKey: boolean;
  altKey: boolean;
  metaKey: boolean;
}

/** The setting's value, "Tab" when it is missing or not one of the known keys. */
export function normalizeActivationKey(value: unknown): ActivationKey {
  return KNOWN_KEYS.includes(value as ActivationKey) ? (value as ActivationKey) : 'Tab';
}

function isSpaceKey(event: KeyLike): boolean {
  return event.key === ' ' || event.key === 'Spacebar' || event.code === 'Space' || event.keyCode === 32;
}

/** Whether `event` is the activation key `setting`. */
export function matchesActivationKey(event: KeyLike, setting: ActivationKey): boolean {
  const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
  switch (setting) {
    case 'Tab':
      return plain && event.key === 'Tab';
    case 'Enter':
      return plain && event.key === 'Enter';
    case 'Space':
      return plain && isSpaceKey(event);
    case 'Ctrl+K':
    case 'Ctrl+J': {
      const letter = setting === 'Ctrl+K' ? 'k' : 'j';
      return event.ctrlKey && !event.altKey && !event.metaKey && event.key.toLowerCase() === letter;
    }
    case 'Alt+Space':
      return event.altKey && !event.ctrlKey && !event.metaKey && isSpaceKey(event);
    default:
      return false;
  }
}

/** The panel's hint line for `setting` in `language`. */
export function activationHint(setting: ActivationKey, language: 'zh' | 'en'): string {
  if (setting === 'Off' || setting === 'Custom') return language === 'en' ? 'Click to run' : '点击执行';
  return language === 'en' ? `Press ${setting} to run` : `按 ${setting} 执行`;
}

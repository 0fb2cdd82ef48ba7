/**
 * The debug console (eruda), loaded on first use through the lazy loader so
 * that it costs nothing unless the debug setting is on. A failed load is
 * forgotten by the loader and tried again next time.
 */
import { loadFeature } from '../../lazyFeatures';

interface ConsoleKit {
  init(options?: Record<string, unknown>): void;
  destroy(): void;
}

let active: ConsoleKit | null = null;

/** Switches the console on (loading it when needed) or off (`setDebugConsole`); rejects when loading fails. */
export async function setDebugConsole(enabled: boolean): Promise<void> {
  if (!enabled) {
    const kit = active;
    active = null;
    kit?.destroy();
    return;
  }
  if (active) return;
  const kit = await loadFeature('debug-console', async () => (await import('eruda')).default as unknown as ConsoleKit);
  kit.init({ tool: ['console', 'elements', 'network', 'resources', 'info'], useShadowDom: true });
  active = kit;
}

/** Whether the console is on (tests). */
export function isDebugConsoleActive(): boolean {
  return active !== null;
}

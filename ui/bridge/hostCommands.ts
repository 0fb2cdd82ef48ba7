/**
 * Calling the host's commands. A host rejection carries a plain error text;
 * it is turned into an Error with that text as message so callers can always
 * read `error.message`.
 */
import type { InvokeFn } from './bridgeTypes';

/** The message of anything thrown or rejected. */
export function errorText(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === 'string') return error;
  if (error && typeof (error as { message?: unknown }).message === 'string') return (error as { message: string }).message;
  return String(error);
}

/** An Error whose message is the host's text (Errors pass through). */
export function asError(error: unknown): Error {
  return error instanceof Error ? error : new Error(errorText(error));
}

/**
 * Calls the host command `name` with `args` (an empty object when none).
 * Without a command call it rejects with "Velvik runtime is unavailable".
 */
export function callHostCommand<T = unknown>(
  invoke: InvokeFn | null,
  name: string,
  args?: Record<string, unknown>,
): Promise<T> {
  if (!invoke) return Promise.reject(new Error('Velvik runtime is unavailable'));
  return Promise.resolve()
    .then(() => invoke(name, args ?? {}))
    .then((value) => value as T, (error) => Promise.reject(asError(error)));
}

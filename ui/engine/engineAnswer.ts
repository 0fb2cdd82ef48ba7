/**
 * The answer envelope of the text engine's client and gateway.
 */

/** `code` 200 with `message` "ok" (or another text) and `data`, or 500 with an error text. */
export interface EngineAnswer<T = any> {
  code: number;
  message: string;
  data?: T;
}

/** A success answer. */
export function okAnswer<T>(data: T, message = 'ok'): EngineAnswer<T> {
  return { code: 200, message, data };
}

/** A failure answer (no data). */
export function failAnswer(message: string): EngineAnswer<never> {
  return { code: 500, message };
}

/** The message of anything thrown. */
export function thrownMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === 'string') return error;
  return error == null ? '' : String(error);
}

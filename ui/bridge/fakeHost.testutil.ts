/**
 * A scriptable stand-in for the host's script interface, for bridge tests.
 */
import type { HostEvent, VelvikHostInterface } from './bridgeTypes';

/** A recorded command call. */
export interface RecordedCall {
  command: string;
  args: Record<string, unknown>;
}

/** A fake `__VELVIK__` with recorded calls and controllable answers. */
export function fakeHost(answers: Record<string, (args: Record<string, unknown>) => unknown> = {}) {
  const calls: RecordedCall[] = [];
  const listeners = new Map<string, Set<(event: HostEvent) => void>>();
  let confirmListen: (() => void) | null = null;
  let holdListen = false;
  const host: VelvikHostInterface = {
    invoke: async (command: string, args: Record<string, unknown> = {}) => {
      calls.push({ command, args });
      const answer = answers[command];
      if (!answer) throw `unknown command: ${command}`;
      return answer(args);
    },
    event: {
      listen: (name: string, handler: (event: HostEvent) => void) => {
        const register = () => {
          if (!listeners.has(name)) listeners.set(name, new Set());
          listeners.get(name)!.add(handler);
          return () => listeners.get(name)!.delete(handler);
        };
        if (!holdListen) return Promise.resolve(register());
        return new Promise((resolve) => {
          confirmListen = () => resolve(register());
        });
      },
    },
  };
  return {
    host,
    calls,
    emit(name: string, payload: unknown) {
      for (const handler of listeners.get(name) ?? []) handler({ payload });
    },
    listenerCount: (name: string) => listeners.get(name)?.size ?? 0,
    /** Makes the next subscriptions wait until `confirm` is called. */
    holdSubscriptions() {
      holdListen = true;
    },
    confirm() {
      confirmListen?.();
    },
  };
}

/** Lets pending promise callbacks run. */
export const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

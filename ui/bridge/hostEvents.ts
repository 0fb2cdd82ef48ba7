/**
 * Subscribing to host events. The host's subscription is asynchronous; the
 * returned unsubscribe function works at once, even before the host has
 * confirmed the subscription.
 */
import type { HostEvent, ListenFn, Unsubscribe } from './bridgeTypes';

const noop: Unsubscribe = () => {};

/** The event's `payload` when it carries one, else the event itself. */
export function eventPayload(event: unknown): unknown {
  if (typeof event === 'object' && event !== null && (event as HostEvent).payload !== undefined) {
    return (event as HostEvent).payload;
  }
  return event;
}

/**
 * Subscribes `handler` to the host event `name` through `listen`. Problems
 * are logged as warnings and never thrown. Delivery stops as soon as the
 * returned function is called; a subscription confirmed after that is
 * cancelled right away.
 */
export function subscribeHostEvent(
  listen: ListenFn | null,
  name: string,
  handler: unknown,
): Unsubscribe {
  if (typeof handler !== 'function' || !listen) return noop;
  let stopped = false;
  let unlisten: Unsubscribe | null = null;

  const deliver = (event: HostEvent) => {
    if (stopped) return;
    (handler as (payload: unknown) => void)(eventPayload(event));
  };

  const cleanup = (fn: unknown, tag: string) => {
    if (typeof fn !== 'function') return;
    try {
      fn();
    } catch (error) {
      console.warn(tag, error);
    }
  };

  Promise.resolve()
    .then(() => listen(name, deliver))
    .then((fn) => {
      if (stopped) cleanup(fn, '[velvik-bridge] Failed to cleanup listener:');
      else unlisten = typeof fn === 'function' ? fn : null;
    })
    .catch((error) => console.warn('[velvik-bridge] Failed to bind event listener:', error));

  return () => {
    if (stopped) return;
    stopped = true;
    if (unlisten) cleanup(unlisten, '[velvik-bridge] Failed to unbind event listener:');
    unlisten = null;
  };
}

/**
 * First-in-first-out queue of modal requests: each request starts only after
 * the one before it has settled, so exactly one dialog shows at a time and
 * none is dropped. DOM-free.
 */
export class DialogQueue {
  private tail: Promise<unknown> = Promise.resolve();
  private waiting = 0;

  /** Runs `show` after every earlier request has settled; resolves with its result. */
  run<T>(show: () => Promise<T>): Promise<T> {
    this.waiting += 1;
    const result = this.tail.then(() => show());
    this.tail = result
      .catch(() => undefined)
      .finally(() => {
        this.waiting -= 1;
      });
    return result;
  }

  /** Requests not yet settled, the one showing included. */
  get size(): number {
    return this.waiting;
  }
}

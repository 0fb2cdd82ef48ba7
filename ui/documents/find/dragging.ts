/**
 * Dragging a floating box by its header with the mouse or a finger, kept
 * inside the window. Returns the function that removes the listeners.
 */

/** Clamps a box position so the whole box stays inside the window. */
export function clampPosition(left: number, top: number, width: number, height: number, windowWidth: number, windowHeight: number): { left: number; top: number } {
  return {
    left: Math.min(Math.max(0, left), Math.max(0, windowWidth - width)),
    top: Math.min(Math.max(0, top), Math.max(0, windowHeight - height)),
  };
}

/** Makes `box` draggable by `handle` (pointer events: mouse, pen and touch). */
export function makeDraggable(box: HTMLElement, handle: HTMLElement): () => void {
  let start: { x: number; y: number; left: number; top: number } | null = null;
  const onDown = (event: PointerEvent) => {
    if ((event.target as HTMLElement).closest('button')) return;
    const rect = box.getBoundingClientRect();
    start = { x: event.clientX, y: event.clientY, left: rect.left, top: rect.top };
    handle.setPointerCapture?.(event.pointerId);
    event.preventDefault();
  };
  const onMove = (event: PointerEvent) => {
    if (!start) return;
    const rect = box.getBoundingClientRect();
    const next = clampPosition(start.left + event.clientX - start.x, start.top + event.clientY - start.y, rect.width, rect.height, window.innerWidth, window.innerHeight);
    box.style.left = `${next.left}px`;
    box.style.top = `${next.top}px`;
    box.style.right = 'auto';
  };
  const onUp = () => {
    start = null;
  };
  handle.addEventListener('pointerdown', onDown);
  handle.addEventListener('pointermove', onMove);
  handle.addEventListener('pointerup', onUp);
  handle.addEventListener('pointercancel', onUp);
  handle.style.touchAction = 'none';
  return () => {
    handle.removeEventListener('pointerdown', onDown);
    handle.removeEventListener('pointermove', onMove);
    handle.removeEventListener('pointerup', onUp);
    handle.removeEventListener('pointercancel', onUp);
  };
}

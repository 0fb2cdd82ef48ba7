/**
 * `ResourceRenderer`: after the page has loaded, swaps the addresses of the
 * page's images for object URLs of their stored copies, so that images kept
 * on this device ("local://") or cached earlier show without a network.
 */

/** Times after the page's load at which the image pass runs, in ms. */
export const IMAGE_PASS_DELAYS_MS = [100, 500, 1000, 2000] as const;

const SKIPPED_PREFIXES = ['blob:', 'data:', 'http://', 'https://'];

/** The loader operation the renderer uses. */
export interface ImageLoader {
  loadImage(address: string): Promise<string>;
}

/** The address an image stands for: its `src` attribute, else `data-original-src`. */
export function imageAddress(image: Element): string {
  return image.getAttribute('src') || image.getAttribute('data-original-src') || '';
}

/** Whether the image pass handles this address (not empty, not already direct). */
export function isRenderableAddress(address: string): boolean {
  if (!address) return false;
  const lower = address.toLowerCase();
  return !SKIPPED_PREFIXES.some((prefix) => lower.startsWith(prefix));
}

/** The renderer of one page. */
export class ResourceRendererImpl {
  private initialised = false;

  constructor(
    private readonly loader: ImageLoader,
    private readonly openStore: () => Promise<unknown>,
    private readonly doc: Document = document,
  ) {}

  /** Loads every renderable image of the page and points it at its stored copy. */
  async processAllImages(): Promise<void> {
    const images = Array.from(this.doc.querySelectorAll('img'));
    await Promise.all(
      images.map(async (image) => {
        try {
          const address = imageAddress(image);
          if (!isRenderableAddress(address)) return;
          image.setAttribute('data-original-src', address);
          const objectUrl = await this.loader.loadImage(address);
          if (objectUrl && objectUrl !== image.getAttribute('src')) image.setAttribute('src', objectUrl);
        } catch (error) {
          console.error('Failed to process image:', error);
        }
      }),
    );
  }

  /** Opens the resource store and schedules the image passes after load (once). */
  async init(): Promise<void> {
    if (this.initialised) return;
    this.initialised = true;
    try {
      await this.openStore();
    } catch (error) {
      console.error('Failed to initialize resource renderer:', error);
      return;
    }
    const schedule = () => {
      for (const delay of IMAGE_PASS_DELAYS_MS) setTimeout(() => void this.processAllImages(), delay);
    };
    if (this.doc.readyState === 'complete') schedule();
    else this.doc.defaultView?.addEventListener('load', schedule, { once: true });
  }
}

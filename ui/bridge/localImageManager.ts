/**
 * `LocalImageManager`: translates between the permanent "local://" addresses
 * written into documents (files kept only on this device) and the temporary
 * object URLs the editor can show. Opening a document swaps local addresses
 * for object URLs; saving swaps them back, so stored text never holds an
 * object URL of a running page.
 */

/** Finds the object URL of a stored "local://" resource (registering the pair), or null. */
export type LocalBlobLookup = (localAddress: string) => Promise<string | null>;

// An address counts where Markdown links and images put it: right after "("
// and up to the next ")".
const LOCAL_IN_PARENS = /\((local:\/\/[^)]*)\)/g;
const BLOB_IN_PARENS = /\((blob:[^)]*)\)/g;

function replaceAll(text: string, from: string, to: string): string {
  return text.split(from).join(to);
}

/** The pairs of one page, and the translations over them. */
export class LocalImageManagerImpl {
  private readonly blobByLocal = new Map<string, string>();
  private readonly localByBlob = new Map<string, string>();

  constructor(private lookup: LocalBlobLookup | null = null) {}

  /** Sets how unknown local addresses are resolved (the resource loader's store lookup). */
  setLookup(lookup: LocalBlobLookup): void {
    this.lookup = lookup;
  }

  /** Remembers that `objectUrl` shows the resource at `localAddress` (both directions). */
  registerUrlPair(localAddress: string, objectUrl: string): void {
    if (!localAddress || !objectUrl) return;
    const previous = this.blobByLocal.get(localAddress);
    if (previous && previous !== objectUrl) this.localByBlob.delete(previous);
    this.blobByLocal.set(localAddress, objectUrl);
    this.localByBlob.set(objectUrl, localAddress);
  }

  /** The local address an object URL stands for, if known. */
  localFor(objectUrl: string): string | undefined {
    return this.localByBlob.get(objectUrl);
  }

  /**
   * Replaces every "local://" address in `text` by an object URL of its
   * stored copy. An address that cannot be resolved stays as it is.
   */
  async convertLocalToBlob(text: string): Promise<string> {
    if (typeof text !== 'string' || !text.includes('local://')) return text;
    const addresses = new Set<string>();
    for (const match of text.matchAll(LOCAL_IN_PARENS)) addresses.add(match[1]);
    let result = text;
    for (const address of addresses) {
      try {
        let objectUrl = this.blobByLocal.get(address) ?? null;
        if (!objectUrl && this.lookup) {
          objectUrl = await this.lookup(address);
          if (objectUrl) this.registerUrlPair(address, objectUrl);
        }
        if (objectUrl) result = replaceAll(result, address, objectUrl);
      } catch (error) {
        console.error('Failed to convert local to blob:', address, error);
      }
    }
    return result;
  }

  /** Replaces every known object URL in `text` by its "local://" address; unknown ones stay. */
  convertBlobToLocal(text: string): string {
    if (typeof text !== 'string' || !text.includes('blob:')) return text;
    return text.replace(BLOB_IN_PARENS, (whole, objectUrl: string) => {
      const local = this.localByBlob.get(objectUrl);
      return local ? `(${local})` : whole;
    });
  }
}

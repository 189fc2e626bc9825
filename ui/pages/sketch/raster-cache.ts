// A cache of rasters keyed by stroke record that counts what it holds and
// starts again empty rather than grow past its byte cap. Entries are weakly
// held, so a stroke record that is gone frees its raster with it.

export class ByteCappedCache<K extends object, V> {
  private entries = new WeakMap<K, V>();
  private held = 0;

  constructor(readonly limit: number) {}

  /** Bytes counted since the cache last started empty. */
  get bytes(): number {
    return this.held;
  }

  get(key: K): V | undefined {
    return this.entries.get(key);
  }

  /** Keeps `value` at `bytes`; when that would pass the cap, everything held so far goes first. */
  set(key: K, value: V, bytes: number): void {
    if (this.held + bytes > this.limit) {
      this.entries = new WeakMap();
      this.held = 0;
    }
    this.entries.set(key, value);
    this.held += bytes;
  }
}

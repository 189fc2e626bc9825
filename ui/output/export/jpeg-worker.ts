// Encodes captured pages as JPEG off the page's thread, so the next pages are
// drawn while the last ones encode. Receives { id, pixels, width, height,
// thumbWidth } (the page's RGBA pixels, handed over) and answers
// { id, jpeg, thumb } (the page at quality 0.92 and a copy `thumbWidth` wide,
// both ArrayBuffers handed over) or { id, error }.
interface EncodeRequest {
  id: number;
  pixels: ArrayBuffer;
  width: number;
  height: number;
  thumbWidth: number;
}

const scope = self as unknown as { onmessage: ((event: MessageEvent<EncodeRequest>) => void) | null; postMessage(message: unknown, transfer?: Transferable[]): void };

// The two canvases are kept from page to page: pages mostly share one size,
// and a new canvas of a page's size is tens of megabytes to set up and clear.
let page: OffscreenCanvas | null = null;
let small: OffscreenCanvas | null = null;

function sized(canvas: OffscreenCanvas | null, width: number, height: number): OffscreenCanvas {
  if (!canvas) return new OffscreenCanvas(width, height);
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  return canvas;
}

async function encode({ id, pixels, width, height, thumbWidth }: EncodeRequest): Promise<void> {
  try {
    page = sized(page, width, height);
    const context = page.getContext('2d');
    if (!context) throw new Error('no canvas in this worker');
    // Every pixel is replaced, so what the last page left needs no clearing.
    context.putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
    const smallWidth = Math.min(width, thumbWidth);
    small = sized(small, smallWidth, Math.max(1, Math.round((height * smallWidth) / width)));
    const smallContext = small.getContext('2d');
    if (!smallContext) throw new Error('no canvas in this worker');
    smallContext.imageSmoothingQuality = 'high';
    smallContext.drawImage(page, 0, 0, small.width, small.height);
    const [jpeg, thumb] = await Promise.all([
      page.convertToBlob({ type: 'image/jpeg', quality: 0.92 }).then((blob) => blob.arrayBuffer()),
      small.convertToBlob({ type: 'image/jpeg', quality: 0.85 }).then((blob) => blob.arrayBuffer()),
    ]);
    scope.postMessage({ id, jpeg, thumb }, [jpeg, thumb]);
  } catch (error) {
    scope.postMessage({ id, error: String(error) });
  }
}

// One page at a time: the canvases are shared, and the next page may only
// be drawn on them once the last one is encoded.
let queue = Promise.resolve();
scope.onmessage = (event) => {
  queue = queue.then(() => encode(event.data));
};

// Encodes captured pages as JPEG off the page's thread, so the next pages are
// drawn while the last ones encode. Receives { id, thumbWidth } with the page
// as { bitmap } or as { pixels, width, height } (its RGBA pixels), handed
// over either way, and answers { id, jpeg, thumb } (the page at quality 0.92
// and a copy `thumbWidth` wide, both ArrayBuffers handed over) or { id, error }.
interface EncodeRequest {
  id: number;
  thumbWidth: number;
  bitmap?: ImageBitmap;
  pixels?: ArrayBuffer;
  width?: number;
  height?: number;
}

const scope = self as unknown as { onmessage: ((event: MessageEvent<EncodeRequest>) => void) | null; postMessage(message: unknown, transfer?: Transferable[]): void };

// In memory rather than on a graphics card (Chromium's, in software where
// there is none), where each page would be uploaded only to be read back.
const inMemory = { willReadFrequently: true } as const;

/** The page on a canvas of its own. */
function pageCanvas({ bitmap, pixels, width = 0, height = 0 }: EncodeRequest): OffscreenCanvas {
  if (bitmap) {
    const page = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = page.getContext('bitmaprenderer');
    if (!context) throw new Error('no bitmap canvas in this worker');
    context.transferFromImageBitmap(bitmap);
    return page;
  }
  if (!pixels) throw new Error('a page came without its picture');
  const page = new OffscreenCanvas(width, height);
  const context = page.getContext('2d', inMemory);
  if (!context) throw new Error('no canvas in this worker');
  context.putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
  return page;
}

/** The picture `width` wide at most, for the page list. */
function shrunk(from: ImageBitmap | OffscreenCanvas, width: number): OffscreenCanvas {
  const smallWidth = Math.min(from.width, width);
  const small = new OffscreenCanvas(smallWidth, Math.max(1, Math.round((from.height * smallWidth) / from.width)));
  const context = small.getContext('2d', inMemory);
  if (!context) throw new Error('no canvas in this worker');
  // "medium" is smooth enough for text at a sixth of its size, and several
  // times quicker than "high" in Chromium.
  context.imageSmoothingQuality = 'medium';
  context.drawImage(from, 0, 0, small.width, small.height);
  return small;
}

scope.onmessage = async (event) => {
  const request = event.data;
  try {
    let page: OffscreenCanvas;
    let small: OffscreenCanvas;
    if (request.bitmap) {
      // Shrunk first: the page's canvas takes the bitmap over.
      small = shrunk(request.bitmap, request.thumbWidth);
      page = pageCanvas(request);
    } else {
      page = pageCanvas(request);
      small = shrunk(page, request.thumbWidth);
    }
    const [jpeg, thumb] = await Promise.all([
      page.convertToBlob({ type: 'image/jpeg', quality: 0.92 }).then((blob) => blob.arrayBuffer()),
      small.convertToBlob({ type: 'image/jpeg', quality: 0.85 }).then((blob) => blob.arrayBuffer()),
    ]);
    scope.postMessage({ id: request.id, jpeg, thumb }, [jpeg, thumb]);
  } catch (error) {
    request.bitmap?.close();
    scope.postMessage({ id: request.id, error: String(error) });
  }
};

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

// In memory rather than on a graphics card (Chromium's, in software where
// there is none), where each page would be uploaded only to be read back.
const inMemory = { willReadFrequently: true } as const;

scope.onmessage = async (event) => {
  const { id, pixels, width, height, thumbWidth } = event.data;
  try {
    const page = new OffscreenCanvas(width, height);
    const context = page.getContext('2d', inMemory);
    if (!context) throw new Error('no canvas in this worker');
    context.putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
    const smallWidth = Math.min(width, thumbWidth);
    const small = new OffscreenCanvas(smallWidth, Math.max(1, Math.round((height * smallWidth) / width)));
    const smallContext = small.getContext('2d', inMemory);
    if (!smallContext) throw new Error('no canvas in this worker');
    // "medium" is smooth enough for text at a sixth of its size, and
    // several times quicker than "high" in Chromium.
    smallContext.imageSmoothingQuality = 'medium';
    smallContext.drawImage(page, 0, 0, small.width, small.height);
    const [jpeg, thumb] = await Promise.all([
      page.convertToBlob({ type: 'image/jpeg', quality: 0.92 }).then((blob) => blob.arrayBuffer()),
      small.convertToBlob({ type: 'image/jpeg', quality: 0.85 }).then((blob) => blob.arrayBuffer()),
    ]);
    scope.postMessage({ id, jpeg, thumb }, [jpeg, thumb]);
  } catch (error) {
    scope.postMessage({ id, error: String(error) });
  }
};

// Encodes captured pages as JPEG off the page's thread, so the next pages are
// drawn while the last ones encode. Receives { bitmap, pages: [{ id, cut }] }
// (the drawing of several pages and where each page lies on it) and answers
// each page with { id, jpeg } (an ArrayBuffer, handed over) or { id, error }.
interface Cut {
  x: number;
  y: number;
  w: number;
  h: number;
}

interface EncodeRequest {
  bitmap: ImageBitmap;
  pages: { id: number; cut: Cut }[];
}

const scope = self as unknown as { onmessage: ((event: MessageEvent<EncodeRequest>) => void) | null; postMessage(message: unknown, transfer?: Transferable[]): void };

scope.onmessage = async (event) => {
  const { bitmap, pages } = event.data;
  try {
    for (const { id, cut } of pages) {
      try {
        const canvas = new OffscreenCanvas(cut.w, cut.h);
        const context = canvas.getContext('2d');
        if (!context) throw new Error('no 2d canvas in this worker');
        // The page's own pixels, one for one: no scaling, so no smoothing.
        context.drawImage(bitmap, cut.x, cut.y, cut.w, cut.h, 0, 0, cut.w, cut.h);
        const blob = await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.92 });
        const jpeg = await blob.arrayBuffer();
        canvas.width = 0;
        canvas.height = 0;
        scope.postMessage({ id, jpeg }, [jpeg]);
      } catch (error) {
        scope.postMessage({ id, error: String(error) });
      }
    }
  } finally {
    bitmap.close();
  }
};

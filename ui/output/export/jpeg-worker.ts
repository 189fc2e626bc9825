// Encodes captured pages as JPEG off the page's thread, so the next pages are
// drawn while the last ones encode. Receives { id, bitmap } and answers
// { id, jpeg } (an ArrayBuffer, handed over) or { id, error }.
interface EncodeRequest {
  id: number;
  bitmap: ImageBitmap;
}

const scope = self as unknown as { onmessage: ((event: MessageEvent<EncodeRequest>) => void) | null; postMessage(message: unknown, transfer?: Transferable[]): void };

scope.onmessage = async (event) => {
  const { id, bitmap } = event.data;
  try {
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('bitmaprenderer');
    if (!context) throw new Error('no bitmap canvas in this worker');
    context.transferFromImageBitmap(bitmap);
    const blob = await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.92 });
    const jpeg = await blob.arrayBuffer();
    scope.postMessage({ id, jpeg }, [jpeg]);
  } catch (error) {
    bitmap.close();
    scope.postMessage({ id, error: String(error) });
  }
};

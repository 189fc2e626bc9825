// Encodes captured pages as JPEG off the page's thread, so the next pages are
// drawn while the last ones encode. Receives { id, width, height, pixels }
// (RGBA rows, the buffer handed over) and answers { id, jpeg } (an
// ArrayBuffer, handed over) or { id, error }.
interface EncodeRequest {
  id: number;
  width: number;
  height: number;
  pixels: ArrayBuffer;
}

const scope = self as unknown as { onmessage: ((event: MessageEvent<EncodeRequest>) => void) | null; postMessage(message: unknown, transfer?: Transferable[]): void };

scope.onmessage = async (event) => {
  const { id, width, height, pixels } = event.data;
  try {
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext('2d');
    if (!context) throw new Error('no 2D canvas in this worker');
    context.putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
    const blob = await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.92 });
    canvas.width = 0;
    canvas.height = 0;
    const jpeg = await blob.arrayBuffer();
    scope.postMessage({ id, jpeg }, [jpeg]);
  } catch (error) {
    scope.postMessage({ id, error: String(error) });
  }
};

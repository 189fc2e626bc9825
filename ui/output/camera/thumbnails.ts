// Small copies of photos and frames for the match board: a whole package of
// full-size photos would make every redraw decode megapixels.

const longSide = 360;
const quality = 0.7;

/** The picture with its longer side at most 360 px (JPEG 0.7); smaller or
 *  undecodable pictures come back as they are. */
export async function matchThumbnail(source: string): Promise<string> {
  if (!source) return source;
  try {
    const image = new Image();
    image.src = source;
    await image.decode();
    const scale = longSide / Math.max(image.naturalWidth, image.naturalHeight);
    if (!(scale < 1)) return source;
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(1, Math.round(image.naturalWidth * scale));
    canvas.height = Math.max(1, Math.round(image.naturalHeight * scale));
    const context = canvas.getContext('2d');
    if (!context) return source;
    // JPEG has no transparency: a line drawing on a clear background stays on white.
    context.fillStyle = '#fff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.drawImage(image, 0, 0, canvas.width, canvas.height);
    return canvas.toDataURL('image/jpeg', quality);
  } catch {
    return source;
  }
}

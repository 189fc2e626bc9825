// A logo drawn as a PNG for the exports: the PDF's logo slide (white on the
// dark layout) and the deck's cover. Any image source, SVG included.

export interface RasterLogo {
  /** PNG data URL, the longer side exactly 1200 px. */
  png: string;
  /** The image's own size (not the canvas's). */
  width: number;
  height: number;
}

const logoSide = 1200;

/** Draws a logo at 1200 px on its longer side; `white` turns every opaque
 *  pixel white (a logo on the dark layout). Null when the image cannot be
 *  loaded or drawn. */
export async function rasterizeLogo(src: string, white: boolean): Promise<RasterLogo | null> {
  const image = new Image();
  image.decoding = 'async';
  const loaded = new Promise<boolean>((resolve) => {
    image.onload = () => resolve(true);
    image.onerror = () => resolve(false);
  });
  image.src = src;
  if (!(await loaded)) return null;
  try {
    const width = image.naturalWidth || 800;
    const height = image.naturalHeight || 800;
    const scale = logoSide / Math.max(width, height);
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(1, Math.round(width * scale));
    canvas.height = Math.max(1, Math.round(height * scale));
    const ctx = canvas.getContext('2d');
    if (!ctx) return null;
    ctx.drawImage(image, 0, 0, canvas.width, canvas.height);
    if (white) {
      ctx.globalCompositeOperation = 'source-in';
      ctx.fillStyle = '#fff';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    }
    const png = canvas.toDataURL('image/png');
    canvas.width = 0;
    canvas.height = 0;
    return { png, width: image.naturalWidth, height: image.naturalHeight };
  } catch {
    return null;
  }
}

// Turning an embedded picture into a file: which extension, which name. A
// name comes from the project title, which may hold anything a user typed.
import { savedFileBase } from '../../core';

export interface ImageFile {
  /** Base name and extension, e.g. "Spot_CUT03.jpg". */
  fileName: string;
  /** The base64 payload, without line breaks. */
  b64: string;
}

/** Null when the URL is not a base64 `data:` image. */
export function imageFileOf(dataUrl: string, baseName: string): ImageFile | null {
  const match = /^data:image\/([^;,]+);base64,([\s\S]*)$/i.exec(dataUrl);
  if (!match) return null;
  const type = match[1].toLowerCase();
  const extension = type === 'jpeg' ? 'jpg' : type;
  return { fileName: `${savedFileBase(baseName, '圖片')}.${extension}`, b64: match[2].replace(/\s+/g, '') };
}

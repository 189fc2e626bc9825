// The storyboard's picture flows: a frame from a file (dropped or picked),
// re-cropping a frame, and scout photos chosen through the native dialog.
// Dialogs take a while; each flow looks its cut up again when they close.
import { aspectInfo, tr, type ProjectStore } from '../../core';
import { invokeCommand, openDialog } from '../../kit/bridge';
import { asText, imageSrc } from '../../kit/html';
import { cropImage } from './crop';
import { decodablePicture, decodeImage, readWorkingImage } from './decode';
import { shownFileName, unreadableText } from './unreadable';
import { desktopImageType, scoutPhotoExtensions } from './file-types';
import { pickFiles } from './pick';

const ratioOf = (store: ProjectStore) => aspectInfo(store.get().aspect).ratio;
const cutOf = (store: ProjectStore, cutId: string) => store.get().cuts.find((cut) => cut.id === cutId);
const titleOf = (store: ProjectStore) => asText(store.get().meta.title).trim();
const unreadableFrame = '這張照片讀不進來——若原檔還在 iCloud，等幾秒再試一次；全景/超大圖請先裁切。';

export async function setCutImageFromFile(store: ProjectStore, cutId: string, file: File): Promise<void> {
  const working = await readWorkingImage(file);
  if (!working.ok) {
    alert(unreadableText(file.name, working, unreadableFrame));
    return;
  }
  const cropped = await cropImage(working.image, ratioOf(store), { allowReplace: true });
  if (cropped) store.setImage(cutId, cropped);
}

function decodes(url: string): Promise<boolean> {
  const image = new Image();
  image.src = url;
  return image.decode().then(
    () => image.naturalWidth > 0,
    () => false,
  );
}

export async function editCutImage(store: ProjectStore, cutId: string): Promise<void> {
  // A frame that is not a picture (a damaged or hand-made document) shows as
  // an empty box, and behaves as one: the click picks a picture.
  const frame = imageSrc(cutOf(store, cutId)?.imageRef);
  if (frame && (await decodes(frame))) {
    const cropped = await cropImage(frame, ratioOf(store), { allowReplace: true, saveName: `${titleOf(store) || '分鏡'}_CUT` });
    if (cropped) store.setImage(cutId, cropped);
    return;
  }
  const [file] = await pickFiles('image/*', false);
  if (file) await setCutImageFromFile(store, cutId, file);
}

export async function chooseScoutPhoto(store: ProjectStore, cutId: string): Promise<void> {
  const path = await openDialog({ title: tr('選擇場勘照片'), filters: [{ name: tr('圖片'), extensions: scoutPhotoExtensions }] });
  if (typeof path !== 'string') return;
  let photo: Blob;
  try {
    photo = new Blob([await invokeCommand<ArrayBuffer>('read_file', { path })], { type: desktopImageType(path) });
  } catch {
    alert(tr(unreadableFrame));
    return;
  }
  // A photo the web view cannot decode would otherwise just close nothing
  // and leave the user wondering; say so instead.
  const name = shownFileName(path);
  if (photo.size === 0) {
    alert(unreadableText(name, { reason: 'empty' }, unreadableFrame));
    return;
  }
  try {
    photo = await decodablePicture(photo);
  } catch {
    alert(tr(unreadableFrame));
    return;
  }
  const decoded = await decodeImage(photo);
  if (!decoded.ok) {
    alert(unreadableText(name, { reason: 'undecodable', format: decoded.format }, unreadableFrame));
    return;
  }
  decoded.release();
  const url = URL.createObjectURL(photo);
  try {
    const cropped = await cropImage(url, ratioOf(store));
    if (cropped) store.setScoutImage(cutId, cropped);
  } finally {
    URL.revokeObjectURL(url);
  }
}

export async function recropScoutPhoto(store: ProjectStore, cutId: string): Promise<void> {
  const photo = cutOf(store, cutId)?.scoutRef;
  if (!photo) return;
  const scout = tr('場勘');
  const cropped = await cropImage(photo, ratioOf(store), { saveName: `${titleOf(store) || scout}_${scout}` });
  if (cropped) store.setScoutImage(cutId, cropped);
}

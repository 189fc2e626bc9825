// Picture intake as the main window sees it: the storyboard's frame and scout
// actions, the batch import and the frame drop zone.
import { provideFeatures } from '../../main/features';
import { pickBoardImages } from './board-import';
import { cropImage } from './crop';
import { openCutPicker } from './cut-picker';
import { cutRefLabel } from './cut-ref-label';
import { chooseScoutPhoto, editCutImage, recropScoutPhoto, setCutImageFromFile } from './cut-images';
import { bindDropImage } from './drop-image';
import { saveImageFile } from './save-image';
import './image-intake.css';

export { pickFiles } from './pick';
export { fileToWorkingImage, fitToBoard, decodeImage } from './decode';
export { pickBoardImages } from './board-import';
export { bindDropImage } from './drop-image';
export { openCutPicker } from './cut-picker';
export { cutRefLabel } from './cut-ref-label';
export { cropImage, toGrayscale } from './crop';
export { saveImageFile } from './save-image';

declare global {
  // eslint-disable-next-line no-var
  var __nuvIntake: { openCutPicker: typeof openCutPicker; cutRefLabel: typeof cutRefLabel; cropImage: typeof cropImage } | undefined;
}

export function provideImageIntake(): void {
  provideFeatures({
    pickBoardImages,
    editCutImage: (store, cutId) => void editCutImage(store, cutId),
    setCutImageFromFile: (store, cutId, file) => void setCutImageFromFile(store, cutId, file),
    chooseScoutPhoto: (store, cutId) => void chooseScoutPhoto(store, cutId),
    recropScoutPhoto: (store, cutId) => void recropScoutPhoto(store, cutId),
    saveImageFile,
    bindDropImage,
  });
  // The cut picker serves the reference and rundown pages; until those exist,
  // the end-to-end tests reach it here (only on pages opened with `bench`).
  if (new URLSearchParams(location.search).has('bench')) globalThis.__nuvIntake = { openCutPicker, cutRefLabel, cropImage };
}

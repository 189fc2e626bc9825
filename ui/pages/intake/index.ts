// Picture intake as the rest of the page sees it: the storyboard's frame and
// scout actions, the batch import, the frame drop zone, and the shared picture
// operations the other chapters build on.
import type { ProjectStore } from '../../core';
import { pickBoardImages } from './board-import';
import { openCutPicker } from './cut-picker';
import { chooseScoutPhoto, editCutImage, recropScoutPhoto, setCutImageFromFile } from './cut-images';
import { bindDropImage } from './drop-image';
import { saveImageFile } from './save-image';
import './image-intake.css';

export { pickFiles } from './pick';
export { fileToWorkingImage, fitToBoard, decodeImage } from './decode';
export { pickBoardImages } from './board-import';
export { bindDropImage } from './drop-image';
export { openCutPicker } from './cut-picker';
export { cutRefLabel } from '../../core';
export { cropImage, toGrayscale } from './crop';
export { saveImageFile } from './save-image';

export interface ImageIntake {
  pickBoardImages: typeof pickBoardImages;
  editCutImage(store: ProjectStore, cutId: string): void;
  setCutImageFromFile(store: ProjectStore, cutId: string, file: File): void;
  chooseScoutPhoto(store: ProjectStore, cutId: string): void;
  recropScoutPhoto(store: ProjectStore, cutId: string): void;
  saveImageFile: typeof saveImageFile;
  bindDropImage: typeof bindDropImage;
  openCutPicker: typeof openCutPicker;
}

export const imageIntake: ImageIntake = {
  pickBoardImages,
  editCutImage: (store, cutId) => void editCutImage(store, cutId),
  setCutImageFromFile: (store, cutId, file) => void setCutImageFromFile(store, cutId, file),
  chooseScoutPhoto: (store, cutId) => void chooseScoutPhoto(store, cutId),
  recropScoutPhoto: (store, cutId) => void recropScoutPhoto(store, cutId),
  saveImageFile,
  bindDropImage,
  openCutPicker,
};

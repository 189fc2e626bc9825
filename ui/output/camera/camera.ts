// The camera feature as the window sees it: import from the board and the
// hub, and the light package for the export dialog.
import type { ProjectStore } from '../../core';
import { importCameraPackage, type OpenPackageAsProject } from './camera-import';
import { exportLightPackage } from './light-export';

export interface CameraFeature {
  importCameraPackage(store: ProjectStore): void;
  exportLightPackage(store: ProjectStore): Promise<void>;
}

/** `openAsProject` is the lifecycle's, present only inside the host. */
export function cameraFeature(openAsProject: () => OpenPackageAsProject | null): CameraFeature {
  return {
    importCameraPackage: (store) => void importCameraPackage(store, openAsProject()),
    exportLightPackage,
  };
}

export type { OpenPackageAsProject };

// The page's composition root: every subsystem the main window calls on is
// built here and handed in as one typed object.
import { inHost } from './kit/bridge';
import { installHostDropLayer } from './kit/drop';
import type { PageFeatures } from './main/features';
import { help } from './output/help';
import { startPage } from './main/startup';
import { cameraFeature } from './output/camera/camera';
import { imageIntake } from './pages/intake';
import { projectLifecycle, session } from './project';
import { cropImage, cutRefLabel, fileToWorkingImage, pickFiles } from './pages/intake';
import { desktopImageType } from './pages/intake/file-types';
import { refPageView } from './pages/refs';
import { referenceVideo } from './pages/video';

// The camera import and the lifecycle call on each other: the hub offers the
// import, and the import can open a package as a project of its own.
let lifecycle: PageFeatures['lifecycle'] = null;
// Reference clips live in the project folder: only inside the host.
const video = inHost()
  ? referenceVideo(
      { current: () => session.projectDir, adopt: (store, dir) => lifecycle!.adoptFolder(store, dir) },
      { pickFiles, fileToWorkingImage: (file) => fileToWorkingImage(file), imageType: desktopImageType },
    )
  : null;
const camera = cameraFeature(() => lifecycle && lifecycle.openPackageAsProject);
if (inHost()) lifecycle = projectLifecycle({ importCameraPackage: (store) => camera.importCameraPackage(store), posterFor: video && video.posterForAssetVideo });

const features: PageFeatures = {
  chapters: {
    refpage: refPageView({ pickFiles, fileToWorkingImage: (file) => fileToWorkingImage(file), cropImage, cutRefLabel, video, ...imageIntake }),
    staff: null,
    schedule: null,
  },
  intake: imageIntake,
  lifecycle,
  preview: null,
  exportDialog: null,
  help,
  sketch: null,
  blockPicker: null,
  camera,
};

installHostDropLayer();
void startPage(document.getElementById('app')!, features);

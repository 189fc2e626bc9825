// The page's composition root: every subsystem the main window calls on is
// built here and handed in as one typed object.
import { inHost } from './kit/bridge';
import { installHostDropLayer } from './kit/drop';
import type { PageFeatures } from './main/features';
import { help } from './output/help';
import { startPage } from './main/startup';
import { cameraFeature } from './output/camera/camera';
import { imageIntake } from './pages/intake';
import { projectLifecycle } from './project';
import { session } from './project/session';
import { fileToWorkingImage, pickFiles } from './pages/intake';
import { sketchEditor } from './pages/sketch';

// The camera import and the lifecycle call on each other: the hub offers the
// import, and the import can open a package as a project of its own.
let lifecycle: PageFeatures['lifecycle'] = null;
const camera = cameraFeature(() => lifecycle && lifecycle.openPackageAsProject);
if (inHost()) lifecycle = projectLifecycle({ importCameraPackage: (store) => camera.importCameraPackage(store), posterFor: null });

const features: PageFeatures = {
  chapters: { refpage: null, staff: null, schedule: null },
  intake: imageIntake,
  lifecycle,
  preview: null,
  exportDialog: null,
  help,
  sketch: sketchEditor({
    projectFolder: () => session.projectDir,
    async pickTracingPicture(longSide) {
      const [file] = await pickFiles('image/*', false);
      if (!file) return null;
      const image = await fileToWorkingImage(file, longSide);
      if (!image) throw new Error('unreadable picture');
      return image;
    },
  }),
  blockPicker: null,
  camera,
};

installHostDropLayer();
void startPage(document.getElementById('app')!, features);

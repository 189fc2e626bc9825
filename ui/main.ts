// The page's composition root: every subsystem the main window calls on is
// built here and handed in as one typed object.
import { inHost } from './kit/bridge';
import { installHostDropLayer } from './kit/drop';
import type { PageFeatures } from './main/features';
import { help } from './output/help';
import { startPage } from './main/startup';
import { imageIntake } from './pages/intake';
import { projectLifecycle } from './project';

const camera: PageFeatures['camera'] = null;

function lifecycleWith(parts: { camera: PageFeatures['camera'] }): PageFeatures['lifecycle'] {
  if (!inHost()) return null;
  const { camera } = parts;
  return projectLifecycle({ importCameraPackage: camera && ((store) => camera.importCameraPackage(store)), posterFor: null });
}

const features: PageFeatures = {
  chapters: { refpage: null, staff: null, schedule: null },
  intake: imageIntake,
  lifecycle: lifecycleWith({ camera }),
  preview: null,
  exportDialog: null,
  help,
  sketch: null,
  blockPicker: null,
  camera,
};

installHostDropLayer();
void startPage(document.getElementById('app')!, features);

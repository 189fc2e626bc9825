// The page's composition root: every subsystem the main window calls on is
// built here and handed in as one typed object.
import { inHost } from './kit/bridge';
import { installHostDropLayer } from './kit/drop';
import type { PageFeatures } from './main/features';
import { help } from './output/help';
import { startPage } from './main/startup';
import { cameraFeature } from './output/camera/camera';
import { cropImage, fileToWorkingImage, imageIntake, openCutPicker, pickFiles, saveImageFile } from './pages/intake';
import { dayTabsView, openBlockPicker, rundownView } from './pages/days/views';
import { scheduleChartView } from './pages/schedule/views';
import { crewViews } from './pages/crew';
import { exportTextFile, projectLifecycle } from './project';

// The camera import and the lifecycle call on each other: the hub offers the
// import, and the import can open a package as a project of its own.
let lifecycle: PageFeatures['lifecycle'] = null;
const camera = cameraFeature(() => lifecycle && lifecycle.openPackageAsProject);
if (inHost()) lifecycle = projectLifecycle({ importCameraPackage: (store) => camera.importCameraPackage(store), posterFor: null });

const crew = crewViews(inHost() ? exportTextFile : null);
const features: PageFeatures = {
  chapters: {
    refpage: null,
    staff: crew.staff,
    schedule: {
      chart: scheduleChartView(),
      dayTabs: dayTabsView(),
      callSheet: crew.callSheet,
      rundown: rundownView({ pickFiles, fileToWorkingImage, cropImage, openCutPicker, saveImageFile }),
    },
  },
  intake: imageIntake,
  lifecycle,
  preview: null,
  exportDialog: null,
  help,
  sketch: null,
  blockPicker: openBlockPicker,
  camera,
};

installHostDropLayer();
void startPage(document.getElementById('app')!, features);

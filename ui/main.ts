// The page's composition root: every subsystem the main window calls on is
// built here and handed in as one typed object.
import { inHost } from './kit/bridge';
import { installHostDropLayer } from './kit/drop';
import type { PageFeatures } from './main/features';
import { help } from './output/help';
import { startPage } from './main/startup';
import { cameraFeature } from './output/camera/camera';
import { cropImage, cutRefLabel, fileToWorkingImage, imageIntake, openCutPicker, pickFiles, saveImageFile } from './pages/intake';
import { desktopImageType } from './pages/intake/file-types';
import { refPageView } from './pages/refs';
import { referenceVideo } from './pages/video';
import { dayTabsView, openBlockPicker, rundownView } from './pages/days/views';
import { scheduleChartView } from './pages/schedule/views';
import { crewViews } from './pages/crew';
import { exportTextFile, projectLifecycle, session } from './project';
import { printRenderers } from './main/print-renderers';
import { sheets } from './output/sheets';
import { exportDialog } from './output/export';
import { preview } from './output/present';
import { sketchEditor } from './pages/sketch';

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

const crew = crewViews(inHost() ? exportTextFile : null);
const chapters: PageFeatures['chapters'] = {
  refpage: refPageView({ pickFiles, fileToWorkingImage: (file) => fileToWorkingImage(file), cropImage, cutRefLabel, video, ...imageIntake }),
  staff: crew.staff,
  schedule: {
    chart: scheduleChartView(),
    dayTabs: dayTabsView(),
    callSheet: crew.callSheet,
    rundown: rundownView({ pickFiles, fileToWorkingImage, cropImage, openCutPicker, saveImageFile }),
  },
};
// The page builders render through the same chapter views the window shows.
const pageSheets = sheets(printRenderers(chapters));
const openExport = exportDialog({
  sheets: pageSheets,
  // Loaded on the first PPTX export only; reference videos are embedded from the open project's folder.
  loadDeck: () => import('./output/deck').then(({ buildDeck }) => (store, options) => buildDeck(store, { ...options, projectDir: session.projectDir })),
  exportLightPackage: camera.exportLightPackage,
  projectDir: () => session.projectDir,
});

/** The preview's inline player over the reference clips' own: stopping
 *  before the clip has loaded stops it as soon as it starts. */
function playInline(clips: NonNullable<typeof video>) {
  return (_store: unknown, holder: HTMLElement, videoFile: string, range: { start: number; end: number } | null) => {
    let stopped = false;
    let stop: (() => void) | null = null;
    void clips.playAssetVideo(holder, videoFile, range).then((started) => {
      if (stopped) started?.();
      else stop = started;
    });
    return () => {
      stopped = true;
      stop?.();
    };
  };
}

const features: PageFeatures = {
  chapters,
  intake: imageIntake,
  lifecycle,
  preview: preview({ sheets: pageSheets, openExportDialog: openExport, playVideo: video && playInline(video) }),
  exportDialog: (store) => void openExport(store),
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
  blockPicker: openBlockPicker,
  camera,
};

installHostDropLayer();
void startPage(document.getElementById('app')!, features);

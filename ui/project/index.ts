// The project lifecycle and hub, handed to the main window.
import { provideFeatures } from '../main/features';
import { openHub } from './hub/hub';
import { hubActions, startLifecycle } from './lifecycle';
import { saveAs, saveNow } from './saving';

export { exportTextFile } from './export-text';
export { providePosterMaker } from './posters';
export { session } from './session';

provideFeatures({
  startLifecycle,
  openHub: (store) => openHub(hubActions(store)),
  saveNow: (store) => void saveNow(store),
  saveAs: (store) => void saveAs(store),
});

// Page script shared by the sketch bench and the sketch screenshots: opens the
// editor on the project's first cut, emptied first (a frame picture would make
// the editor ask about it), and waits for the drawing surface. Leaves `sleep`,
// `store`, `cutId` and `canvas` defined for the script that follows it.
export const openSketchOnEmptyCut = String.raw`
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const store = globalThis.__nuvDebug.store;
const cutId = store.project.cuts[0].id;
store.setCutSketch(cutId, null, null);
store.select(cutId);
document.querySelector('[data-tb="sketch"]').click();
for (let i = 0; i < 50 && !document.querySelector('.sk-canvas'); i++) await sleep(100);
const canvas = document.querySelector('.sk-canvas');
`;

// The sketch editor chapter: drawing a frame by hand in a cut.
export { sketchEditor, openSketchEditor, type SketchEditorOptions } from './editor';

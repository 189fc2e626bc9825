// The sketch brushes: pure stroke pipelines (hashes, noise, tone, calibration,
// pencil and ink geometry, pen and marker outlines) plus the canvas drawing.
// Nothing here touches the DOM at import time, so the module loads in Node.
export { hash2, hash3, valueNoise, strokeSeed } from './hash';
export { toneCurve, toneTable } from './tone';
export { runningMedian, nextCalibration, calibrationChanged, referenceFor, penCalibration, fullPressureReference, updateCalibration, calibrationKey } from './calibration';
export { thinPoints, speedPressure, prepareStroke, type Point, type PreparedStroke } from './prepare';
export { pencilBrush, pencilTuning, pencilGeometry, taperLength, liveCacheLimit, paperGrain, grainAlpha, grainKey, dabAlphas, dabRandom, layDabs, paperTooth, grainScale, type Dab, type PencilGeometry } from './pencil';
export { inkRecipe, inkOutline, inkSpeckles, inkSpacing, passSeedValue } from './ink';
export { strokeOutline, outlineOptions, penBase, type OutlineOptions } from './outline';
export { drawBrushStroke, prepareBrushTextures, resetLivePencil, setBlurFilterSupport } from './render';

// The presentation library is reached only through the narrow surface in
// lib.ts; this lets the page type-check before the package is installed.
declare module 'pptxgenjs';

// The light package and camera import's pure rules, loadable without a DOM.
export { crc32, readZipEntries, writeStoredZip, corruptDirectory, notAPackage } from './zip';
export { lightPackageDocument, lightPackageFileName, lightPackageJson } from './light-package';
export type { LightCut, LightDocument } from './light-package';
export { alreadyScouted, fieldExtras, packageCuts, scoutMatches, sortPackage } from './classify';
export type { PackageSorting } from './classify';
export { autoPair, clearPairs, newMatchState, nextUnpairedCut, pairOfCut, pairWith, undoPair, unpair } from './match-state';
export type { MatchState, Pair } from './match-state';

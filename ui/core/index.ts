// The document core: pure, DOM-free, loadable in Node.
export {};
export { aspectTable, aspectInfo, isAspectKey, chapterTable, chapterRow, chapterKind, refPageIds, isRefPageId, portraitChapters, milestonePalette, blockTypes, blockTypeOf } from './tables';
export type { AspectKey, AspectRow, ChapterId, ChapterKind, ChapterRow, RefPageId, BlockType, BlockTypeRow } from './tables';
export { normalizeProject, newId, filmLetter, copyJsonLike, deckChapters, refItemHasContent } from './model';
export type { Project, Meta, Contact, Film, Cut, ShootDay, CallGroup, RundownBlock, Vehicle, Milestone, RefItem, RefPages, ImageRef, SketchRecord, ScoutMeta, ProjectMode, IdPrefix } from './model';
export { newProject } from './new-project';
export type { NewProjectOptions } from './new-project';
export { sampleProject } from './sample-project';
export { cutLabels, regroupCuts, cutsPerPage, pageCount, hiddenCutLabel } from './numbering';
export type { CutLabel } from './numbering';
export { parseClock, formatClock, blockTimes, addDaysToDate } from './clock';
export type { BlockTime } from './clock';
export { ProjectStore, readFlag, parseSeconds, splitPassengers, undoLimit } from './store';
export type { Listener, Mutator, PackageCut, PackageFilm, ImportedFilms, ScoutMatch, ScoutExtra, CutTextKey, MetaTextKey, BlockTextKey, CallGroupKey, VehicleKey, ContactKey, RefTextKey, MilestoneDateKey, ShiftMode } from './store';
export { catalogues, chapterCaption, chooseLanguage, currentLang, initLanguage, languages, setLanguage, tr, trFormat } from './i18n';
export type { ChapterCaption, ChapterCaptionRow, FormatValues, InitLanguageOptions, Lang } from './i18n';
export { environment, setEnvironment, memoryStorage, quietEnvironment } from './env';
export type { CoreEnvironment, KeyValueStorage } from './env';

// Fixed tables shared by every view. Labels are Chinese source texts: views
// show them through the catalogue, so the tables stay language-free.

export type AspectKey = '16:9' | '4:3' | '3:2' | '21:9' | '9:16';

export interface AspectRow {
  readonly key: AspectKey;
  /** Frame width divided by height. */
  readonly ratio: number;
  /** Chooser label (catalogue key). */
  readonly label: string;
  /** Chooser hint (catalogue key). */
  readonly hint: string;
  /** Pixel size imported frames are fitted to and the sketch canvas size. */
  readonly boardWidth: number;
  readonly boardHeight: number;
  readonly portrait: boolean;
}

/** In the order of the aspect chooser. */
export const aspectTable: Readonly<Record<AspectKey, AspectRow>> = {
  '16:9': { key: '16:9', ratio: 16 / 9, label: '橫式 16:9', hint: '一般影片・簡報', boardWidth: 1280, boardHeight: 720, portrait: false },
  '4:3': { key: '4:3', ratio: 4 / 3, label: '標準 4:3', hint: '紀錄片・資料帶・社群好裁', boardWidth: 1280, boardHeight: 960, portrait: false },
  '3:2': { key: '3:2', ratio: 3 / 2, label: '全幅 3:2', hint: '平面・相機原生', boardWidth: 1200, boardHeight: 800, portrait: false },
  '21:9': { key: '21:9', ratio: 21 / 9, label: '寬銀幕 21:9', hint: '電影感・Scope', boardWidth: 1344, boardHeight: 576, portrait: false },
  '9:16': { key: '9:16', ratio: 9 / 16, label: '直式 9:16', hint: 'Reels・限動・直式廣告', boardWidth: 720, boardHeight: 1280, portrait: true },
};

export function isAspectKey(value: unknown): value is AspectKey {
  return typeof value === 'string' && Object.hasOwn(aspectTable, value);
}

/** The row for a document's `aspect`; anything unknown (or missing) is 16:9. */
export function aspectInfo(key?: unknown): AspectRow {
  return isAspectKey(key) ? aspectTable[key] : aspectTable['16:9'];
}

export type ChapterKind = 'agenda' | 'refpage' | 'storyboard' | 'staff' | 'schedule';

export type RefPageId = 'tone' | 'rhythm' | 'references' | 'actor' | 'wardrobe' | 'setting' | 'location';

export type ChapterId = 'agenda' | 'storyboard' | 'staff' | 'schedule' | RefPageId;

export interface ChapterRow {
  readonly id: ChapterId;
  readonly kind: ChapterKind;
  /** Chinese label. */
  readonly label: string;
  /** English caption above the label for Chinese and Japanese readers. */
  readonly en: string;
  /** Caption shown to English readers. */
  readonly enIntl: string;
  readonly ja: string;
}

/** In the order of the sidebar, the agenda, preview and export. */
export const chapterTable: readonly ChapterRow[] = [
  { id: 'agenda', kind: 'agenda', label: '目錄', en: 'AGENDA', enIntl: 'AGENDA', ja: '目次' },
  { id: 'tone', kind: 'refpage', label: '調性', en: 'TONE & MANNER', enIntl: 'LOOK & FEEL', ja: 'トーン&マナー' },
  { id: 'rhythm', kind: 'refpage', label: '參考節奏', en: 'REFERENCE RHYTHM', enIntl: 'RHYTHM REFERENCES', ja: 'リズム参考' },
  { id: 'storyboard', kind: 'storyboard', label: '分鏡', en: 'STORYBOARD', enIntl: 'STORYBOARD', ja: '絵コンテ' },
  { id: 'references', kind: 'refpage', label: '參考資料', en: 'REFERENCES', enIntl: 'REFERENCES', ja: 'リファレンス' },
  { id: 'actor', kind: 'refpage', label: '演員', en: 'ACTOR', enIntl: 'TALENT', ja: 'キャスト' },
  { id: 'wardrobe', kind: 'refpage', label: '服裝', en: 'WARDROBE', enIntl: 'WARDROBE', ja: '衣装・ヘアメイク' },
  { id: 'setting', kind: 'refpage', label: '美術道具', en: 'SETTING', enIntl: 'ART & SET DESIGN', ja: '美術・セット' },
  { id: 'location', kind: 'refpage', label: '場景', en: 'LOCATION', enIntl: 'LOCATIONS', ja: 'ロケ地' },
  { id: 'staff', kind: 'staff', label: '工作人員', en: 'CONTACTS', enIntl: 'CONTACTS', ja: 'スタッフリスト' },
  { id: 'schedule', kind: 'schedule', label: '製作時程', en: 'SCHEDULE', enIntl: 'SCHEDULE', ja: 'スケジュール' },
];

/** The reference pages, in chapter order. */
export const refPageIds: readonly RefPageId[] = ['tone', 'rhythm', 'references', 'actor', 'wardrobe', 'setting', 'location'];

export function isRefPageId(value: unknown): value is RefPageId {
  return typeof value === 'string' && (refPageIds as readonly string[]).includes(value);
}

export function chapterRow(id: string): ChapterRow | undefined {
  return chapterTable.find((row) => row.id === id);
}

/** Unknown chapter ids render as the agenda. */
export function chapterKind(id: string): ChapterKind {
  return chapterRow(id)?.kind ?? 'agenda';
}

/** Reference pages whose items are always laid out portrait-shaped. */
export const portraitChapters: readonly RefPageId[] = ['actor', 'wardrobe'];

export const milestonePalette: readonly string[] = ['#2b2a27', '#185fa5', '#3b6d11', '#b07d2b', '#a33a2f', '#6a4b8a', '#8f8d87'];

export type BlockType = 'call' | 'shoot' | 'move' | 'setup' | 'meal' | 'other';

export interface BlockTypeRow {
  readonly type: BlockType;
  /** Chinese label (catalogue key); older documents stored it as the type. */
  readonly label: string;
}

/** Also the cycling order of a block's type. */
export const blockTypes: readonly BlockTypeRow[] = [
  { type: 'call', label: '集合' },
  { type: 'shoot', label: '拍攝' },
  { type: 'move', label: '移動' },
  { type: 'setup', label: '場佈' },
  { type: 'meal', label: '用餐' },
  { type: 'other', label: '其他' },
];

export function blockTypeOf(value: unknown): BlockType {
  if (typeof value !== 'string') return 'other';
  const row = blockTypes.find((r) => r.type === value || r.label === value);
  return row ? row.type : 'other';
}

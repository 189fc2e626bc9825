// Crew roles: the canonical roles in listing order with their English and
// Japanese names, and the ordered rules that map a role as people type it
// (in Chinese, Japanese or English, with bullets and odd spellings) to one of
// them. The staff page, the call sheet and every export sort and translate
// through these tables, so they must agree to the letter.

export interface RoleRow {
  /** The role as stored in documents (Traditional Chinese). */
  role: string;
  en: string;
  ja: string;
  /** How often productions list the role; the common ones are the standard set. */
  weight: number;
}

export const roleTable: readonly RoleRow[] = [
  { role: '導演', en: 'Director', ja: '監督', weight: 59.4 },
  { role: '執行導演', en: 'Executive Director', ja: '演出', weight: 1 },
  { role: '副導演', en: 'Assistant Director', ja: '助監督', weight: 8.5 },
  { role: '導演助理', en: "Director's Assistant", ja: '監督助手', weight: 1.3 },
  { role: '監製', en: 'Executive Producer', ja: 'エグゼクティブプロデューサー', weight: 41.4 },
  { role: '總監', en: 'Creative Director', ja: 'クリエイティブディレクター', weight: 8.4 },
  { role: '製片', en: 'Producer', ja: 'プロデューサー', weight: 50.5 },
  { role: '執行製片', en: 'Line Producer', ja: 'ラインプロデューサー', weight: 22 },
  { role: '製片助理', en: 'Production Assistant', ja: '制作進行', weight: 6.1 },
  { role: '專案經理', en: 'Project Manager', ja: 'プロジェクトマネージャー', weight: 11.3 },
  { role: '攝影師', en: 'Director of Photography', ja: '撮影監督', weight: 58.7 },
  { role: '攝影大助', en: 'First Assistant Camera', ja: 'チーフ撮影助手', weight: 4.9 },
  { role: '攝影助理', en: 'Camera Assistant', ja: '撮影助手', weight: 6.1 },
  { role: '動態攝影', en: 'Videographer', ja: 'ビデオグラファー', weight: 1.1 },
  { role: '平面攝影', en: 'Photographer', ja: 'スチール', weight: 10.1 },
  { role: '空拍', en: 'Aerial', ja: '空撮', weight: 4.1 },
  { role: '空拍助理', en: 'Aerial Assistant', ja: '空撮助手', weight: 0.1 },
  { role: '自由手', en: 'Freehand', ja: 'フリーハンド', weight: 0 },
  { role: '側拍', en: 'BTS', ja: 'メイキング', weight: 2.4 },
  { role: '燈光師', en: 'Gaffer', ja: '照明', weight: 41.5 },
  { role: '燈光助理', en: 'Lighting Assistant', ja: '照明助手', weight: 6.5 },
  { role: '美術指導', en: 'Art Director', ja: '美術', weight: 36.8 },
  { role: '美術執行', en: 'Art Department', ja: '美術進行', weight: 3.2 },
  { role: '造型', en: 'Stylist', ja: 'スタイリスト', weight: 23.1 },
  { role: '妝髮', en: 'Hair & Makeup', ja: 'ヘアメイク', weight: 15.3 },
  { role: '剪輯師', en: 'Editor', ja: '編集', weight: 54.5 },
  { role: '調光師', en: 'Colorist', ja: 'カラリスト', weight: 35.2 },
  { role: '後期特效', en: 'Visual Effects', ja: 'VFX', weight: 11.8 },
  { role: 'AI 視覺特效', en: 'AI VFX', ja: 'AI VFX', weight: 0.1 },
  { role: '動畫', en: 'Animator', ja: 'アニメーション', weight: 8.8 },
  { role: '動態設計', en: 'Motion Graphics', ja: 'モーショングラフィックス', weight: 6.7 },
  { role: '視覺設計', en: 'Visual Design', ja: 'ビジュアルデザイン', weight: 3 },
  { role: '角色設計', en: 'Character Designer', ja: 'キャラクターデザイン', weight: 0.3 },
  { role: '插畫', en: 'Illustrator', ja: 'イラスト', weight: 0.9 },
  { role: '分鏡', en: 'Storyboard Artist', ja: '絵コンテ', weight: 8.2 },
  { role: '合成', en: 'Compositor', ja: 'コンポジット', weight: 3.3 },
  { role: '混音音效', en: 'Sound Design', ja: '音響効果', weight: 18.9 },
  { role: '配唱', en: 'Vocalist', ja: 'ヴォーカル', weight: 2.5 },
  { role: '旁白', en: 'Voice Over', ja: 'ナレーション', weight: 6.7 },
  { role: '音樂製作', en: 'Music Producer', ja: '音楽プロデューサー', weight: 0.2 },
  { role: '編舞', en: 'Choreographer', ja: '振付', weight: 1.5 },
  { role: '舞者', en: 'Dancer', ja: 'ダンサー', weight: 0.8 },
  { role: '演員管理', en: 'Casting', ja: 'キャスティング', weight: 10 },
  { role: '演員', en: 'Talent', ja: 'キャスト', weight: 6.6 },
  { role: '助理', en: 'Assistant', ja: 'アシスタント', weight: 0.4 },
  { role: '企劃', en: 'Planner', ja: '企画', weight: 4.9 },
  { role: '平面設計', en: 'Graphic Designer', ja: 'グラフィックデザイン', weight: 2.1 },
  { role: '發行人', en: 'Publisher', ja: '発行人', weight: 0.3 },
];

/** The roles listed on nearly every commercial: offered as one click. */
export const standardRoles: readonly string[] = roleTable.filter((row) => row.weight >= 35).map((row) => row.role);

/** What may follow a typed prefix for a rule to hold. */
export type AliasCondition =
  /** Nothing: the prefix is the whole text. */
  | { kind: 'whole' }
  /** Anything but these texts. */
  | { kind: 'notBefore'; texts: readonly string[] }
  /** Anything but a CJK ideograph (U+4E00 to U+9FFF). */
  | { kind: 'notBeforeIdeograph' }
  /** Nothing, white space, "/", "／", a Latin letter, or one of `extra`. */
  | { kind: 'separator'; extra?: readonly string[] }
  /** The whole text is these letters, each optionally followed by a full stop. */
  | { kind: 'dotted' };

export interface AliasPattern {
  text: string;
  when?: AliasCondition;
}

export interface AliasRule {
  patterns: readonly AliasPattern[];
  /** A canonical role, or "" for a department heading or a service item. */
  role: string;
}

const whole: AliasCondition = { kind: 'whole' };
const notBeforeIdeograph: AliasCondition = { kind: 'notBeforeIdeograph' };
const notBefore = (...texts: string[]): AliasCondition => ({ kind: 'notBefore', texts });
const separator: AliasCondition = { kind: 'separator' };

/** Plain prefixes, and prefixes with a condition. */
function rule(role: string, ...patterns: (string | AliasPattern)[]): AliasRule {
  return { role, patterns: patterns.map((p) => (typeof p === 'string' ? { text: p } : p)) };
}
const when = (text: string, condition: AliasCondition): AliasPattern => ({ text, when: condition });

/** Tried in order; the first rule with a matching pattern wins. */
export const roleAliasTable: readonly AliasRule[] = [
  rule('導演', when('監督', notBefore('助手'))),
  rule('執行導演', '演出'),
  rule('副導演', '助監督'),
  rule('導演助理', '監督助手'),
  rule('監製', 'エグゼクティブプロデューサー', when('EP', whole)),
  rule('總監', 'クリエイティブディレクター', when('CD', whole)),
  rule('製片', 'プロデューサー', when('制作', notBefore('進行'))),
  rule('執行製片', 'ラインプロデューサー'),
  rule('製片助理', '制作進行'),
  rule('攝影師', '撮影監督', when('撮影', notBefore('助手', '監督'))),
  rule('攝影大助', 'チーフ撮影助手'),
  rule('攝影助理', '撮影助手'),
  rule('平面攝影', 'スチール'),
  rule('空拍', '空撮'),
  rule('側拍', 'メイキング'),
  rule('燈光助理', '照明助手'),
  rule('燈光師', when('照明', notBefore('助手'))),
  rule('美術執行', '美術進行'),
  rule('美術指導', when('美術', notBefore('進行', '執行', '場務', '組'))),
  rule('造型', 'スタイリスト', '衣装'),
  rule('妝髮', 'ヘアメイク'),
  rule('剪輯師', '編集'),
  rule('調光師', 'カラリスト'),
  rule('動畫', 'アニメーション'),
  rule('動態設計', 'モーショングラフィックス'),
  rule('分鏡', '絵コンテ'),
  rule('合成', 'コンポジット'),
  rule('混音音效', '音響効果', '整音'),
  rule('旁白', 'ナレーション'),
  rule('音樂製作', '音楽プロデューサー', '音楽'),
  rule('演員管理', 'キャスティング'),
  rule('演員', 'キャスト'),
  rule('企劃', '企画'),
  rule('平面設計', 'グラフィックデザイン'),
  rule('', '燈光組', 'Lighting Department'),
  rule('燈光助理', '燈助'),
  rule('攝影助理', '攝助'),
  rule('攝影大助', '大助'),
  rule('妝髮', '梳化'),
  rule('造型', when('服裝', notBefore('設計'))),
  rule('副導演', '助理導演'),
  rule('導演', '執導'),
  rule('調光師', '校色', when('DI', whole), 'Grading', 'Colourist'),
  rule('側拍', '花絮', '幕後', 'Behind the Scenes'),
  rule('製片', '製作人', '總製片'),
  rule('美術指導', '藝術指導'),
  rule('企劃', 'Copywriter', when('CW', whole)),
  rule('音樂製作', '配樂', '作曲', 'Composer'),
  rule('混音音效', '錄音', '收音'),
  rule('空拍', 'Drone'),
  rule('後期特效', when('特效', notBeforeIdeograph)),
  rule('執行導演', '執行導演'),
  rule('副導演', '副導演', '副導', '助導', '1st Assistant Director'),
  rule('導演助理', '導演助理', 'Director Assistant'),
  rule('導演', when('Director', whole), when('導演', notBeforeIdeograph)),
  rule('總監', '總監', 'Associate Producer'),
  rule('發行人', '發行人', 'Publisher'),
  rule('監製', '監製', 'Executive Producer'),
  rule('專案經理', '專案經理', '專案管理', 'Project Manager'),
  rule('執行製片', '執行製片', 'Line Producer', 'P.D.'),
  rule('製片助理', '製片助理', 'Production Assistant', 'Producer Assistant'),
  rule('', '製片組'),
  rule('製片', '製片', 'Producer'),
  rule('攝影師', '攝影指導', 'Director of Photography', when('DOP', { kind: 'dotted' }), when('DP', whole)),
  rule('攝影大助', '攝影大助', 'First Assistant Camera'),
  rule('攝影助理', '攝影助理', 'Camera Assistant'),
  rule('動態攝影', '動態攝影', 'Documentary Cinematographer'),
  rule('平面攝影', '平面攝影', 'Photographer', when('平面', notBefore('設計'))),
  rule('空拍助理', '空拍助理', 'Aerial Assistant'),
  rule('空拍', '空拍', 'Aerial'),
  rule('自由手', '自由手', 'Freehand'),
  rule('側拍', '側拍', 'BTS'),
  rule('', '攝影組', 'Camera Department'),
  rule('攝影師', '攝影師', when('攝影', notBefore('指', '助', '大', '器', '組')), 'Film', 'Cinematographer'),
  rule('助理', when('助理', separator)),
  rule('燈光師', when('燈光', separator)),
  rule('燈光師', '燈光指導', '燈光師', 'Gaffer'),
  rule('燈光助理', '燈光場務助理', '燈光助理', 'Lighting Assistant', 'Assistant Electrician'),
  rule('', '燈光組', 'Lighting Department'),
  rule('美術指導', '美術指導', 'Art Director'),
  rule('美術執行', '美術執行', '美術場務'),
  rule('', '美術組', 'Art Department'),
  rule('美術指導', '美術'),
  rule('造型', '造型指導', '造型師', 'Stylist', '服裝設計', 'Costume', '服化', when('造型', { kind: 'separator', extra: ['．'] })),
  rule('', '造型組', 'Makeup & Wardrobe'),
  rule('妝髮', '妝髮', '彩妝師', 'Makeup', 'Mackup', '髮型師', 'Hair'),
  rule('剪輯師', '剪接師', '剪輯師', '剪接', '剪輯', '後製', '後期製作', 'Editor'),
  rule('調光師', '調光師', '調光', 'Colorist'),
  rule('後期特效', '後期特效', 'Visual Effects', 'VFX', '2D特效'),
  rule('AI 視覺特效', 'AI 視覺特效', 'AI VFX'),
  rule('動態設計', '動態設計', 'Motion Design', '動態圖像', 'Motion Graphic'),
  rule('視覺設計', '視覺設計', 'Styleframe', 'Style Frame', 'Visual Design'),
  rule('角色設計', '角色設計', 'Character Design'),
  rule('插畫', '插畫', 'Illustration', 'Illustrator'),
  rule('分鏡', '分鏡', 'Storyboard'),
  rule('合成', '合成', 'Compositing', 'Compositor'),
  rule('動畫', '3D動畫', '3D Animator', '2D動畫', '動畫師', 'Animator', when('動畫', notBefore('廣告'))),
  rule('音樂製作', '音樂製作人', 'Music Producer'),
  rule('音樂製作', '音樂執行製作', 'Music Executive'),
  rule('混音音效', '混音', '音效', 'Sound Design', 'Mixing'),
  rule('配唱', '配唱', 'Vocal'),
  rule('旁白', '旁白', 'Voice Over', '配音'),
  rule('演員管理', '演員管理', 'Casting'),
  rule('演員', '女主角', '男主角', '主演', 'Actress', 'Actor', '演員', 'Main Talent', 'Cast'),
  rule('舞者', '舞者', 'Dancer'),
  rule('編舞', '編舞', 'Choreographer'),
  rule('企劃', '企劃執行', '企劃', '文案', 'Planning', 'Panning'),
  rule('平面設計', '平面設計', '設計'),
  rule(
    '',
    '特效視覺', '字卡設計', 'MG動畫', 'MG動態', '動畫廣告', '商品形象', '活動訪談', '短影', '服務項目', '服務類型',
    '前期', '中期', when('後期', whole), '品牌策略', '腳本企劃', '費用評估', '影像拍攝', '視覺設定', '聲音後製',
  ),
];

function conditionHolds(condition: AliasCondition | undefined, rest: string): boolean {
  if (!condition) return true;
  switch (condition.kind) {
    case 'whole':
      return rest === '';
    case 'notBefore':
      return !condition.texts.some((text) => rest.startsWith(text));
    case 'notBeforeIdeograph': {
      const next = rest.codePointAt(0);
      return next === undefined || next < 0x4e00 || next > 0x9fff;
    }
    case 'separator': {
      const next = rest.charAt(0);
      return next === '' || /^[\s/／A-Za-z]$/.test(next) || (condition.extra ?? []).includes(next);
    }
    case 'dotted':
      return false;
  }
}

function patternMatches(pattern: AliasPattern, lowered: string): boolean {
  const prefix = pattern.text.toLowerCase();
  if (pattern.when?.kind === 'dotted') {
    const letters = Array.from(prefix, (letter) => `${letter.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}\\.?`).join('');
    return new RegExp(`^${letters}$`).test(lowered);
  }
  return lowered.startsWith(prefix) && conditionHolds(pattern.when, lowered.slice(prefix.length));
}

/** Trims and drops a leading run of list bullets and dashes. */
function cleanRole(text: string): string {
  return String(text ?? '').trim().replace(/^[-－•‧*\s]+/, '');
}

/** The 1-based number of the rule that decides the role, or 0 when none does. */
export function roleRuleFor(text: string): number {
  const lowered = cleanRole(text).toLowerCase();
  if (lowered === '') return 0;
  const index = roleAliasTable.findIndex((r) => r.patterns.some((p) => patternMatches(p, lowered)));
  return index + 1;
}

/** A canonical role, "" for a department heading or a service item (or an
 *  empty text), or the cleaned text itself when no rule knows it. */
export function canonicalRole(text: string): string {
  const cleaned = cleanRole(text);
  if (cleaned === '') return '';
  const number = roleRuleFor(cleaned);
  return number > 0 ? roleAliasTable[number - 1].role : cleaned;
}

const rankOf = new Map(roleTable.map((row, index) => [row.role, index]));

/** Listing position of a typed role: canonical roles in table order, every
 *  other text after them. */
export function roleRank(text: string): number {
  return rankOf.get(canonicalRole(text)) ?? roleTable.length;
}

/** The role's name for the interface: Japanese for Japanese, English otherwise. */
export function roleDisplayName(role: string, lang: string): string {
  const index = rankOf.get(role);
  if (index === undefined) return '';
  const row = roleTable[index];
  return lang === 'ja' ? row.ja : row.en;
}

/** Items sorted by the rank of their role; equal ranks keep their order. */
export function sortByRole<T>(items: readonly T[], roleOf: (item: T) => string): T[] {
  return items
    .map((item, index) => ({ item, index, rank: roleRank(roleOf(item)) }))
    .sort((a, b) => a.rank - b.rank || a.index - b.index)
    .map((entry) => entry.item);
}

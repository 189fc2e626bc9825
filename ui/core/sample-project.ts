// The built-in sample project, one per interface language. The three share
// one shape (eight cuts with one continuous shot, one shoot day of eight
// blocks, six milestones, a filled reference section) and differ only in
// their words, so they stay row-for-row translations of each other.

import { currentLang, type Lang } from './i18n';
import { normalizeProject, type Project } from './model';
import type { BlockType, RefPageId } from './tables';

type TitleNote = readonly [title: string, note: string];

interface SampleTexts {
  title: string;
  client: string;
  /** Without a film name the document has no film list, as older documents. */
  filmName?: string;
  contacts: readonly (readonly [role: string, name: string])[];
  cuts: readonly { desc: string; vo: string; sup?: string }[];
  /** Planned seconds per cut, where the language's users work with them. */
  sec?: readonly number[];
  callGroups: readonly (readonly [label: string, loc: string])[];
  blocks: readonly TitleNote[];
  milestones: readonly string[];
  tone: readonly TitleNote[];
  pages: Readonly<Record<Exclude<RefPageId, 'tone'>, TitleNote>>;
}

const shots = ['W', 'M', 'M', 'CU', 'M', 'CU', 'W', 'W'];
// c5 and c6 are one continuous shot.
const groups = ['g1', 'g2', 'g3', 'g4', 'g5', 'g5', 'g7', 'g8'];
const callTimes = ['07:00', '07:00', '07:30', '07:30', '08:30'];
const blockPlan: readonly { type: BlockType; durMin: number; cutIds: string[] }[] = [
  { type: 'call', durMin: 30, cutIds: [] },
  { type: 'move', durMin: 30, cutIds: [] },
  { type: 'shoot', durMin: 90, cutIds: ['c1', 'c7', 'c8'] },
  { type: 'move', durMin: 60, cutIds: [] },
  { type: 'meal', durMin: 60, cutIds: [] },
  { type: 'shoot', durMin: 90, cutIds: ['c2', 'c3', 'c4'] },
  { type: 'shoot', durMin: 60, cutIds: ['c5', 'c6'] },
  { type: 'other', durMin: 30, cutIds: [] },
];
const milestoneDates = [
  ['2026-07-19', '2026-07-19'],
  ['2026-07-22', '2026-07-24'],
  ['2026-07-25', '2026-07-27'],
  ['2026-07-28', '2026-07-31'],
  ['2026-08-01', '2026-08-03'],
  ['2026-08-06', '2026-08-07'],
];
const otherPages = ['rhythm', 'references', 'actor', 'wardrobe', 'setting', 'location'] as const;

const english: SampleTexts = {
  title: 'Sample — Brand Film',
  client: 'Sample Productions',
  filmName: 'Version A',
  contacts: [
    ['Producer', 'Sample Producer'],
    ['Executive Producer', 'Sample Executive Producer'],
    ['Director', 'Sample Director'],
  ],
  cuts: [
    { desc: 'Exterior, dawn. The city wakes up; first light on the rooftops.', vo: 'Every morning, the city starts again.', sup: 'Morning, again.' },
    { desc: 'Interior, kitchen. She pours coffee and glances at the window.', vo: 'And so do we.', sup: 'Made for the everyday' },
    { desc: 'Interior, studio. She sketches at her desk; the product sits by the notebook.', vo: 'Small things keep us going.', sup: 'Designed to keep up' },
    { desc: 'Close-up: the product in her hand, thumb sliding across the surface.', vo: 'The ones we reach for without thinking.' },
    { desc: 'Continuous shot begins: she stands, takes her bag and heads for the door.', vo: 'Ready when you are.' },
    { desc: 'Continuous shot continues: push in on the product on her bag as the door opens.', vo: 'Wherever the day takes you.' },
    { desc: 'Exterior, street. She steps into the morning crowd and into the light.', vo: "Go on. The city's waiting." },
    { desc: 'Exterior, rooftop at golden hour. Logo and tagline over the skyline.', vo: 'Brand name. For every day.' },
  ],
  callGroups: [
    ['Production', 'Production office'],
    ['Hair & Makeup', 'Location A · makeup van'],
    ["Director's team", 'Production office'],
    ['Camera · Lighting · Sound', 'Production office'],
    ['Talent', 'Location A · makeup van'],
  ],
  blocks: [
    ['Crew call · load gear', 'Production office'],
    ['Travel to Location A', ''],
    ['Location A: exterior day', 'Location A · riverside street'],
    ['Move + setup | Location B', 'Location B · loft apartment'],
    ['Crew lunch', 'Location B · loft apartment'],
    ['Location B: interiors', 'Location B · loft apartment'],
    ['Location B: pickups & close-ups', 'Location B · loft apartment'],
    ['Wrap · gear check', 'Location B · loft apartment'],
  ],
  milestones: ['Shoot', 'A copy', 'Client feedback', 'B copy', 'Client feedback', 'Final'],
  tone: [
    ['Natural light', 'Soft morning light, no hard shadows; let the windows do the work.'],
    ['Warm, lived-in palette', 'Oat, terracotta and muted green; nothing too clean.'],
    ['Handheld, but calm', 'Gentle handheld that breathes with her; no whip pans.'],
    ['Quiet confidence', 'Understated performances; the product is used, never presented.'],
  ],
  pages: {
    rhythm: ['Slow open, steady build', 'Hold the first two shots, then cut on movement from shot 05 onward.'],
    references: ['Product close-ups', 'Shallow focus with hands in frame; compare with shots 03 and 04.'],
    actor: ['Lead: late twenties, creative', 'Natural look, expressive hands, at ease in close-ups.'],
    wardrobe: ['Everyday layers', 'Linen shirt, relaxed trousers, canvas bag; no logos, no black.'],
    setting: ['Desk and kitchen dressing', 'Notebooks, ceramic mugs and plants; surfaces lightly used.'],
    location: ['Riverside street · loft apartment', 'A: street with morning sun. B: loft with large windows.'],
  },
};

const chinese: SampleTexts = {
  title: '範例 — 品牌形象片',
  client: '範例製作有限公司',
  contacts: [
    ['製片', '示意製片'],
    ['監製', '示意監製'],
    ['導演', '示意導演'],
  ],
  cuts: [
    { desc: '外景・清晨。城市甦醒，第一道光落在屋頂上。', vo: '每個早晨，城市都重新開始。', sup: '又是一個早晨。' },
    { desc: '內景・廚房。她倒咖啡，望向窗外。', vo: '我們也是。', sup: '為每一天而生' },
    { desc: '內景・工作室。她在桌前畫草圖，產品就放在筆記本旁。', vo: '小小的東西，撐著我們往前。', sup: '跟得上你的節奏' },
    { desc: '特寫：產品在她手中，拇指滑過表面。', vo: '那些不用想就會伸手拿起的東西。' },
    { desc: '一鏡到底開始：她起身，拿起包包走向門口。', vo: '你準備好了，它就準備好了。' },
    { desc: '一鏡到底延續：門打開，推近掛在包包上的產品。', vo: '不管今天帶你去哪裡。' },
    { desc: '外景・街道。她走進早晨的人群，走進光裡。', vo: '去吧，城市在等你。' },
    { desc: '外景・黃金時刻的頂樓。品牌 LOGO 與標語疊在天際線上。', vo: '品牌名。陪你每一天。' },
  ],
  callGroups: [
    ['製片組', '公司'],
    ['梳化', 'A 景・梳化車'],
    ['導演組', '公司'],
    ['攝影・燈光・收音', '公司'],
    ['演員', 'A 景・梳化車'],
  ],
  blocks: [
    ['集合・裝器材', '公司'],
    ['移動至 A 景', ''],
    ['A 景：日外', 'A 景・河濱街道'],
    ['移動＋場佈｜B 景', 'B 景・挑高公寓'],
    ['午餐', 'B 景・挑高公寓'],
    ['B 景：內景', 'B 景・挑高公寓'],
    ['B 景：補拍與特寫', 'B 景・挑高公寓'],
    ['收工・器材清點', 'B 景・挑高公寓'],
  ],
  milestones: ['拍攝', 'A copy', '客戶回饋', 'B copy', '客戶回饋', '定剪'],
  tone: [
    ['自然光', '柔和的晨光，不要硬影子，讓窗戶來打光。'],
    ['溫暖、有生活感的色調', '燕麥、陶土與灰綠，不要太乾淨。'],
    ['手持，但沉穩', '跟著她呼吸的輕手持，不甩鏡。'],
    ['安靜的自信', '表演收斂；產品是被使用，而不是被展示。'],
  ],
  pages: {
    rhythm: ['慢開場，穩穩推進', '前兩顆鏡頭停久一點，05 之後跟著動作剪。'],
    references: ['產品特寫', '淺景深、手入鏡；對照 03 與 04。'],
    actor: ['女主角：二十代後半、創意工作者', '自然的樣子，手的表情豐富，不怕特寫。'],
    wardrobe: ['日常層次穿搭', '亞麻襯衫、寬鬆長褲、帆布包；不要 LOGO、不要黑色。'],
    setting: ['書桌與廚房陳設', '筆記本、陶瓷杯、植物；桌面要有使用過的痕跡。'],
    location: ['河濱街道・挑高公寓', 'A：有晨光的街道。B：大窗的挑高公寓。'],
  },
};

const japanese: SampleTexts = {
  title: 'サンプル — ブランドムービー',
  client: 'サンプル・プロダクション',
  filmName: 'A案',
  contacts: [
    ['プロデューサー', 'サンプル プロデューサー'],
    ['エグゼクティブプロデューサー', 'サンプル エグゼクティブプロデューサー'],
    ['監督', 'サンプル 監督'],
  ],
  cuts: [
    { desc: '屋外・早朝。目覚める街、屋根に差す最初の光。', vo: '毎朝、街はもう一度はじまる。', sup: 'また、朝が来た。' },
    { desc: '屋内・キッチン。彼女がコーヒーを注ぎ、窓の外を見る。', vo: 'わたしたちも。', sup: '毎日のために' },
    { desc: '屋内・アトリエ。机でスケッチする彼女、ノートの横に製品。', vo: '小さなものが、わたしたちを前に進ませる。', sup: 'あなたのペースに' },
    { desc: '寄り：彼女の手の中の製品、親指が表面をすべる。', vo: '考えるより先に、手が伸びるもの。' },
    { desc: '長回し開始：彼女が立ち上がり、バッグを手にドアへ向かう。', vo: 'あなたが準備できたら、いつでも。' },
    { desc: '長回し続き：ドアが開き、バッグの製品へ寄っていく。', vo: '今日がどこへ連れて行っても。' },
    { desc: '屋外・通り。朝の人波へ、光の中へ歩いていく彼女。', vo: 'さあ、街が待っている。' },
    { desc: '屋外・夕景の屋上。スカイラインにロゴとタグライン。', vo: 'ブランド名。毎日のそばに。' },
  ],
  sec: [3, 4, 3, 3.5, 4, 4, 4, 4.5],
  callGroups: [
    ['制作部', '制作会社'],
    ['ヘアメイク', 'ロケ地A・メイク車'],
    ['演出部', '制作会社'],
    ['撮影・照明・録音', '制作会社'],
    ['キャスト', 'ロケ地A・メイク車'],
  ],
  blocks: [
    ['集合・機材積み込み', '制作会社'],
    ['ロケ地Aへ移動', ''],
    ['ロケ地A：屋外・昼', 'ロケ地A・川沿いの通り'],
    ['移動＋セッティング｜ロケ地B', 'ロケ地B・ロフトアパート'],
    ['昼食', 'ロケ地B・ロフトアパート'],
    ['ロケ地B：屋内', 'ロケ地B・ロフトアパート'],
    ['ロケ地B：押さえ・寄り', 'ロケ地B・ロフトアパート'],
    ['撤収・機材チェック', 'ロケ地B・ロフトアパート'],
  ],
  milestones: ['撮影', 'Aコピー', 'クライアント確認', 'Bコピー', 'クライアント確認', '完パケ'],
  tone: [
    ['自然光', 'やわらかな朝の光。硬い影は作らず、窓からの光に任せる。'],
    ['温かく、生活感のある色', 'オート、テラコッタ、くすんだグリーン。きれいすぎないこと。'],
    ['手持ち、でも静かに', '彼女の呼吸に合わせた軽い手持ち。振り回さない。'],
    ['静かな自信', '芝居は控えめに。製品は見せるのではなく、使われている。'],
  ],
  pages: {
    rhythm: ['ゆっくり入って、着実に盛り上げる', '最初の2カットは長めに。05以降は動きでつなぐ。'],
    references: ['製品の寄り', '浅い被写界深度、手を画面に入れる。03・04と比較。'],
    actor: ['主演：20代後半、クリエイター', '自然な雰囲気、表情のある手、寄りに強いこと。'],
    wardrobe: ['日常のレイヤード', 'リネンシャツ、ゆったりしたパンツ、キャンバスバッグ。ロゴと黒はNG。'],
    setting: ['デスクとキッチンの飾り', 'ノート、陶器のマグ、植物。使い込んだ感じを残す。'],
    location: ['川沿いの通り・ロフトアパート', 'A：朝日の当たる通り。B：大きな窓のロフト。'],
  },
};

const texts: Record<Lang, SampleTexts> = { en: english, zh: chinese, ja: japanese };

function sampleDocument(t: SampleTexts): Record<string, unknown> {
  const document: Record<string, unknown> = {
    meta: { title: t.title, client: t.client, version: 1, logo: null },
  };
  if (t.filmName !== undefined) document.films = [{ id: 'f1', name: t.filmName }];
  document.contacts = t.contacts.map(([role, name]) => ({ role, name, phone: '0900-000-000' }));
  document.cuts = t.cuts.map((cut, i) => ({
    id: `c${i + 1}`,
    groupId: groups[i],
    filmId: t.filmName !== undefined ? 'f1' : undefined,
    shot: shots[i],
    desc: cut.desc,
    vo: cut.vo,
    sup: cut.sup ?? '',
    imageRef: null,
    sec: t.sec?.[i],
  }));
  document.days = [
    {
      id: 'd1',
      date: '2026-07-19',
      callTime: '07:30',
      callGroups: t.callGroups.map(([label, loc], i) => ({ label, time: callTimes[i], loc })),
      rundown: blockPlan.map((plan, i) => ({
        id: `b${i + 1}`,
        durMin: plan.durMin,
        type: plan.type,
        title: t.blocks[i][0],
        loc: t.blocks[i][1],
        cutIds: plan.cutIds,
      })),
    },
  ];
  document.milestones = t.milestones.map((label, i) => ({
    id: `m${i + 1}`,
    label,
    start: milestoneDates[i][0],
    end: milestoneDates[i][1],
  }));
  const item = (id: string, [title, note]: TitleNote) => ({ id, imageRef: null, title, note });
  const refPages: Record<string, unknown[]> = { tone: t.tone.map((entry, i) => item(`t${i + 1}`, entry)) };
  otherPages.forEach((page, i) => {
    refPages[page] = [page === 'references' ? { ...item(`r${i + 1}`, t.pages[page]), cutRefs: ['c3', 'c4'] } : item(`r${i + 1}`, t.pages[page])];
  });
  document.refPages = refPages;
  document.hiddenChapters = [];
  document.mode = 'ppm';
  return document;
}

/** A fresh copy of the sample project in the given (by default the interface) language. */
export function sampleProject(lang: Lang = currentLang()): Project {
  return normalizeProject(sampleDocument(texts[lang] ?? chinese));
}

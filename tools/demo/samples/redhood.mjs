// The storyboard-only sample: a vertical 30-second spot for a smart doorbell,
// Little Red Riding Hood retold. No shoot days, schedule or reference pages.
import { contact, cut, film, meta, project } from '../document.mjs';
import { redhoodFrames } from './redhood-frames.mjs';

// [cut id, group id, frame, shot size, seconds]
const SHOTS = [
  ['r1', 'g1', 'path', 'W', 3],
  ['r2', 'g2', 'peek', 'M', 2],
  ['r3', 'g3', 'shortcut', 'M', 2],
  ['r4', 'g4', 'cottage', 'W', 3],
  ['r5', 'g5', 'bell', 'CU', 2],
  ['r6', 'g6', 'granny', 'M', 3],
  ['r7', 'g6', 'screen', 'CU', 3],
  ['r8', 'g8', 'unimpressed', 'MCU', 2],
  ['r9', 'g9', 'sadWolf', 'W', 2],
  ['r10', 'g10', 'arrive', 'W', 3],
  ['r11', 'g11', 'hug', 'M', 2],
  ['r12', 'g12', 'endCard', '', 3],
];

const TEXT = {
  zh: {
    title: 'KNOCK 智慧門鈴｜小紅帽篇 30秒（直式）',
    client: '森林裡影像工作室',
    film: '30秒 直式',
    cuts: {
      r1: ['小紅帽提著一籃點心，蹦蹦跳跳走進森林小徑。', '旁白：從前從前，有個女孩要去探望奶奶⋯⋯', '從前從前⋯⋯'],
      r2: ['大樹後面，大野狼探出頭，舔了舔嘴巴。', '大野狼：「嘿嘿，要去奶奶家是吧？」', ''],
      r3: ['大野狼抄捷徑，一路狂奔穿過樹林。', '（快節奏音樂進）', ''],
      r4: ['奶奶的小木屋。門邊一顆小小的智慧門鈴亮著燈，大野狼躡手躡腳走向門口。', '', ''],
      r5: ['特寫：門鈴偵測到有人，鏡頭下方亮起藍綠色光圈。', '（提示音「叮咚」）', ''],
      r6: ['屋內，奶奶坐在扶手椅上，手機跳出通知。鏡頭慢慢推向手機。', '', ''],
      r7: ['接上一鏡，推到手機畫面：門鈴鏡頭裡，戴著奶奶睡帽的大野狼擠出笑容。', '大野狼（捏著嗓子）：「奶奶～是我，小紅帽～」', '門外有訪客'],
      r8: ['奶奶推了推老花眼鏡，面無表情地按下通話鍵。', '奶奶：「小紅帽哪有這麼多毛？」', ''],
      r9: ['門外，大野狼愣住，垂著耳朵坐在門前，開始下雨。', '（雨聲、洩氣的伸縮喇叭）', ''],
      r10: ['小紅帽來到門口，門鈴亮起綠燈，門打開，奶奶張開雙臂。', '門鈴：「歡迎回家，小紅帽。」', ''],
      r11: ['屋裡溫暖明亮，祖孫緊緊擁抱；窗外，大野狼淋著雨坐在那裡。', '', ''],
      r12: ['產品與品牌標誌。', '旁白：KNOCK 智慧門鈴。門外是誰，一眼就知道。', 'KNOCK 智慧門鈴｜門外是誰，一眼就知道。'],
    },
    contacts: [
      ['導演', '蔡宜蓁', '0900-731-264'],
      ['總監', '白若萱', '0900-258-917'],
      ['製片', '游雅雯', '0900-406-582'],
      ['分鏡', '鍾昀哲', '0900-619-043', { ig: 'yunche.draws' }],
    ],
  },
  en: {
    title: 'KNOCK Smart Doorbell — “Little Red” 30s (vertical)',
    client: 'Into the Woods Studio',
    film: '30s vertical',
    cuts: {
      r1: ['Little Red skips into the forest with a basket of treats.', 'VO: Once upon a time, a girl set off to visit her grandma…', 'Once upon a time…'],
      r2: ['Behind a big tree, the Big Bad Wolf peeks out and licks his lips.', 'WOLF: “Heh heh. Off to Grandma’s, are we?”', ''],
      r3: ['The wolf takes a shortcut, racing through the trees.', '(Music kicks in, fast)', ''],
      r4: ['Grandma’s cottage. A small smart doorbell glows beside the door as the wolf tiptoes up.', '', ''],
      r5: ['CU: the doorbell senses someone; its ring lights up teal.', '(Chime)', ''],
      r6: ['Inside, Grandma in her armchair gets a notification. Slow push in to the phone…', '', ''],
      r7: ['…continuous: the phone screen. On the doorbell camera, the wolf in Grandma’s nightcap forces a smile.', 'WOLF (falsetto): “Grandma, it’s me, Little Red!”', 'Someone’s at the door'],
      r8: ['Grandma nudges up her glasses and, deadpan, presses Talk.', 'GRANDMA: “Since when does Little Red have that much fur?”', ''],
      r9: ['Outside, the wolf freezes, ears drooping, and sits down on the step as it starts to rain.', '(Rain, sad trombone)', ''],
      r10: ['Little Red reaches the door; the doorbell glows green, the door swings open and Grandma opens her arms.', 'DOORBELL: “Welcome home, Little Red.”', ''],
      r11: ['Warm and bright inside: Grandma and Little Red hug. Through the window, the wolf sits in the rain.', '', ''],
      r12: ['Product and logo.', 'VO: KNOCK Smart Doorbell. Know who’s at the door.', 'KNOCK Smart Doorbell — Know who’s at the door.'],
    },
    contacts: [
      ['Director', 'Joy Tsai', '0900-731-264'],
      ['Creative Director', 'Amber Pai', '0900-258-917'],
      ['Producer', 'Wendy Yu', '0900-406-582'],
      ['Storyboard Artist', 'Jerry Chung', '0900-619-043', { ig: 'yunche.draws' }],
    ],
  },
  ja: {
    title: 'KNOCK スマートドアホン『赤ずきん』篇 30秒（縦型）',
    client: '株式会社モリノナカ',
    film: '30秒 縦型',
    cuts: {
      r1: ['赤ずきんがお菓子のかごを持って、スキップで森の小道へ。', 'NA：むかしむかし、おばあさんの家へ向かう女の子がいました…', 'むかしむかし…'],
      r2: ['大きな木のかげから、オオカミが顔を出して舌なめずり。', 'オオカミ「へっへっへ、おばあさんの家に行くのかい。」', ''],
      r3: ['オオカミが近道して、森の中を全力疾走。', '（アップテンポの音楽IN）', ''],
      r4: ['おばあさんの小屋。ドアの横で小さなスマートドアホンが光っている。オオカミが忍び足で近づく。', '', ''],
      r5: ['寄り：人を感知したドアホン。リングがティールに光る。', '（ピンポーン）', ''],
      r6: ['家の中。ひじかけ椅子のおばあさんのスマホに通知。スマホへゆっくりトラックイン…', '', ''],
      r7: ['…つながり：スマホ画面。ドアホンのカメラに、おばあさんのナイトキャップをかぶったオオカミの作り笑い。', 'オオカミ（裏声）「おばあさ〜ん、わたし、赤ずきんよ〜」', '来客があります'],
      r8: ['老眼鏡をくいっと上げて、無表情で通話ボタンを押すおばあさん。', 'おばあさん「赤ずきんは、そんなに毛深くないよ。」', ''],
      r9: ['外。固まるオオカミ。耳をたらしてドアの前に座りこむ。雨が降りだす。', '（雨音、しょんぼりしたトロンボーン）', ''],
      r10: ['赤ずきんがドアの前へ。ドアホンが緑に光り、ドアが開いて、おばあさんが両手を広げる。', 'ドアホン「おかえりなさい、赤ずきんちゃん。」', ''],
      r11: ['あたたかい部屋で抱きしめ合う二人。窓の外では、オオカミが雨の中に座っている。', '', ''],
      r12: ['商品とロゴ。', 'NA：KNOCK スマートドアホン。ドアの向こうが、ひと目でわかる。', 'KNOCK スマートドアホン｜ドアの向こうが、ひと目でわかる。'],
    },
    contacts: [
      ['監督', '小川 葵', '090-3317-6045'],
      ['クリエイティブディレクター', '大西 悠', '080-7264-1198'],
      ['プロデューサー', '菅原 奈々', '090-5582-3370'],
      ['絵コンテ', '平野 蓮', '080-4019-2756', { ig: 'ren_hirano_boards' }],
    ],
  },
};

export const redhoodSample = {
  aspect: '9:16',
  frames: redhoodFrames,
  outputs: [
    ['redhood.zh.json', 'zh'],
    ['redhood.en.json', 'en'],
    ['redhood.ja.json', 'ja'],
  ],
  build(lang, picture) {
    const t = TEXT[lang];
    return project({
      meta: meta({ title: t.title, client: t.client }),
      contacts: t.contacts.map(contact),
      films: [film('f1', t.film)],
      cuts: SHOTS.map(([id, groupId, frame, shot, sec]) => {
        const [desc, vo, sup] = t.cuts[id];
        return cut({ id, groupId, filmId: 'f1', shot, desc, vo, sup, imageRef: picture(frame), sec });
      }),
      aspect: '9:16',
    });
  },
};

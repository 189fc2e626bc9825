// The call-sheet sample: a 30-second commercial for a cold-brew oolong, shot
// on a tea hill in Pinglin at dawn and in a tabletop studio, with the crew,
// two shoot days, vehicles and the reference pages of the PPM.
import { block, callGroup, contact, cut, day, film, meta, milestone, project, refItem, vehicle } from '../document.mjs';
import { callsheetFrames } from './callsheet-frames.mjs';

const SHOTS = [
  ['c1', 'g1', 'W', 4],
  ['c2', 'g2', 'M', 3],
  ['c3', 'g3', 'M', 4],
  ['c4', 'g4', 'CU', 3],
  ['c5', 'g5', 'CU', 3],
  ['c6', 'g5', 'CU', 4],
  ['c7', 'g7', 'W', 5],
  ['c8', 'g8', 'W', 4],
];

const TEXT = {
  zh: {
    title: '山靄冷泡烏龍｜30秒電視廣告',
    client: '青禾影像製作有限公司',
    taxId: '52917368',
    film: '30秒 TVC',
    cuts: {
      c1: ['清晨五點，坪林茶山雲霧繚繞。單車騎士沿著山路彎道騎上來，朝陽從山稜後透出來。', '旁白：最好的味道，要早起才遇得到。', '新北 坪林・清晨五點'],
      c2: ['騎士在茶園邊停車，拿下安全帽喘口氣，望向整片茶園。', '（環境音：鳥鳴、風吹過茶樹）', ''],
      c3: ['茶農阿伯在茶樹間採茶，抬頭看見騎士，笑著招手。（過騎士肩）', '阿伯：「少年欸，來，喝一口！」', ''],
      c4: ['阿伯遞出一瓶冷泡烏龍，瓶身掛滿水珠，陽光穿過茶湯透出琥珀色。', '旁白：坪林青心烏龍，低溫冷泡八小時。', '低溫冷泡 8 小時'],
      c5: ['特寫：騎士的手接過瓶子，扭開瓶蓋。鏡頭順著瓶身往上搖。', '（開瓶聲「啵」）', ''],
      c6: ['接上一鏡：騎士仰頭大口喝，逆光，表情從疲累舒展成微笑。', '旁白：清清的，甘甘的，像山裡的風。', ''],
      c7: ['兩人並肩坐在茶園邊的大石頭上，看著雲霧慢慢散開，山谷透出陽光。（背影）', '阿伯：「這就是山的味道啦。」', ''],
      c8: ['產品瓶立在茶園邊的石頭上，背景是散開的山嵐，畫面右側上品牌標誌與標語。', '旁白：山靄冷泡烏龍，把山上的清晨帶下山。', '山靄冷泡烏龍｜把山上的清晨，帶下山。'],
    },
    contacts: [
      ['導演', '林柏宇', '0900-318-425', { ig: 'boyu.films' }],
      ['監製', '陳怡君', '0900-562-107'],
      ['製片', '王思涵', '0900-274-639'],
      ['執行製片', '張家豪', '0900-845-213'],
      ['製片助理', '黃品睿', '0900-639-582'],
      ['副導演', '李承恩', '0900-427-916'],
      ['攝影師', '吳冠廷', '0900-713-284', { ig: 'kuanting.dop' }],
      ['攝影大助', '蔡明哲', '0900-158-470'],
      ['燈光師', '許志明', '0900-932-651'],
      ['燈光助理', '鄭宇翔', '0900-384-027'],
      ['美術指導', '周雅婷', '0900-506-938', { ig: 'yating.art' }],
      ['造型', '劉芷瑜', '0900-261-794'],
      ['妝髮', '楊佳穎', '0900-847-305'],
      ['演員（騎士）', '高子翔', '0900-195-728'],
      ['演員（茶農阿伯）', '廖文雄', '0900-672-413'],
      ['剪輯師', '謝宗翰', '0900-453-860', { offCall: true }],
      ['調光師', '洪郁芳', '0900-728-194', { offCall: true }],
    ],
    day1: {
      groups: [
        ['製片組', '04:00', '公司（台北市大安區）'],
        ['器材車・燈光組', '04:00', '新店器材倉庫'],
        ['導演組・攝影組', '04:30', '公司（台北市大安區）'],
        ['梳化・造型', '05:00', '坪林茶業博物館停車場'],
        ['演員', '05:30', '坪林茶業博物館停車場'],
      ],
      blocks: [
        ['call', 30, '集合・裝車', '公司（台北市大安區）', '', '', []],
        ['move', 60, '移動至坪林', '國道五號 → 坪林交流道', '', '', []],
        ['setup', 30, '場佈・梳化', '坪林 北勢溪旁茶園', '茶業博物館停車場（步行 5 分鐘）', '茶簍、斗笠、茶園石階清理', [], true],
        ['shoot', 60, '晨霧：山路騎行', '茶園上方產業道路', '', '公路車、安全帽、水壺；空拍機待命', ['c1']],
        ['shoot', 90, '茶園：騎士與阿伯', '茶園中段', '', '採茶簍、茶葉道具', ['c2', 'c3']],
        ['shoot', 90, '遞茶・開瓶・一口喝下', '茶園中段', '', '產品 24 瓶（冰桶冷藏）、噴水瓶（瓶身水珠）、反光板', ['c4', 'c5', 'c6']],
        ['shoot', 60, '霧散：兩人並肩看山', '茶園邊大石頭', '', '坐墊（藏在石頭後）', ['c7']],
        ['meal', 60, '午餐', '坪林老街 阿嬤茶飯館（已訂 22 人）', '老街公有停車場', '', []],
        ['shoot', 60, '補拍：空景・茶葉細節', '茶園全區', '', '微距鏡頭', []],
        ['other', 30, '收工・器材清點・茶園復原', '茶園', '', '垃圾袋', []],
        ['move', 60, '回程', '坪林 → 公司', '', '', []],
      ],
      vehicles: [
        ['器材車（3.5 噸）', 'KLA-3360', '陳建宏', '0900-286-915', ['許志明', '鄭宇翔']],
        ['演員保母車', 'RDF-7721', '林志豪', '0900-530-648', ['高子翔', '劉芷瑜', '楊佳穎']],
        ['製片車', 'BFT-0936', '黃品睿', '0900-639-582', ['林柏宇', '李承恩', '吳冠廷', '蔡明哲']],
      ],
      notes: [
        '山區清晨氣溫約 14°C，請自備外套與雨衣。',
        '坪林山區手機訊號不穩，集合後請開對講機 CH5。',
        '茶園為私人土地，請勿踩踏茶樹，垃圾一律帶走。',
        '雨備：若下雨改拍 Day 2 棚內，前一晚 20:00 由製片通知。',
      ],
    },
    day2: {
      groups: [
        ['製片組', '08:00', '內湖 光井攝影棚 B 棚'],
        ['美術組', '08:00', '內湖 光井攝影棚 B 棚'],
        ['攝影・燈光組', '08:30', '內湖 光井攝影棚 B 棚'],
        ['導演組', '09:00', '內湖 光井攝影棚 B 棚'],
        ['客戶・代理商', '10:30', '內湖 光井攝影棚 會議室'],
      ],
      blocks: [
        ['call', 30, '集合・器材進棚', '光井攝影棚 B 棚', '棚內地下停車場 B2', '', []],
        ['setup', 90, '燈光架設・桌面造景（茶園石頭）', 'B 棚', '', '石頭造景、茶樹盆栽 ×6、黑旗', []],
        ['shoot', 120, '產品主視覺・水珠特寫', 'B 棚', '', '產品 36 瓶、甘油噴霧、冰桶', ['c8', 'c4']],
        ['meal', 60, '午餐（棚內便當）', 'B 棚休息室', '', '', []],
        ['shoot', 90, '補充素材：倒茶慢動作（高速攝影）', 'B 棚', '', '玻璃杯 ×12、茶湯 6 公升、吸水布', []],
        ['other', 30, '客戶確認・收工', 'B 棚', '', '', []],
      ],
      vehicles: [['器材車（3.5 噸）', 'KLA-3360', '陳建宏', '0900-286-915', ['許志明', '鄭宇翔', '蔡明哲']]],
      notes: ['桌面造景周圍 3 公尺內禁止飲食。', '客戶 10:30 到棚，請在會議室備好試片螢幕。'],
    },
    milestones: [
      ['腳本定稿', '2026-03-30', '2026-04-01'],
      ['勘景・選角', '2026-04-06', '2026-04-09'],
      ['PPM', '2026-04-13', '2026-04-13'],
      ['拍攝', '2026-04-18', '2026-04-20'],
      ['初剪 A copy', '2026-04-22', '2026-04-24'],
      ['客戶修改', '2026-04-25', '2026-04-28'],
      ['調光・混音', '2026-04-29', '2026-05-01'],
      ['交片', '2026-05-05', '2026-05-05'],
    ],
    refs: {
      tone: [
        ['晨霧與逆光', '開場以清晨山霧為主，保留大片留白；太陽從山稜後逆光打進來，畫面乾淨、安靜。'],
        ['琥珀色的茶湯', '產品鏡頭以逆光讓茶湯透出琥珀色，瓶身水珠要清楚可見，但不要過度反光。'],
        ['不演的笑', '阿伯的笑要像真的在山上遇到人一樣自然，不要廣告感。'],
      ],
      rhythm: [['前慢後快，最後收在安靜', '前 10 秒用長鏡頭與環境音鋪陳；遞茶到喝下剪快、貼音效；最後 8 秒回到安靜的大景與產品。']],
      references: [['一口喝下的爽感', '喝下那一刻用 120 格慢動作，喉嚨與瓶身都要在焦點內；音效先抽空再進風聲。']],
      actor: [
        ['騎士：高子翔（28）', '運動型、皮膚曬過，笑起來有點靦腆。需能連續爬坡騎行 10 趟。'],
        ['茶農阿伯：廖文雄（66）', '坪林在地茶農，素人演出。台語、國語皆可，口條自然。'],
      ],
      wardrobe: [
        ['騎士：綠色車衣', '品牌綠車衣（無 logo）、黑色車褲、白色安全帽。備兩套，第二套噴水做汗濕。'],
        ['阿伯：工作服', '灰色舊襯衫、圍裙、草帽，衣服要有洗過很多次的質感。'],
      ],
      setting: [
        ['產品與冰桶', '產品 60 瓶（兩天合計），標籤朝向一致；拍前 2 小時冰鎮，甘油噴霧製造水珠。'],
        ['公路車', '霧面深灰車架、綠色點綴，車身去除所有品牌標誌。'],
      ],
      location: [
        ['坪林 北勢溪旁茶園', '東向坡，日出 05:32，07:30 前霧最濃。茶園主人林先生已同意拍攝，租金已付。'],
        ['內湖 光井攝影棚 B 棚', '8 × 12 公尺無接縫背景牆，可進 3.5 噸車，棚內有休息室與會議室。'],
      ],
    },
  },
  en: {
    title: 'Mountain Haze Cold Brew Oolong — 30s TVC',
    client: 'Green Sprout Pictures Ltd.',
    taxId: '52917368',
    film: '30s TVC',
    cuts: {
      c1: ['5 a.m. Mist rolls over the tea hills of Pinglin. A cyclist climbs the winding mountain road as the sun breaks over the ridge.', 'VO: The best flavours come to those who rise early.', 'Pinglin, New Taipei — 5:00 a.m.'],
      c2: ['The cyclist pulls up by the tea field, takes off his helmet, catches his breath and takes in the view.', '(Ambience: birdsong, wind through the tea bushes)', ''],
      c3: ['Over the cyclist’s shoulder: an old tea farmer picking leaves looks up, smiles and waves him over.', 'FARMER: “Hey, young man — come, have a sip!”', ''],
      c4: ['The farmer holds out a bottle of cold brew oolong, beaded with condensation. Sunlight glows amber through the tea.', 'VO: Pinglin oolong, cold-steeped for eight hours.', 'Cold-steeped for 8 hours'],
      c5: ['CU: the cyclist’s hands take the bottle and twist off the cap. Tilt up the bottle…', '(SFX: cap pop)', ''],
      c6: ['…continuous: he tips his head back and drinks, backlit; tiredness melts into a smile.', 'VO: Clean, smooth, like a breeze off the mountain.', ''],
      c7: ['The two sit side by side on a boulder at the edge of the field, watching the mist lift and the valley fill with light. (From behind)', 'FARMER: “That’s what the mountain tastes like.”', ''],
      c8: ['Packshot: the bottle stands on a rock by the tea field, mist clearing behind it; logo and tagline screen right.', 'VO: Mountain Haze Cold Brew Oolong. Mountain mornings, bottled.', 'Mountain Haze Cold Brew Oolong — Mountain mornings, bottled.'],
    },
    contacts: [
      ['Director', 'Leo Lin', '0900-318-425', { ig: 'boyu.films' }],
      ['Executive Producer', 'Grace Chen', '0900-562-107'],
      ['Producer', 'Vivian Wang', '0900-274-639'],
      ['Line Producer', 'Jason Chang', '0900-845-213'],
      ['Production Assistant', 'Ryan Huang', '0900-639-582'],
      ['1st Assistant Director', 'Ethan Lee', '0900-427-916'],
      ['Director of Photography', 'Kevin Wu', '0900-713-284', { ig: 'kuanting.dop' }],
      ['First Assistant Camera', 'Marco Tsai', '0900-158-470'],
      ['Gaffer', 'Steven Hsu', '0900-932-651'],
      ['Lighting Assistant', 'Andy Cheng', '0900-384-027'],
      ['Art Director', 'Irene Chou', '0900-506-938', { ig: 'yating.art' }],
      ['Stylist', 'Joanne Liu', '0900-261-794'],
      ['Hair & Makeup', 'Kelly Yang', '0900-847-305'],
      ['Cast — Cyclist', 'Sean Kao', '0900-195-728'],
      ['Cast — Tea Farmer', 'Liao Wen-hsiung', '0900-672-413'],
      ['Editor', 'Howard Hsieh', '0900-453-860', { offCall: true }],
      ['Colorist', 'Fiona Hung', '0900-728-194', { offCall: true }],
    ],
    day1: {
      groups: [
        ['Production', '04:00', 'Office (Da’an, Taipei)'],
        ['Grip truck · Lighting', '04:00', 'Xindian equipment store'],
        ['Director’s team · Camera', '04:30', 'Office (Da’an, Taipei)'],
        ['Hair, makeup & wardrobe', '05:00', 'Pinglin Tea Museum car park'],
        ['Talent', '05:30', 'Pinglin Tea Museum car park'],
      ],
      blocks: [
        ['call', 30, 'Crew call · load vehicles', 'Office (Da’an, Taipei)', '', '', []],
        ['move', 60, 'Travel to Pinglin', 'Freeway 5 → Pinglin exit', '', '', []],
        ['setup', 30, 'Set up · hair & makeup', 'Tea field by the Beishi River, Pinglin', 'Tea Museum car park (5 min walk)', 'Picking baskets, straw hats; clear the stone steps', [], true],
        ['shoot', 60, 'Morning mist: the climb', 'Farm road above the tea field', '', 'Road bike, helmet, bottle cage; drone on standby', ['c1']],
        ['shoot', 90, 'Tea field: cyclist meets farmer', 'Middle terraces', '', 'Picking basket, tea-leaf props', ['c2', 'c3']],
        ['shoot', 90, 'The bottle · the cap · the first sip', 'Middle terraces', '', '24 product bottles (iced), spray bottle for condensation, bounce boards', ['c4', 'c5', 'c6']],
        ['shoot', 60, 'Mist clears: side by side', 'Boulder at the field’s edge', '', 'Seat pads (hidden behind the rock)', ['c7']],
        ['meal', 60, 'Lunch', 'Grandma’s Tea Kitchen, Pinglin Old Street (booked for 22)', 'Old Street public car park', '', []],
        ['shoot', 60, 'Pickups: scenery · tea-leaf details', 'Whole tea field', '', 'Macro lens', []],
        ['other', 30, 'Wrap · gear check · restore the field', 'Tea field', '', 'Rubbish bags', []],
        ['move', 60, 'Return', 'Pinglin → office', '', '', []],
      ],
      vehicles: [
        ['Grip truck (3.5 t)', 'KLA-3360', 'Chen Chien-hung', '0900-286-915', ['Steven Hsu', 'Andy Cheng']],
        ['Talent van', 'RDF-7721', 'Lin Chih-hao', '0900-530-648', ['Sean Kao', 'Joanne Liu', 'Kelly Yang']],
        ['Production car', 'BFT-0936', 'Ryan Huang', '0900-639-582', ['Leo Lin', 'Ethan Lee', 'Kevin Wu', 'Marco Tsai']],
      ],
      notes: [
        'Around 14 °C in the hills at dawn — bring a jacket and rain gear.',
        'Phone reception is patchy in Pinglin; radios on channel 5 after call.',
        'The tea field is private land: stay off the bushes and take all rubbish with you.',
        'Weather cover: if it rains we swap to the Day 2 studio; Production confirms by 20:00 the night before.',
      ],
    },
    day2: {
      groups: [
        ['Production', '08:00', 'Lightwell Studios, Neihu — Stage B'],
        ['Art department', '08:00', 'Lightwell Studios, Neihu — Stage B'],
        ['Camera · Lighting', '08:30', 'Lightwell Studios, Neihu — Stage B'],
        ['Director’s team', '09:00', 'Lightwell Studios, Neihu — Stage B'],
        ['Client · Agency', '10:30', 'Lightwell Studios — meeting room'],
      ],
      blocks: [
        ['call', 30, 'Crew call · load in', 'Lightwell Studios, Stage B', 'Studio car park, B2', '', []],
        ['setup', 90, 'Lighting · tabletop set (tea-hill rock)', 'Stage B', '', 'Rock set piece, 6 potted tea bushes, black flags', []],
        ['shoot', 120, 'Hero packshot · condensation close-ups', 'Stage B', '', '36 product bottles, glycerine spray, ice bucket', ['c8', 'c4']],
        ['meal', 60, 'Lunch (boxed, in studio)', 'Stage B green room', '', '', []],
        ['shoot', 90, 'Extra footage: slow-motion pour (high-speed camera)', 'Stage B', '', '12 glasses, 6 litres of tea, towels', []],
        ['other', 30, 'Client sign-off · wrap', 'Stage B', '', '', []],
      ],
      vehicles: [['Grip truck (3.5 t)', 'KLA-3360', 'Chen Chien-hung', '0900-286-915', ['Steven Hsu', 'Andy Cheng', 'Marco Tsai']]],
      notes: ['No food or drink within 3 m of the tabletop set.', 'Client arrives 10:30 — have the playback monitor ready in the meeting room.'],
    },
    milestones: [
      ['Script lock', '2026-03-30', '2026-04-01'],
      ['Recce · casting', '2026-04-06', '2026-04-09'],
      ['PPM', '2026-04-13', '2026-04-13'],
      ['Shoot', '2026-04-18', '2026-04-20'],
      ['A copy', '2026-04-22', '2026-04-24'],
      ['Client changes', '2026-04-25', '2026-04-28'],
      ['Grade · mix', '2026-04-29', '2026-05-01'],
      ['Delivery', '2026-05-05', '2026-05-05'],
    ],
    refs: {
      tone: [
        ['Mist and backlight', 'Open on the morning mist with plenty of empty space; the sun backlights from behind the ridge. Clean and quiet.'],
        ['Amber in the bottle', 'Backlight the product so the tea glows amber; condensation clearly visible but no hot reflections.'],
        ['A smile, not a performance', 'The farmer should smile like he really just met someone on the hill — nothing that feels like an ad.'],
      ],
      rhythm: [['Slow open, quick middle, quiet close', 'First 10 s: long takes and ambience. From the bottle to the sip: quicker cuts with sound design. Last 8 s: back to stillness, the landscape and the product.']],
      references: [['The refreshment moment', 'Shoot the sip at 120 fps with throat and bottle both in focus; drop the sound out, then bring in the wind.']],
      actor: [
        ['Cyclist: Sean Kao (28)', 'Athletic, sun-tanned, a slightly shy smile. Must manage ten climbs in a row.'],
        ['Tea farmer: Liao Wen-hsiung (66)', 'A real Pinglin tea farmer, non-actor. Speaks Mandarin and Taiwanese naturally.'],
      ],
      wardrobe: [
        ['Cyclist: green jersey', 'Brand-green jersey (no logos), black bib shorts, white helmet. Two sets; the second sprayed for sweat.'],
        ['Farmer: work clothes', 'Faded grey shirt, apron, straw hat — clothes that have been washed a hundred times.'],
      ],
      setting: [
        ['Product and ice bucket', '60 bottles over both days, labels all facing the same way; chill 2 hours before the shot, glycerine spray for droplets.'],
        ['Road bike', 'Matte charcoal frame with green accents; all brand marks removed.'],
      ],
      location: [
        ['Tea field by the Beishi River, Pinglin', 'East-facing slope; sunrise 05:32, mist at its thickest until about 07:30. Owner Mr Lin has agreed and the fee is paid.'],
        ['Lightwell Studios, Neihu — Stage B', '8 × 12 m seamless cyc, drive-in access for the 3.5 t truck, green room and meeting room on site.'],
      ],
    },
  },
  ja: {
    title: '山靄 水出し烏龍茶 TVCM 30秒',
    client: '株式会社アオバ・ピクチャーズ',
    taxId: 'T6010401098765',
    film: '30秒 本編',
    cuts: {
      c1: ['早朝5時、台湾・坪林の茶山に霧が立ちこめる。サイクリストが山道のカーブを上ってくる。稜線の向こうから朝日。', 'NA：いちばんおいしい味は、早起きした人だけが出会える。', '台湾・坪林　午前5時'],
      c2: ['茶畑の脇で自転車を止め、ヘルメットを外して一息。茶畑を見渡す。', '（環境音：鳥のさえずり、茶畑を渡る風）', ''],
      c3: ['サイクリストの肩越し。茶摘み中の老農夫が顔を上げ、笑って手招きする。', '農夫（現地語・字幕）：「兄ちゃん、一杯飲んでいきな！」', ''],
      c4: ['農夫が水出し烏龍茶のボトルを差し出す。ボトルには水滴、逆光で茶が琥珀色に透ける。', 'NA：坪林の青心烏龍を、低温で8時間じっくり水出し。', '低温水出し 8時間'],
      c5: ['寄り：サイクリストの手がボトルを受け取り、キャップをひねる。ボトルに沿ってティルトアップ…', '（SE：キャップを開ける音）', ''],
      c6: ['…つながりで、顔を上げてごくごく飲む。逆光。疲れた顔がほどけて笑顔に。', 'NA：すっきり、ほんのり甘い。山の風みたいに。', ''],
      c7: ['茶畑の端の大きな岩に並んで座る二人。霧が晴れ、谷に光が差し込んでいく。（後ろ姿）', '農夫（字幕）：「これが山の味さ。」', ''],
      c8: ['茶畑の岩の上に商品ボトル。背景は晴れていく霧。画面右にロゴとキャッチコピー。', 'NA：山靄 水出し烏龍茶。山の朝を、ボトルにつめて。', '山靄 水出し烏龍茶｜山の朝を、ボトルにつめて。'],
    },
    contacts: [
      ['監督', '山本 健太', '090-1834-5527', { ig: 'kenta_yamamoto_film' }],
      ['エグゼクティブプロデューサー', '佐藤 由美', '090-2291-6043'],
      ['プロデューサー', '高橋 誠', '080-3152-7786'],
      ['ラインプロデューサー', '田中 聡', '090-4418-2390'],
      ['制作進行', '伊藤 大輝', '080-6627-1459'],
      ['助監督', '渡辺 翔', '090-7735-0812'],
      ['撮影', '小林 拓也', '090-5206-9174', { ig: 'takuya_kobayashi_dp' }],
      ['チーフ撮影助手', '加藤 亮', '080-2948-6631'],
      ['照明', '吉田 浩二', '090-8163-2205'],
      ['照明助手', '山田 隼人', '080-7350-4418'],
      ['美術', '松本 彩', '090-6682-3907'],
      ['スタイリスト', '井上 真理', '080-1427-8856'],
      ['ヘアメイク', '木村 沙織', '090-3095-7741'],
      ['現地コーディネーター', '陳 怡君', '+886-900-562-107'],
      ['キャスト（サイクリスト）', '森 涼介', '080-5519-2063'],
      ['キャスト（茶農家）', '廖 文雄', '+886-900-672-413'],
      ['編集', '林 直樹', '090-9271-4480', { offCall: true }],
      ['カラリスト', '清水 恵', '080-8804-3126', { offCall: true }],
    ],
    day1: {
      groups: [
        ['制作部', '04:00', '台北市内ホテル ロビー'],
        ['機材車・照明部', '04:00', '新店 機材倉庫'],
        ['演出部・撮影部', '04:30', '台北市内ホテル ロビー'],
        ['ヘアメイク・衣装', '05:00', '坪林茶業博物館 駐車場'],
        ['キャスト', '05:30', '坪林茶業博物館 駐車場'],
      ],
      blocks: [
        ['call', 30, '集合・積み込み', '台北市内ホテル ロビー', '', '', []],
        ['move', 60, '坪林へ移動', '国道5号 → 坪林IC', '', '', []],
        ['setup', 30, '準備・ヘアメイク', '坪林 北勢渓沿いの茶畑', '茶業博物館駐車場（徒歩5分）', '茶摘みかご、麦わら帽子、石段の清掃', [], true],
        ['shoot', 60, '朝霧：山道を上るサイクリスト', '茶畑上の農道', '', 'ロードバイク、ヘルメット、ボトル；ドローン待機', ['c1']],
        ['shoot', 90, '茶畑：サイクリストと農夫', '茶畑 中段', '', '茶摘みかご、茶葉', ['c2', 'c3']],
        ['shoot', 90, 'ボトル・開栓・ひと口', '茶畑 中段', '', '商品24本（クーラーボックス）、霧吹き（水滴用）、レフ板', ['c4', 'c5', 'c6']],
        ['shoot', 60, '霧が晴れる：並んで山を見る', '茶畑脇の大岩', '', '座布団（岩の裏に隠す）', ['c7']],
        ['meal', 60, '昼食', '坪林老街「阿嬤茶飯館」（22名予約済）', '老街 公営駐車場', '', []],
        ['shoot', 60, '追加：実景・茶葉ディテール', '茶畑全体', '', 'マクロレンズ', []],
        ['other', 30, '撤収・機材チェック・原状復帰', '茶畑', '', 'ゴミ袋', []],
        ['move', 60, '帰路', '坪林 → ホテル', '', '', []],
      ],
      vehicles: [
        ['機材車（3.5t）', 'KLA-3360', '陳 建宏', '+886-900-286-915', ['吉田 浩二', '山田 隼人']],
        ['ロケバス', 'RDF-7721', '林 志豪', '+886-900-530-648', ['森 涼介', '井上 真理', '木村 沙織', '陳 怡君']],
        ['制作車', 'BFT-0936', '伊藤 大輝', '080-6627-1459', ['山本 健太', '渡辺 翔', '小林 拓也', '加藤 亮']],
      ],
      notes: [
        '早朝の山間部は14℃前後。上着と雨具を各自ご用意ください。',
        '坪林は携帯の電波が不安定です。集合後はトランシーバー5chで。',
        '茶畑は私有地です。茶樹を踏まないこと、ゴミはすべて持ち帰り。',
        '雨天時はDay 2のスタジオ撮影に振替。前日20:00までに制作部より連絡します。',
      ],
    },
    day2: {
      groups: [
        ['制作部', '08:00', '内湖 光井スタジオ Bスタ'],
        ['美術部', '08:00', '内湖 光井スタジオ Bスタ'],
        ['撮影部・照明部', '08:30', '内湖 光井スタジオ Bスタ'],
        ['演出部', '09:00', '内湖 光井スタジオ Bスタ'],
        ['クライアント・代理店', '10:30', '光井スタジオ 会議室'],
      ],
      blocks: [
        ['call', 30, '集合・機材搬入', '光井スタジオ Bスタ', 'スタジオ地下駐車場 B2', '', []],
        ['setup', 90, 'ライティング・卓上セット（茶畑の岩）', 'Bスタ', '', '岩のセット、茶樹の鉢 ×6、黒布', []],
        ['shoot', 120, '商品メインカット・水滴の寄り', 'Bスタ', '', '商品36本、グリセリンスプレー、アイスバケツ', ['c8', 'c4']],
        ['meal', 60, '昼食（スタジオ内 弁当）', 'Bスタ 控室', '', '', []],
        ['shoot', 90, '追加素材：注ぎのスロー（ハイスピード撮影）', 'Bスタ', '', 'グラス ×12、茶 6リットル、タオル', []],
        ['other', 30, 'クライアント確認・撤収', 'Bスタ', '', '', []],
      ],
      vehicles: [['機材車（3.5t）', 'KLA-3360', '陳 建宏', '+886-900-286-915', ['吉田 浩二', '山田 隼人', '加藤 亮']]],
      notes: ['卓上セットの周囲3m以内は飲食禁止。', 'クライアント10:30入り。会議室にプレビューモニターを準備してください。'],
    },
    milestones: [
      ['コンテ確定', '2026-03-30', '2026-04-01'],
      ['ロケハン・キャスティング', '2026-04-06', '2026-04-09'],
      ['PPM', '2026-04-13', '2026-04-13'],
      ['撮影', '2026-04-18', '2026-04-20'],
      ['オフライン初号', '2026-04-22', '2026-04-24'],
      ['クライアント修正', '2026-04-25', '2026-04-28'],
      ['グレーディング・MA', '2026-04-29', '2026-05-01'],
      ['納品', '2026-05-05', '2026-05-05'],
    ],
    refs: {
      tone: [
        ['朝霧と逆光', '冒頭は朝霧を主役に、余白を大きく。稜線の向こうから逆光。静かで澄んだ画に。'],
        ['琥珀色の茶', '商品は逆光で茶を琥珀色に透かせる。水滴ははっきり、ただし反射は強すぎないように。'],
        ['演じない笑顔', '農夫の笑顔は、本当に山で人と出会ったときのように自然に。広告っぽさは出さない。'],
      ],
      rhythm: [['ゆっくり入り、中盤は速く、静かに終わる', '最初の10秒は長回しと環境音。ボトルからひと口までは短いカットとSEでテンポよく。ラスト8秒は実景と商品で静かに締める。']],
      references: [['ひと口の爽快感', '飲む瞬間は120fpsのスロー。喉とボトルの両方にピントを。一度音を抜いてから風の音を入れる。']],
      actor: [
        ['サイクリスト：森 涼介（28）', 'スポーツマンタイプ、日焼け肌、少しはにかんだ笑顔。坂道の走行を10本続けられること。'],
        ['茶農家：廖 文雄（66）', '坪林の現役茶農家（一般の方）。中国語・台湾語ともに自然に話せる。'],
      ],
      wardrobe: [
        ['サイクリスト：グリーンのジャージ', 'ブランドカラーのジャージ（ロゴなし）、黒のビブショーツ、白のヘルメット。2セット用意し、2着目は汗濡れ加工。'],
        ['農夫：作業着', '色あせたグレーのシャツ、エプロン、麦わら帽子。何度も洗った風合いで。'],
      ],
      setting: [
        ['商品とアイスバケツ', '2日間で計60本。ラベルの向きをそろえる。撮影2時間前から冷やし、グリセリンで水滴を作る。'],
        ['ロードバイク', 'マットなチャコールのフレームにグリーンの差し色。メーカーロゴはすべて消す。'],
      ],
      location: [
        ['坪林 北勢渓沿いの茶畑', '東向きの斜面。日の出 5:32、7:30頃までが一番霧が濃い。オーナーの林さんより撮影許可・使用料支払い済み。'],
        ['内湖 光井スタジオ Bスタ', '8×12mのホリゾント、3.5t車の搬入可。控室・会議室あり。'],
      ],
    },
  },
};

const REF_PICTURES = {
  tone: ['toneMist', 'toneAmber', 'toneSmile'],
  rhythm: [null],
  references: [null],
  actor: ['castCyclist', 'castFarmer'],
  wardrobe: ['wardrobeCyclist', 'wardrobeFarmer'],
  setting: ['propBottle', 'propBike'],
  location: ['locTeaHill', 'locStudio'],
};

const REF_CUTS = { references: [['c5', 'c6']] };

const MILESTONE_COLORS = ['#8f8d87', '#6a4b8a', '#2b2a27', '#a33a2f', '#185fa5', '#b07d2b', '#3b6d11', '#a33a2f'];

function buildDay(id, date, callTime, text, ids, picture) {
  return day({
    id,
    date,
    callTime,
    callGroups: text.groups.map(callGroup),
    rundown: text.blocks.map(([type, durMin, title, loc, park, props, cutIds, withParkingMap], i) =>
      block({ id: ids.blocks[i], durMin, type, title, loc, park, props, cutIds, parkImage: withParkingMap ? picture('parking') : null }),
    ),
    vehicles: text.vehicles.map(([label, plate, driver, driverPhone, passengers], i) => vehicle({ id: ids.vehicles[i], label, plate, driver, driverPhone, passengers })),
    notes: text.notes,
  });
}

export const callsheetSample = {
  frames: callsheetFrames,
  outputs: [
    ['callsheet.json', 'zh'],
    ['callsheet.zh.json', 'zh'],
    ['callsheet.en.json', 'en'],
    ['callsheet.ja.json', 'ja'],
  ],
  build(lang, picture) {
    const t = TEXT[lang];
    const refPages = {};
    for (const [page, pictures] of Object.entries(REF_PICTURES)) {
      refPages[page] = t.refs[page].map(([title, note], i) =>
        refItem({
          id: `r-${page}-${i + 1}`,
          imageRef: pictures[i] ? picture(pictures[i]) : null,
          title,
          note,
          cutRefs: REF_CUTS[page]?.[i],
        }),
      );
    }
    return project({
      meta: meta({ title: t.title, client: t.client, taxId: t.taxId }),
      contacts: t.contacts.map(contact),
      films: [film('f1', t.film)],
      cuts: SHOTS.map(([id, groupId, shot, sec]) => {
        const [desc, vo, sup] = t.cuts[id];
        return cut({ id, groupId, filmId: 'f1', shot, desc, vo, sup, imageRef: picture(id), sec });
      }),
      days: [
        buildDay('d1', '2026-04-18', '04:30', t.day1, { blocks: ['b1', 'b2', 'b3', 'b4', 'b5', 'b6', 'b7', 'b8', 'b9', 'b10', 'b11'], vehicles: ['v1', 'v2', 'v3'] }, picture),
        buildDay('d2', '2026-04-20', '08:00', t.day2, { blocks: ['b12', 'b13', 'b14', 'b15', 'b16', 'b17'], vehicles: ['v4'] }, picture),
      ],
      milestones: t.milestones.map(([label, start, end], i) => milestone({ id: `m${i + 1}`, label, start, end, color: MILESTONE_COLORS[i] })),
      refPages,
      mode: 'schedule',
      staffInDeck: true,
    });
  },
};

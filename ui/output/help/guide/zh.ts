import type { GuideContent } from './content';

export const zh: GuideContent = {
  title: 'ZEV ozar — 使用說明',
  htmlLang: 'zh-Hant',
  font: '-apple-system,"PingFang TC","Noto Sans TC","Helvetica Neue","Inter",system-ui,sans-serif',
  intro: {
    kicker: 'NUV · 使用說明',
    headline: 'PPM 要帶的、拍攝現場要用的，都在同一個案子裡。',
    paragraphs: [
      'NUV 裝的是製作公司帶去 PPM（前製會議）跟客戶對齊的東西——調性、參考節奏、分鏡、參考資料、演員、服裝、美術與場景——也裝著拍攝當天全組要用的：工作人員名單、製作時程、每個拍攝日的通告單與 Rundown。',
      '章節列在視窗左側，封面會把它們排成目錄。點章節開始編輯，點任何文字就能直接改，改過的都會留著。封面與目錄只列有內容的章，空的章節不會出現在客戶面前。',
    ],
  },
  storyboard: {
    kicker: '01 · 分鏡 STORYBOARD',
    headline: '編號自己會排好。',
    paragraphs: [
      '一張卡片就是一顆 cut：畫面、畫面描述、**藍色**的旁白（VO）與**綠色**的疊印字卡（SUPER）。抓住卡片上的 ⠿ 拖曳換位置，後面的編號全部跟著重算——不用再手動改號。收起來的隱藏 cut 只留一條細線，不佔編號。',
      '一鏡到底的連續鏡要綁在一起：選好幾顆，按「＋ 連續鏡」。它們共用一個號碼（03-1、03-2），排在同一行，拖任何一顆整組一起走。一份 PPM 要做好幾支片？按「＋ 一路」開新的一路，每路各自從 CUT 01 起跳。',
    ],
  },
  sketch: {
    kicker: '02 · 塗鴉 SKETCH',
    headline: '直接在分鏡格裡畫。',
    paragraphs: [
      '還沒有分鏡師？在 cut 上打開塗鴉，用滑鼠、觸控板或 Apple Pencil 畫。景畫在「場景」層，人畫在「人物」層：複製一顆 cut 之後，只要重畫人物就好。上面還能再加最多四層自訂圖層。',
      '把勘景照墊在底下沿著描——不會畫畫也能把透視與構圖抓對；墊底照片不會出現在完成的分鏡圖裡。按「完成」，畫好的內容就變成這顆 cut 的分鏡圖；之後點縮圖回來，每一筆都還能改。',
    ],
  },
  ipad: {
    kicker: '03 · iPad',
    headline: '同一個案子，用手指操作。',
    paragraphs: [
      '在 iPad 上，NUV 用手指與 Apple Pencil 操作：Pencil 負責畫，手指不會誤畫，其他的交給下面這幾個手勢。',
    ],
  },
  schedule: {
    kicker: '04 · 製作時程 SCHEDULE',
    headline: '從整個製作期，排到拍攝現場的每一分鐘。',
    paragraphs: [
      '製作時程是一張甘特圖：拖動條子改日期、拉兩端改長短，每種工作選一個顏色。下面是每個拍攝日的通告單——集合時間、預計收工、有通告的人員與各組集合時間、車輛與注意事項——以及當天的 Rundown。',
      'Rundown 是一串有時長的時段，環環相扣：改了集合時間或任何一段的長度，後面全部自動順延。在分鏡頁把 cut 指派到時段，到了現場一看 Rundown，就知道這個時段要拍哪幾顆。',
    ],
  },
  references: {
    kicker: '05 · 參考資料 REFERENCES',
    headline: '參考影片，綁在它代表的那幾顆 cut 上。',
    paragraphs: [
      '把本機影片丟進參考區塊，它就直接在頁面裡播放。裁出真正要看的那幾秒，簡報與匯出的簡報檔都只播這一段。',
      '按「對照 cut」標出這支參考對應哪幾顆分鏡，客戶就能同時看到想法與它要落在哪個畫面——開會時不會再有人問「這支參考是給哪一顆的？」。',
    ],
  },
  present: {
    kicker: '06 · 簡報 PRESENT',
    headline: '目錄、章節標題、內容。',
    paragraphs: [
      '按「▶ 預覽」，整個案子就照客戶看到的順序全螢幕播放：LOGO、附目錄的封面，然後每一章先一張章節標題，再接它的內容頁。參考影片會自己播。',
      '用方向鍵、空白鍵或點一下換頁，按 Esc 離開。在「章節」裡取消勾選這次不給這位客戶看的章——案子會記住，匯出也照同一個選擇。',
    ],
  },
  save: {
    kicker: '07 · 存檔與匯出 SAVE & EXPORT',
    headline: '一個案子一個資料夾，到哪裡都是同一套版面。',
    paragraphs: [
      '存好的案子是一個資料夾：一個 project.json，加上放影片的 assets 資料夾。每次修改後 NUV 會馬上自動存檔，頂欄會告訴你存好了沒。不用帳號、不上雲端：檔案就在你的硬碟上，要傳給同事時打包成一個 .nuv 檔就好。',
      'PDF、可編輯的 PPTX 與預覽都是由同一批頁面做出來的，你在螢幕上排練的，就是客戶收到的。要列印或寄信用 PDF；代理商要改字時給 PPTX。',
    ],
  },
  closing: '前製從容，拍攝順利。— NUV',
  mock: {
    projectName: '晨跑篇 30 秒',
    client: '客戶：北岸咖啡',
    buttons: { preview: '▶ 預覽', export: '匯出…', save: '儲存專案' },
    chapters: [
      { cap: 'AGENDA', sub: '目錄' },
      { cap: 'TONE & MANNER', sub: '調性' },
      { cap: 'REFERENCE RHYTHM', sub: '參考節奏' },
      { cap: 'STORYBOARD', sub: '分鏡' },
      { cap: 'REFERENCES', sub: '參考資料' },
      { cap: 'ACTOR', sub: '演員' },
      { cap: 'WARDROBE', sub: '服裝' },
      { cap: 'LOCATION', sub: '場景' },
      { cap: 'SCHEDULE', sub: '製作時程' },
    ],
    agenda: '目錄',
    cutLabel: (label) => `CUT ${label}`,
    cuts: [
      { desc: '清晨，空蕩的街道，鐵門還沒拉開。', sup: '北岸咖啡' },
      { desc: '她坐在門口台階上綁鞋帶。', vo: '每一天，都從某個地方開始。' },
      { desc: '跟拍：她跑過咖啡店的櫥窗。', vo: '我們的，從這裡開始。' },
      { desc: '同一鏡：店員隔著玻璃向她揮手。', sup: '每天早上 6 點開門' },
    ],
    continuous: '連續鏡',
    renumberNote: '把 CUT 02 拖到連續鏡後面，編號自動變成 01、02-1、02-2、03。',
    layers: { scene: '場景', figure: '人物', underlay: '墊底照片（不會輸出）' },
    sketchTools: ['鋼筆', '麥克筆', '鉛筆', '沾水筆', '橡皮擦', '選取'],
    gestures: [
      { gesture: '長按卡片', does: '進入多選；再點其他卡片，按「完成」結束。' },
      { gesture: '拖 ⠿ 把手', does: '調整分鏡卡、Rundown 列與通告大組的順序。' },
      { gesture: '雙指輕點', does: '塗鴉中復原。' },
      { gesture: '三指輕點', does: '塗鴉中重做。' },
      { gesture: 'Pencil 點縮圖', does: '直接打開這顆 cut 的塗鴉。' },
      { gesture: '復原／重做鈕', does: '在頂欄，塗鴉以外的操作都用它。' },
    ],
    gantt: { title: '製作時程', rows: ['腳本與分鏡', '選角', '勘景', 'PPM', '拍攝與後製'], weeks: ['W1', 'W2', 'W3', 'W4', 'W5', 'W6'] },
    rundown: {
      title: '拍攝日 1 · Rundown',
      call: '集合',
      rows: [
        { time: '06:30–07:00', type: '集合', what: '全組咖啡店集合' },
        { time: '07:00–08:30', type: '拍攝', what: '街景，第一道光', cuts: ['01', '02'] },
        { time: '08:30–09:00', type: '移動', what: '移到轉角' },
        { time: '09:00–10:30', type: '拍攝', what: '跟拍跑過櫥窗', cuts: ['03-1', '03-2'] },
        { time: '10:30–11:15', type: '用餐', what: '早餐' },
      ],
    },
    refVideo: { title: '參考：跟拍跑步', note: '本機影片，在頁面裡與簡報中播放。', trim: '裁切 0:04 – 0:11', standsFor: '對照 cut' },
    slides: { cover: '附目錄的封面', chapterTitle: '章節標題', content: '內容頁', back: '上一頁', next: '下一頁', exit: '離開' },
    folder: { name: '晨跑篇', project: 'project.json', assets: 'assets', note: '每次修改後 0.8 秒自動存檔。' },
    exports: [
      { name: 'PDF', note: '16:9 頁面，列印或寄送。' },
      { name: 'PPTX', note: '文字可改、圖可換。' },
      { name: '.nuv', note: '整個案子打包成一個檔。' },
    ],
  },
};

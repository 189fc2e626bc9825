import type { GuideContent } from './content';

export const en: GuideContent = {
  title: 'NUV — User Guide',
  htmlLang: 'en',
  font: '-apple-system,"Inter","Helvetica Neue",system-ui,sans-serif',
  intro: {
    kicker: 'NUV · User guide',
    headline: 'Everything for the PPM and the shoot, in one project.',
    paragraphs: [
      'NUV holds what a production brings to the pre-production meeting with the client — look and feel, rhythm, storyboard, references, talent, wardrobe, art and locations — and what the crew needs on the day: the contacts, the production schedule, call sheets and the running order of every shoot day.',
      'The chapters run down the left of the window; the cover lists them as the agenda. Click a chapter to work on it, click any text to edit it in place, and everything you change is kept. The cover and the agenda only show chapters that have something in them, so an empty chapter never reaches the client.',
    ],
  },
  storyboard: {
    kicker: '01 · Storyboard',
    headline: 'Shots number themselves.',
    paragraphs: [
      'Each card is one shot: a frame, a description, the voice-over line in **blue** and the super in **green**. Drag a card by its ⠿ handle and every number after it follows — you never renumber by hand. Hidden shots keep their place as a thin line but take no number.',
      'Shots that play as one continuous take belong together: select them and press “+ Link shots”. They share a number (03-1, 03-2), sit on one row and move as one group when you drag any of them. Several films in one PPM? “+ Version” starts a new film that numbers from 01 on its own.',
    ],
  },
  sketch: {
    kicker: '02 · Sketch',
    headline: 'Draw the frame right in the shot.',
    paragraphs: [
      'No storyboard artist yet? Open Sketch on a shot and draw with a mouse, a trackpad or Apple Pencil. Draw the set on the Scene layer (場景) and the people on the Figure layer (人物): when you duplicate a shot only the figures need redrawing. Up to four more layers sit above them.',
      'Put a scout photo underneath and trace over it — the perspective comes out right even if you cannot draw. The tracing photo never appears in the finished frame. Press 完成 (Done) and the drawing becomes the shot’s frame; open it again later and every stroke is still editable.',
    ],
  },
  ipad: {
    kicker: '03 · iPad',
    headline: 'The same project, by touch.',
    paragraphs: [
      'On the iPad NUV works with your fingers and Apple Pencil. The Pencil draws, fingers never leave marks, and the gestures below do the rest.',
    ],
  },
  schedule: {
    kicker: '04 · Schedule',
    headline: 'From the production chart to the minute on set.',
    paragraphs: [
      'The production schedule is a chart of milestones: drag a bar to move its dates, drag its ends to change its length, pick a colour for each kind of work. Below it every shoot day has a call sheet — call time, estimated wrap, who is on call and when each group arrives, vehicles and notes — and a rundown.',
      'The rundown is a chain of timed blocks. Change the call time or the length of one block and everything after it moves with it. Assign shots to a block from the storyboard, and on set the rundown shows exactly which frames each block is for.',
    ],
  },
  references: {
    kicker: '05 · References',
    headline: 'A reference clip, tied to the shots it stands for.',
    paragraphs: [
      'Drop a local video into a reference block and it plays right inside the page. Trim it to the seconds that matter; only that part plays in the presentation and goes into the deck.',
      'Press “Matched shots” to name the shots the reference is for, and the client sees the idea and the frame it belongs to side by side — no more “which shot was that clip for?” in the meeting.',
    ],
  },
  present: {
    kicker: '06 · Present',
    headline: 'Agenda, chapter title, content.',
    paragraphs: [
      'Press “▶ Preview” and the project plays full-window in the order the client will see it: the logo, the cover with its agenda, then each chapter with a title slide followed by its pages. Reference videos play by themselves.',
      'Use the arrow keys, Space or a click to move on and Esc to leave. Under “Chapters” you untick what this client should not see this time — the project remembers it, and the exports follow the same choice.',
    ],
  },
  save: {
    kicker: '07 · Save & export',
    headline: 'One folder per project. One layout everywhere.',
    paragraphs: [
      'A saved project is a folder with a single project.json and an assets folder for its videos. NUV saves a moment after every change and the top bar tells you when it is done. No account and no cloud: the files are yours, on your disk, and they travel as one .nuv package when you pack them.',
      'The PDF, the editable PPTX and the preview are built from the same pages, so what you rehearse on screen is what the client receives. Export the PDF for printing or mail, the PPTX when the agency wants to edit the words.',
    ],
  },
  closing: 'Prepare calmly, shoot well. — NUV',
  mock: {
    projectName: 'Morning Run — 30″',
    client: 'Client: North Coffee',
    buttons: { preview: '▶ Preview', export: 'Export…', save: 'Save Project' },
    chapters: [{ cap: 'AGENDA' }, { cap: 'LOOK & FEEL' }, { cap: 'RHYTHM REFERENCES' }, { cap: 'STORYBOARD' }, { cap: 'REFERENCES' }, { cap: 'TALENT' }, { cap: 'WARDROBE' }, { cap: 'LOCATIONS' }, { cap: 'SCHEDULE' }],
    agenda: 'Agenda',
    cutLabel: (label) => `SHOT ${label}`,
    cuts: [
      { desc: 'Dawn. Empty street, shutters still down.', sup: 'North Coffee' },
      { desc: 'She laces her shoes on the doorstep.', vo: 'Every day starts somewhere.' },
      { desc: 'Tracking: she runs past the café window.', vo: 'Ours starts here.' },
      { desc: 'Same take: the barista waves through the glass.', sup: 'Open from 6 am' },
    ],
    continuous: 'LINKED SHOTS',
    renumberNote: 'Drag SHOT 02 behind the group and the numbers follow: 01, 02-1, 02-2, 03.',
    layers: { scene: 'Scene 場景', figure: 'Figure 人物', underlay: 'Tracing photo (not exported)' },
    sketchTools: ['Pen', 'Marker', 'Pencil', 'Ink', 'Eraser', 'Select'],
    gestures: [
      { gesture: 'Long press a card', does: 'Starts selecting; tap more cards, then Done.' },
      { gesture: 'Drag by ⠿', does: 'Reorders cards, rundown rows and call groups.' },
      { gesture: 'Two-finger tap', does: 'Undo while sketching.' },
      { gesture: 'Three-finger tap', does: 'Redo while sketching.' },
      { gesture: 'Pencil on a frame', does: 'Opens Sketch on that shot straight away.' },
      { gesture: 'Undo / Redo buttons', does: 'Top bar, for everything outside the sketch.' },
    ],
    gantt: { title: 'Production schedule', rows: ['Script & boards', 'Casting', 'Location scout', 'PPM', 'Shoot & post'], weeks: ['W1', 'W2', 'W3', 'W4', 'W5', 'W6'] },
    rundown: {
      title: 'Shoot day 1 · Rundown',
      call: 'Call',
      rows: [
        { time: '06:30–07:00', type: 'Call', what: 'Crew call at the café' },
        { time: '07:00–08:30', type: 'Shoot', what: 'Street, first light', cuts: ['01', '02'] },
        { time: '08:30–09:00', type: 'Move', what: 'To the corner' },
        { time: '09:00–10:30', type: 'Shoot', what: 'Tracking past the window', cuts: ['03-1', '03-2'] },
        { time: '10:30–11:15', type: 'Meal', what: 'Breakfast' },
      ],
    },
    refVideo: { title: 'Reference — the tracking run', note: 'Local clip, plays in the page and in the presentation.', trim: 'Trimmed 0:04 – 0:11', standsFor: 'Stands for' },
    slides: { cover: 'Cover with agenda', chapterTitle: 'Chapter title', content: 'Its pages', back: 'back', next: 'next', exit: 'leave' },
    folder: { name: 'Morning Run', project: 'project.json', assets: 'assets', note: 'Saved 0.8 s after each change.' },
    exports: [
      { name: 'PDF', note: '16:9 pages, print or mail.' },
      { name: 'PPTX', note: 'Editable text, swappable images.' },
      { name: '.nuv', note: 'The whole project as one file.' },
    ],
  },
};

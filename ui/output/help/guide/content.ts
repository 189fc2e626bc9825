// What a user guide says, in one language. The layout and the mock-ups are
// shared (build.ts); each language fills in its own words.

export interface GuideSection {
  /** Small monospace capitals line above the heading. */
  kicker: string;
  headline: string;
  paragraphs: readonly string[];
}

export interface GuideContent {
  /** The document title. */
  title: string;
  /** `lang` attribute of the document. */
  htmlLang: string;
  font: string;
  intro: GuideSection;
  storyboard: GuideSection;
  sketch: GuideSection;
  ipad: GuideSection;
  schedule: GuideSection;
  references: GuideSection;
  present: GuideSection;
  save: GuideSection;
  closing: string;
  /** Words inside the mock-ups. */
  mock: {
    projectName: string;
    client: string;
    buttons: { preview: string; export: string; save: string };
    /** Chapter captions as the sidebar shows them: the large caption and, in Chinese and Japanese, a second line. */
    chapters: readonly { cap: string; sub?: string }[];
    agenda: string;
    cutLabel: (label: string) => string;
    cuts: readonly { desc: string; vo?: string; sup?: string }[];
    continuous: string;
    renumberNote: string;
    layers: { scene: string; figure: string; underlay: string };
    sketchTools: readonly string[];
    gestures: readonly { gesture: string; does: string }[];
    gantt: { title: string; rows: readonly string[]; weeks: readonly string[] };
    rundown: { title: string; call: string; rows: readonly { time: string; type: string; what: string; cuts?: readonly string[] }[] };
    refVideo: { title: string; note: string; trim: string; standsFor: string };
    slides: { cover: string; chapterTitle: string; content: string; back: string; next: string; exit: string };
    folder: { name: string; project: string; assets: string; note: string };
    exports: readonly { name: string; note: string }[];
  };
}

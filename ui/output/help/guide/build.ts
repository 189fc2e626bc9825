// Builds a user guide document: one centred column on cream, the application's
// palette, a monospace capitals line above each heading, and mock-ups drawn
// only with styled boxes. No script, no link, no picture.
import { html, type SafeHtml } from '../../../kit/html';
import type { GuideContent, GuideSection } from './content';

const ink = '#1f1e1d';
const vo = '#185fa5';
const sup = '#3b6d11';
const placeholder = '#e7e5dd';
const cream = '#f4f3ec';

function style(font: string): string {
  return `
*{box-sizing:border-box}
html{background:${cream}}
body{margin:0;color:${ink};font:15px/1.7 ${font};line-break:strict;-webkit-font-smoothing:antialiased}
main{max-width:980px;margin:0 auto;padding:48px 40px 64px}
section{padding:40px 0;border-top:1px solid rgba(0,0,0,.08)}
section:first-of-type{border-top:0;padding-top:8px}
.kicker{font:600 11px/1 ui-monospace,"SF Mono",Menlo,monospace;letter-spacing:.14em;text-transform:uppercase;color:#8f8d87;margin:0 0 10px}
h1{font-size:34px;line-height:1.25;margin:0 0 16px;letter-spacing:-.01em}
h2{font-size:24px;line-height:1.3;margin:0 0 14px}
p{margin:0 0 12px;color:#3d3c39;max-width:760px}
b{color:${ink}}
.mock{margin-top:22px;background:#fff;border:1px solid rgba(0,0,0,.1);border-radius:12px;box-shadow:0 1px 2px rgba(0,0,0,.05),0 6px 22px rgba(0,0,0,.06);padding:16px;overflow:hidden}
.mono{font-family:ui-monospace,"SF Mono",Menlo,monospace}
.cap{font:600 10px/1.2 ui-monospace,"SF Mono",Menlo,monospace;letter-spacing:.1em;text-transform:uppercase;color:#8f8d87}
.row{display:flex;gap:12px;align-items:stretch}
.win{padding:0}
.win-bar{display:flex;align-items:center;gap:8px;padding:9px 14px;border-bottom:1px solid rgba(0,0,0,.08)}
.dot{width:10px;height:10px;border-radius:50%;background:${placeholder}}
.win-title{font-weight:650;font-size:14px;margin-left:8px}
.tag{font:600 10px ui-monospace,Menlo,monospace;border:1px solid rgba(0,0,0,.15);border-radius:5px;padding:1px 6px;color:#5f5e5a}
.spacer{flex:1}
.btn{font-size:11px;border:1px solid rgba(0,0,0,.13);border-radius:7px;padding:3px 9px;color:#5f5e5a;background:#fff;white-space:nowrap}
.btn.dark{background:${ink};color:#fff;border-color:${ink}}
.win-body{display:flex;min-height:280px;background:#efeee8}
.side{width:190px;padding:12px 10px;border-right:1px solid rgba(0,0,0,.07);background:#fff}
.chap{font:600 10.5px/1.2 ui-monospace,Menlo,monospace;letter-spacing:.06em;padding:7px 9px;border-radius:7px;color:#5f5e5a}
.chap.on{background:${ink};color:#fff}
.chap-sub{display:block;font:400 11px/1.3 ${font};letter-spacing:0;color:#8f8d87;margin-top:2px}
.chap.on .chap-sub{color:#cfcdc7}
.page{flex:1;margin:18px;background:#fff;border-radius:10px;padding:22px 26px;box-shadow:0 1px 2px rgba(0,0,0,.05)}
.logo{width:84px;height:40px;border:2px dashed #b9b4a6;border-radius:8px;margin-bottom:14px}
.cover-title{font-size:22px;font-weight:700;margin-bottom:2px}
.cover-client{color:#8f8d87;font-size:13px;margin-bottom:14px}
.agenda{display:grid;grid-template-columns:1fr 1fr;gap:6px 22px}
.agenda div{display:flex;gap:10px;font-size:12.5px;border-bottom:1px solid rgba(0,0,0,.06);padding:3px 0}
.agenda span:first-child{font-family:ui-monospace,Menlo,monospace;color:#8f8d87;font-size:11px;width:20px}
.cards{display:grid;grid-template-columns:repeat(4,1fr);gap:12px}
.card{background:#fff;border:1px solid rgba(0,0,0,.1);border-radius:10px;padding:8px;font-size:11.5px;line-height:1.45}
.card .no{font:700 11px ui-monospace,Menlo,monospace;margin-bottom:6px;display:flex;justify-content:space-between}
.frame{aspect-ratio:16/9;background:${placeholder};border-radius:6px;margin-bottom:7px;position:relative}
.frame i{position:absolute;left:50%;top:50%;width:34%;height:46%;transform:translate(-50%,-50%);border:2px solid #cfcbbd;border-radius:4px}
.vo{color:${vo};margin-top:4px}
.sup{color:${sup};margin-top:2px}
.vo b,.sup b{font:700 9.5px ui-monospace,Menlo,monospace;color:inherit;margin-right:5px}
.group{grid-column:span 2;border:2px solid ${vo};border-radius:13px;padding:6px;display:grid;grid-template-columns:1fr 1fr;gap:8px;position:relative}
.group-label{position:absolute;top:-9px;left:12px;background:#fff;padding:0 6px;font:600 10px ui-monospace,Menlo,monospace;color:${vo}}
.note{font-size:12px;color:#8f8d87;margin-top:10px}
.canvas{flex:1.4;aspect-ratio:16/9;background:#fff;border:1px solid rgba(0,0,0,.12);border-radius:8px;position:relative;overflow:hidden}
.photo{position:absolute;inset:0;background:linear-gradient(160deg,#cfd8c9 0,#e3ddcf 55%,#c9c2b0 100%);opacity:.45}
.horizon{position:absolute;left:0;right:0;top:58%;border-top:2px solid ${ink};opacity:.55}
.door{position:absolute;left:12%;top:22%;width:16%;height:36%;border:2px solid ${ink};opacity:.55}
.figure{position:absolute;left:55%;top:30%;width:10%;height:44%;border:3px solid ${vo};border-radius:40px 40px 8px 8px}
.figure-head{position:absolute;left:57.2%;top:18%;width:5.6%;aspect-ratio:1;border:3px solid ${vo};border-radius:50%}
.layers{flex:1;display:flex;flex-direction:column;gap:8px}
.layer{display:flex;align-items:center;gap:10px;border:1px solid rgba(0,0,0,.1);border-radius:8px;padding:8px 10px;font-size:12.5px;background:#fff}
.layer.on{border-color:${ink};box-shadow:inset 3px 0 0 ${ink}}
.swatch{width:22px;height:14px;border-radius:3px}
.tools{display:flex;flex-wrap:wrap;gap:6px;margin-bottom:10px}
.list{display:flex;flex-direction:column;gap:0;border:1px solid rgba(0,0,0,.08);border-radius:10px;overflow:hidden}
.li{display:flex;gap:16px;align-items:center;padding:10px 14px;border-top:1px solid rgba(0,0,0,.06);font-size:13.5px}
.li:first-child{border-top:0}
.gesture{flex:none;width:190px;font-weight:650}
.hand{display:inline-block;width:14px;height:14px;border-radius:50%;border:2px solid ${vo};margin-right:8px;vertical-align:-2px}
.gantt{display:grid;grid-template-columns:150px repeat(6,1fr);font-size:11.5px;border:1px solid rgba(0,0,0,.08);border-radius:8px;overflow:hidden;margin-bottom:16px}
.gantt>div{padding:6px 8px;border-top:1px solid rgba(0,0,0,.06);border-left:1px solid rgba(0,0,0,.05);min-height:30px;position:relative}
.gantt .head{background:#f6f5f1;font:600 10px ui-monospace,Menlo,monospace;color:#8f8d87;border-top:0}
.bar{position:absolute;top:7px;bottom:7px;border-radius:5px}
.rundown{border:1px solid rgba(0,0,0,.08);border-radius:8px;overflow:hidden;font-size:12px}
.rd{display:grid;grid-template-columns:118px 76px 1fr 150px;align-items:center;border-top:1px solid rgba(0,0,0,.06)}
.rd>div{padding:7px 10px}
.rd:first-child{border-top:0}
.rd .time{font-family:ui-monospace,Menlo,monospace;font-weight:600;white-space:nowrap;font-size:11.5px}
.pill{font-size:10.5px;border-radius:20px;padding:2px 8px;color:#fff;display:inline-block}
.thumbs{display:flex;gap:5px}
.thumb{width:40px;aspect-ratio:16/9;background:${placeholder};border-radius:3px;font:600 8.5px ui-monospace,Menlo,monospace;color:#5f5e5a;display:flex;align-items:flex-end;padding:1px 3px}
.video{flex:1.3;aspect-ratio:16/9;background:#1a1a1c;border-radius:10px;position:relative;overflow:hidden}
.play{position:absolute;left:50%;top:44%;width:0;height:0;border-left:22px solid rgba(255,255,255,.85);border-top:14px solid transparent;border-bottom:14px solid transparent;transform:translate(-40%,-50%)}
.track{position:absolute;left:14px;right:14px;bottom:16px;height:6px;background:rgba(255,255,255,.18);border-radius:3px}
.trim{position:absolute;left:22%;right:38%;top:-3px;bottom:-3px;border:2px solid #ffb648;border-radius:4px;background:rgba(255,182,72,.25)}
.ref-side{flex:1;display:flex;flex-direction:column;gap:8px;justify-content:center}
.chip{display:inline-flex;align-items:center;gap:8px;border:1px solid rgba(0,0,0,.12);border-radius:8px;padding:5px 8px;font:600 11px ui-monospace,Menlo,monospace;background:#fff}
.chip .thumb{width:46px}
.slides{display:grid;grid-template-columns:repeat(3,1fr);gap:14px}
.slide{aspect-ratio:16/9;border-radius:8px;background:#141416;color:#f4f3f1;padding:12px;display:flex;flex-direction:column;justify-content:center;font-size:11px;position:relative}
.slide .big{font-size:16px;font-weight:700;letter-spacing:.02em}
.slide .rule{height:2px;width:38px;background:#5cabff;margin:8px 0}
.slide .mini{display:grid;grid-template-columns:repeat(3,1fr);gap:5px;margin-top:6px}
.slide .mini i{aspect-ratio:16/9;background:#2a2a2e;border-radius:3px}
.slide-cap{font-size:11.5px;color:#8f8d87;margin-top:6px;text-align:center}
.keys{display:flex;justify-content:center;gap:7px;margin-top:14px;align-items:center;font-size:12px;color:#5f5e5a}
.key{font:600 12px ui-monospace,Menlo,monospace;border:1px solid rgba(0,0,0,.2);border-bottom-width:3px;border-radius:6px;padding:2px 9px;background:#fff;color:${ink}}
.tree{flex:1;font:12.5px/1.9 ui-monospace,Menlo,monospace;background:#f6f5f1;border-radius:8px;padding:12px 16px}
.tree .in{padding-left:20px;color:#5f5e5a}
.folder{display:inline-block;width:16px;height:11px;background:#d8c48f;border-radius:2px 2px 3px 3px;margin-right:8px;vertical-align:-1px;box-shadow:inset 0 2px 0 #e6d6a8}
.outs{flex:1.3;display:grid;grid-template-columns:1fr 1fr 1fr;gap:10px}
.out{border:1px solid rgba(0,0,0,.1);border-radius:8px;padding:10px;font-size:11.5px;line-height:1.45}
.out .sheet{aspect-ratio:16/9;background:${cream};border:1px solid rgba(0,0,0,.1);border-radius:4px;margin-bottom:8px;padding:5px;display:grid;grid-template-columns:repeat(4,1fr);gap:3px;align-content:start}
.out .sheet i{aspect-ratio:16/9;background:${placeholder};border-radius:2px}
.out b{display:block;font-size:12.5px;margin-bottom:2px}
.closing{max-width:none;margin:8px 0 0;border-top:1px solid rgba(0,0,0,.08);padding-top:28px;text-align:center;font-size:15px;color:#5f5e5a}
.closing b{font-family:ui-monospace,Menlo,monospace;letter-spacing:.12em}
`;
}

/** Paragraph text with **bold** runs. */
function rich(text: string): SafeHtml[] {
  return text.split('**').map((run, i) => (i % 2 === 1 ? html`<b>${run}</b>` : html`${run}`));
}

function sectionHead(section: GuideSection, level: 'h1' | 'h2'): SafeHtml {
  const heading = level === 'h1' ? html`<h1>${section.headline}</h1>` : html`<h2>${section.headline}</h2>`;
  return html`<p class="kicker">${section.kicker}</p>${heading}${section.paragraphs.map((text) => html`<p>${rich(text)}</p>`)}`;
}

const caption = (row: { cap: string; sub?: string }) => (row.sub ? `${row.cap} ${row.sub}` : row.cap);

function introMock(c: GuideContent): SafeHtml {
  const m = c.mock;
  return html`<div class="mock win">
    <div class="win-bar">
      <span class="dot"></span><span class="dot"></span><span class="dot"></span>
      <span class="win-title">${m.projectName}</span><span class="tag">PPM</span><span class="spacer"></span>
      <span class="btn">${m.buttons.preview}</span><span class="btn">${m.buttons.export}</span><span class="btn dark">${m.buttons.save}</span>
    </div>
    <div class="win-body">
      <div class="side">${m.chapters.map((row, i) => html`<div class="chap${i === 0 ? ' on' : ''}">${row.cap}${row.sub ? html`<span class="chap-sub">${row.sub}</span>` : ''}</div>`)}</div>
      <div class="page">
        <div class="logo"></div>
        <div class="cover-title">${m.projectName}</div>
        <div class="cover-client">${m.client}</div>
        <div class="cap" style="margin-bottom:8px">${m.agenda}</div>
        <div class="agenda">${m.chapters.slice(1).map((row, i) => html`<div><span>${String(i + 1).padStart(2, '0')}</span><span>${caption(row)}</span></div>`)}</div>
      </div>
    </div>
  </div>`;
}

function card(c: GuideContent, label: string, index: number): SafeHtml {
  const cut = c.mock.cuts[index];
  return html`<div class="card">
    <div class="no"><span>${c.mock.cutLabel(label)}</span><span style="color:#b4b2aa">⠿</span></div>
    <div class="frame"><i></i></div>
    <div>${cut.desc}</div>
    ${cut.vo ? html`<div class="vo"><b>VO</b>${cut.vo}</div>` : ''}
    ${cut.sup ? html`<div class="sup"><b>SUPER</b>${cut.sup}</div>` : ''}
  </div>`;
}

function storyboardMock(c: GuideContent): SafeHtml {
  return html`<div class="mock">
    <div class="cards">
      ${card(c, '01', 0)}${card(c, '02', 1)}
      <div class="group"><span class="group-label">${c.mock.continuous}</span>${card(c, '03-1', 2)}${card(c, '03-2', 3)}</div>
    </div>
    <div class="note">${c.mock.renumberNote}</div>
  </div>`;
}

function sketchMock(c: GuideContent): SafeHtml {
  const l = c.mock.layers;
  return html`<div class="mock">
    <div class="tools">${c.mock.sketchTools.map((tool, i) => html`<span class="btn${i === 0 ? ' dark' : ''}">${tool}</span>`)}</div>
    <div class="row">
      <div class="canvas"><div class="photo"></div><div class="horizon"></div><div class="door"></div><div class="figure-head"></div><div class="figure"></div></div>
      <div class="layers">
        <div class="layer on"><span class="swatch" style="background:${vo}"></span>${l.figure}</div>
        <div class="layer"><span class="swatch" style="background:${ink}"></span>${l.scene}</div>
        <div class="layer" style="opacity:.75"><span class="swatch" style="background:linear-gradient(160deg,#cfd8c9,#c9c2b0)"></span>${l.underlay}</div>
      </div>
    </div>
  </div>`;
}

function ipadMock(c: GuideContent): SafeHtml {
  return html`<div class="mock list">${c.mock.gestures.map(
    (row) => html`<div class="li"><span class="gesture"><span class="hand"></span>${row.gesture}</span><span>${row.does}</span></div>`,
  )}</div>`;
}

const ganttBars: readonly { from: number; span: number; color: string }[] = [
  { from: 0, span: 2, color: '#185fa5' },
  { from: 1, span: 2, color: '#b07d2b' },
  { from: 2, span: 1, color: '#3b6d11' },
  { from: 3, span: 1, color: '#a33a2f' },
  { from: 4, span: 2, color: '#6a4b8a' },
];

const typeColors = ['#8f8d87', '#185fa5', '#b07d2b', '#185fa5', '#3b6d11'];

function scheduleMock(c: GuideContent): SafeHtml {
  const g = c.mock.gantt;
  const r = c.mock.rundown;
  return html`<div class="mock">
    <div class="cap" style="margin-bottom:8px">${g.title}</div>
    <div class="gantt">
      <div class="head"></div>${g.weeks.map((week) => html`<div class="head">${week}</div>`)}
      ${g.rows.map((name, row) => {
        const bar = ganttBars[row % ganttBars.length];
        return html`<div>${name}</div>${g.weeks.map((_, col) =>
          col === bar.from
            ? html`<div><span class="bar" style="left:6px;width:calc(${bar.span * 100}% - 12px + ${(bar.span - 1) * 1}px);background:${bar.color}"></span></div>`
            : html`<div></div>`,
        )}`;
      })}
    </div>
    <div class="cap" style="margin-bottom:8px">${r.title}</div>
    <div class="rundown">${r.rows.map(
      (row, i) => html`<div class="rd">
        <div class="time">${row.time}</div>
        <div><span class="pill" style="background:${typeColors[i % typeColors.length]}">${row.type}</span></div>
        <div>${row.what}</div>
        <div class="thumbs">${(row.cuts ?? []).map((label) => html`<span class="thumb">${label}</span>`)}</div>
      </div>`,
    )}</div>
  </div>`;
}

function referencesMock(c: GuideContent): SafeHtml {
  const v = c.mock.refVideo;
  return html`<div class="mock">
    <div class="row">
      <div class="video"><div class="play"></div><div class="track"><div class="trim"></div></div></div>
      <div class="ref-side">
        <div style="font-weight:650">${v.title}</div>
        <div style="font-size:12.5px;color:#5f5e5a">${v.note}</div>
        <div class="cap">${v.trim}</div>
        <div class="cap" style="margin-top:4px">${v.standsFor}</div>
        <div style="display:flex;gap:8px;flex-wrap:wrap">
          ${['02', '05'].map((label) => html`<span class="chip"><span class="thumb"></span>${c.mock.cutLabel(label)}</span>`)}
        </div>
      </div>
    </div>
  </div>`;
}

function presentMock(c: GuideContent): SafeHtml {
  const s = c.mock.slides;
  return html`<div class="mock">
    <div class="slides">
      <div><div class="slide"><div class="cap" style="color:#928f8a">${c.mock.agenda}</div><div class="big">${c.mock.projectName}</div><div class="rule"></div>${c.mock.chapters.slice(1, 5).map((row, i) => html`<div class="mono" style="font-size:9.5px;opacity:.8">${String(i + 1).padStart(2, '0')}  ${caption(row)}</div>`)}</div><div class="slide-cap">${s.cover}</div></div>
      <div><div class="slide"><div class="mono" style="font-size:10px;opacity:.6">03</div><div class="big">${c.mock.chapters[3].cap}</div>${c.mock.chapters[3].sub ? html`<div style="opacity:.7;margin-top:2px">${c.mock.chapters[3].sub}</div>` : ''}<div class="rule"></div></div><div class="slide-cap">${s.chapterTitle}</div></div>
      <div><div class="slide"><div class="mini"><i></i><i></i><i></i><i></i><i></i><i></i></div></div><div class="slide-cap">${s.content}</div></div>
    </div>
    <div class="keys"><span class="key">←</span><span>${s.back}</span><span class="key">→</span><span>${s.next}</span><span class="key">Esc</span><span>${s.exit}</span></div>
  </div>`;
}

function saveMock(c: GuideContent): SafeHtml {
  const f = c.mock.folder;
  return html`<div class="mock">
    <div class="row">
      <div class="tree">
        <div><span class="folder"></span>${f.name}</div>
        <div class="in">${f.project}</div>
        <div class="in"><span class="folder"></span>${f.assets}</div>
        <div style="font-family:inherit;font-size:11.5px;color:#8f8d87;margin-top:6px;line-height:1.5">${f.note}</div>
      </div>
      <div class="outs">${c.mock.exports.map(
        (out) => html`<div class="out"><div class="sheet"><i></i><i></i><i></i><i></i><i></i><i></i><i></i><i></i></div><b>${out.name}</b>${out.note}</div>`,
      )}</div>
    </div>
  </div>`;
}

export function buildGuide(c: GuideContent): string {
  const body = html`<main>
    <section>${sectionHead(c.intro, 'h1')}${introMock(c)}</section>
    <section>${sectionHead(c.storyboard, 'h2')}${storyboardMock(c)}</section>
    <section>${sectionHead(c.sketch, 'h2')}${sketchMock(c)}</section>
    <section>${sectionHead(c.ipad, 'h2')}${ipadMock(c)}</section>
    <section>${sectionHead(c.schedule, 'h2')}${scheduleMock(c)}</section>
    <section>${sectionHead(c.references, 'h2')}${referencesMock(c)}</section>
    <section>${sectionHead(c.present, 'h2')}${presentMock(c)}</section>
    <section>${sectionHead(c.save, 'h2')}${saveMock(c)}</section>
    <p class="closing">${c.closing}</p>
  </main>`;
  return `<!doctype html><html lang="${c.htmlLang}"><head><meta charset="utf-8"><title>${html`${c.title}`.markup}</title><style>${style(c.font)}</style></head><body>${body.markup}</body></html>`;
}

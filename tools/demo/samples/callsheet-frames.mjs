// Frames of the tea commercial: a cyclist, a tea farmer and a cold-brew
// bottle on a misty tea hill at dawn, then the packshot in the studio.

const CYCLIST = { kind: 'man', look: { hat: 'helmet', helmetAccent: 'green', top: 0.1, accent: 'green', accentOn: 'top', bottom: 0.65, shortSleeve: true, shorts: true } };
const CYCLIST_BARE = { kind: 'man', look: { top: 0.1, accent: 'green', accentOn: 'top', bottom: 0.65, shortSleeve: true, shorts: true } };
const FARMER = { kind: 'oldman', look: { hat: 'sunhat', top: 0.2, bottom: 0.45, apron: true } };

const dawnSky = (sunX = 140) => ['sky', { horizon: 58, tone: 0.07, sun: [sunX, 26, 4.5], birds: [[40, 18, 1.6], [47, 22, 1.2]] }];
const misty = (y = 50) => [
  'mountains',
  { y, bottom: 80, layers: [{ y: y - 12, amp: 14, tone: 0.09, bumps: 5 }, { y: y - 2, amp: 12, tone: 0.15, bumps: 6 }, { y: y + 8, amp: 9, tone: 0.22, bumps: 7 }] },
];

export const callsheetFrames = {
  c1: {
    scene: [
      dawnSky(),
      misty(48),
      ['mist', { y0: 48, y1: 68, alpha: 0.9 }],
      ['teaRows', { y0: 60, rows: 9, bend: 4, near: 6 }],
      ['road', { pts: [[160, 57], [128, 63], [92, 70], [52, 82], [18, 104]], w0: 2.5, w1: 26 }],
      ['cyclist', { x: 96, y: 73, h: 16, facing: 'l', accent: 'green', rider: CYCLIST }],
      ['light', { x: 140, y: 26, angle: 150, n: 6, spread: 7, len: 170, w: 5, alpha: 0.18 }],
      ['arrow', { pts: [[128, 84], [110, 90], [88, 92]], w: 3.2 }],
    ],
  },
  c2: {
    scene: [
      ['sky', { horizon: 60, tone: 0.06 }],
      misty(44),
      ['mist', { y0: 40, y1: 64 }],
      ['teaRows', { y0: 56, rows: 7, bend: 3, near: 8 }],
      ['cyclist', { x: 150, y: 120, h: 60, facing: 'l', accent: 'green', rider: false }],
      ['figure', Object.assign({ headAt: [78, 30, 10.5], bust: true, facing: 'f', head: 'r', expr: 'open', reach: { n: [112, 98] }, hold: { n: { type: 'helmet' } } }, CYCLIST_BARE)],
      ['motion', { x: 100, y: 22, angle: -20, n: 3, len: 4, gap: 2 }],
    ],
  },
  c3: {
    scene: [
      ['sky', { horizon: 50, tone: 0.06, sun: [30, 18, 4] }],
      misty(40),
      ['teaRows', { y0: 48, rows: 6, bend: 2, near: 6 }],
      ['figure', Object.assign({ x: 95, y: 150, h: 135, facing: 'f', head: 'l', pose: 'wave', expr: 'smile' }, FARMER)],
      ['teaRows', { y0: 82, rows: 3, bend: 3, near: 12, phase: 0.4 }],
      ['figure', Object.assign({ headAt: [24, 40, 13], facing: 'b', bust: true }, CYCLIST)],
    ],
  },
  c4: {
    scene: [
      ['sky', { horizon: 100, tone: 0.05 }],
      ['mountains', { y: 70, bottom: 100, mist: true, layers: [{ y: 62, amp: 10, tone: 0.07 }, { y: 80, amp: 8, tone: 0.12 }] }],
      ['teaRows', { y0: 86, rows: 3, bend: 2, near: 10 }],
      ['light', { x: 150, y: 5, angle: 140, n: 4, spread: 6, len: 160, w: 7, alpha: 0.25 }],
      ['bottle', { x: 92, y: 96, h: 88, drops: 22, glow: true }],
      ['gripHand', { x: 92, y: 74, w: 26, axis: 90, side: -1, armAngle: 30, sleeve: 0.3, old: true }],
      ['sparkle', { at: [[80, 30, 3], [104, 52, 2.2], [110, 66, 1.8]] }],
    ],
  },
  c5: {
    scene: [
      ['sky', { horizon: 100, tone: 0.05 }],
      ['mountains', { y: 64, bottom: 100, layers: [{ y: 58, amp: 10, tone: 0.08 }, { y: 74, amp: 8, tone: 0.13 }] }],
      ['teaRows', { y0: 80, rows: 3, bend: 2, near: 10 }],
      ['bottleAt', { tip: [88, 8], angle: 90, h: 92, drops: 20, grip: { at: 0.62, side: -1, arm: 150, tone: 0.03, sleeve: 0.03 } }],
      ['gripHand', { x: 88, y: 14, w: 12, axis: 90, side: 1, arm: 40, tone: 0.03, sleeve: 0.03 }],
      ['arrow', { pts: [[108, 22], [112, 14], [108, 6]], w: 2.4 }],
    ],
  },
  c6: {
    scene: [
      ['sky', { horizon: 100, tone: 0.05, sun: [148, 18, 6] }],
      ['light', { x: 148, y: 18, angle: 170, n: 5, spread: 9, len: 150, w: 5, alpha: 0.22 }],
      ['figure', Object.assign({ headAt: [78, 46, 20], bust: true, facing: 'f', head: 'r', headTilt: -24, expr: 'closed' }, CYCLIST_BARE)],
      ['bottleAt', { tip: [93, 53], angle: -32, h: 50, drops: 8, grip: { at: 0.6, side: -1, arm: 80, tone: 0.03, sleeve: 0.03 } }],
      ['sparkle', { at: [[150, 28, 3]] }],
    ],
  },
  c7: {
    scene: [
      ['sky', { horizon: 60, tone: 0.05, sun: [120, 20, 5] }],
      ['light', { x: 120, y: 20, angle: 100, n: 7, spread: 8, len: 120, w: 5, alpha: 0.16 }],
      misty(56),
      ['mist', { y0: 50, y1: 78 }],
      ['teaRows', { y0: 72, rows: 5, bend: 3, near: 7 }],
      ['rock', { x: 88, y: 104, w: 120, h: 22, tone: 0.2 }],
      ['figure', Object.assign({ x: 70, y: 88, h: 44, facing: 'b', pose: 'sitGround' }, CYCLIST_BARE)],
      ['figure', Object.assign({ x: 104, y: 88, h: 42, facing: 'b', pose: 'sitGround' }, FARMER)],
    ],
  },
  c8: {
    scene: [
      ['sky', { horizon: 60, tone: 0.06, accent: 'green', accentStrength: 0.12 }],
      misty(52),
      ['mist', { y0: 46, y1: 70 }],
      ['teaRows', { y0: 66, rows: 5, bend: 2, near: 6 }],
      ['rock', { x: 62, y: 104, w: 62, h: 20, tone: 0.25 }],
      ['bottle', { x: 62, y: 88, h: 62, drops: 18 }],
      ['shadow', { x: 62, y: 88, rx: 12, ry: 2 }],
      ['logoBlock', { x: 130, y: 40, w: 56 }],
    ],
  },
  parking: {
    scene: [
      [
        'map',
        {
          streets: [
            { pts: [[-5, 30], [60, 34], [120, 28], [185, 36]], w: 9, main: true },
            { pts: [[70, 34], [76, 70], [80, 105]], w: 6 },
            { pts: [[120, 28], [128, 60], [150, 105]], w: 5 },
          ],
          blocks: [[8, 42, 52, 22], [88, 44, 26, 40], [138, 46, 34, 18], [14, 74, 48, 22]],
          lots: [[88, 4, 36, 18]],
          route: [[10, 30], [60, 33], [80, 31], [98, 24]],
          pin: [140, 48],
          north: [170, 14],
        },
      ],
      ['river', { pts: [[-5, 4], [40, 10], [80, -2]], w0: 6, w1: 6, ripples: 6 }],
    ],
  },
  toneMist: {
    scene: [
      ['sky', { horizon: 60, tone: 0.06, sun: [60, 30, 5] }],
      ['light', { x: 60, y: 30, angle: 30, n: 6, spread: 9, len: 160, w: 5, alpha: 0.18 }],
      ['mountains', { y: 46, bottom: 90, layers: [{ y: 36, amp: 16, tone: 0.07 }, { y: 46, amp: 13, tone: 0.12 }, { y: 56, amp: 10, tone: 0.18 }, { y: 68, amp: 8, tone: 0.25 }] }],
      ['mist', { y0: 52, y1: 84 }],
      ['teaRows', { y0: 80, rows: 4, bend: 2, near: 6 }],
    ],
  },
  toneAmber: {
    scene: [
      ['sky', { horizon: 100, tone: 0.03, accent: 'amber', accentStrength: 0.2 }],
      ['light', { x: 30, y: 0, angle: 40, n: 6, spread: 6, len: 200, w: 6, alpha: 0.25 }],
      ['bottle', { x: 60, y: 96, h: 84, drops: 26 }],
      ['bottle', { x: 118, y: 96, h: 84, drops: 20, noCap: true, open: true }],
      ['sparkle', { at: [[48, 40, 3], [130, 26, 2.5]] }],
    ],
  },
  toneSmile: {
    scene: [
      ['sky', { horizon: 100, tone: 0.05 }],
      misty(70),
      ['figure', Object.assign({ headAt: [88, 40, 14], facing: 'f', head: 'l', bust: true, expr: 'smile' }, FARMER)],
    ],
  },
  castCyclist: {
    portrait: true,
    scene: [
      ['sky', { horizon: 100, tone: 0.05, accent: 'green', accentStrength: 0.1 }],
      ['figure', Object.assign({ headAt: [28, 40, 14], facing: 'f', head: 'f', bust: true, expr: 'smile' }, CYCLIST_BARE)],
    ],
  },
  castFarmer: {
    portrait: true,
    scene: [
      ['sky', { horizon: 100, tone: 0.06, accent: 'amber', accentStrength: 0.12 }],
      ['figure', Object.assign({ headAt: [28, 42, 14], facing: 'f', head: 'f', bust: true, expr: 'smile' }, FARMER)],
    ],
  },
  wardrobeCyclist: {
    portrait: true,
    scene: [
      ['ground', { y: 88, tone: 0.04, marks: 0 }],
      ['figure', Object.assign({ x: 28, y: 92, h: 78, facing: 'f', pose: 'hold', expr: 'neutral', hold: { n: 'bottle' } }, CYCLIST)],
    ],
  },
  wardrobeFarmer: {
    portrait: true,
    scene: [
      ['ground', { y: 88, tone: 0.04, marks: 0 }],
      ['figure', Object.assign({ x: 28, y: 92, h: 74, facing: 'f', pose: 'stand', expr: 'smile' }, FARMER)],
      ['basket', { x: 42, y: 92, w: 9, cloth: false }],
    ],
  },
  propBottle: {
    scene: [
      ['rect', { rect: [-2, 70, 200, 40], tone: 0.1 }],
      ['stroke', { pts: [[-2, 70], [200, 70]] }],
      ['iceBucket', { x: 40, y: 88, w: 44 }],
      ['bottle', { x: 95, y: 84, h: 56, drops: 16 }],
      ['bottle', { x: 118, y: 84, h: 56, drops: 12 }],
      ['bottle', { x: 141, y: 84, h: 56, drops: 14 }],
      ['shadow', { x: 118, y: 84, rx: 34, ry: 3 }],
    ],
  },
  propBike: {
    scene: [
      ['ground', { y: 82, tone: 0.05, marks: 10 }],
      ['cyclist', { x: 88, y: 86, h: 120, facing: 'r', accent: 'green', rider: false }],
      ['helmet', { x: 150, y: 82, s: 14 }],
    ],
  },
  locTeaHill: {
    scene: [
      ['sky', { horizon: 50, tone: 0.06, clouds: [[40, 20, 26], [130, 14, 20]] }],
      misty(40),
      ['teaRows', { y0: 48, rows: 9, bend: 6, near: 7 }],
      ['steps', { x: 120, y: 100, w: 40, n: 5 }],
      ['road', { pts: [[180, 46], [150, 50], [120, 52], [90, 50]], w0: 3, w1: 2, dashes: false }],
    ],
  },
  locStudio: {
    scene: [['studio', {}]],
  },
};

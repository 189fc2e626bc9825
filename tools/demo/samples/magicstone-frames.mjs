// Frames of the brand film: a grandfather gives his granddaughter a river
// stone he calls magic; she carries it through school, a race, leaving home,
// a job interview and his last days, and gives it on to her own son.

const GIRL = { kind: 'girl', look: { hair: 'bob', top: 0.05, dress: true, dressTone: 0.2, shoes: 0.5, blush: true } };
const GIRL_SCHOOL = { kind: 'girl', look: { hair: 'bob', top: 0.03, dress: true, dressTone: 0.48, backpack: true, backpackAccent: 'teal', blush: true } };
const RUNNER = { kind: 'girl', look: { hair: 'ponytail', top: 0.04, bottom: 0.5, shorts: true, shortSleeve: true, accent: 'teal', accentOn: 'top' } };
const RIVAL = { kind: 'girl', look: { hair: 'ponytail', top: 0.25, bottom: 0.5, shorts: true, shortSleeve: true } };
const GRANDPA = { kind: 'oldman', look: { top: 0.04, bottom: 0.42, shortSleeve: true } };
const GRANDPA_OLD = { kind: 'oldman', look: { top: 0.12, bottom: 0.3, hairTone: 0.08 } };
const TEEN = { kind: 'woman', look: { hair: 'ponytail', top: 0.1, bottom: 0.5, shortSleeve: true } };
const WOMAN = { kind: 'woman', look: { hair: 'long', top: 0.22, bottom: 0.35, jacket: true } };
const WOMAN_SUIT = { kind: 'woman', look: { hair: 'long', top: 0.55, bottom: 0.55, jacket: true } };
const SON = { kind: 'boy', look: { top: 0.08, bottom: 0.45, shorts: true, shortSleeve: true, blush: true } };
const PANEL = [
  { kind: 'man', look: { top: 0.55, jacket: true, glasses: true, hairTone: 0.3 } },
  { kind: 'woman', look: { top: 0.35, jacket: true, hair: 'bob' } },
  { kind: 'man', look: { top: 0.6, jacket: true } },
];

const riverValley = (opts = {}) => [
  ['sky', { horizon: 46, tone: 0.06, sun: opts.sun, clouds: opts.clouds || [[40, 14, 24], [140, 20, 18]] }],
  ['mountains', { y: 40, bottom: 70, layers: [{ y: 30, amp: 16, tone: 0.1, bumps: 5 }, { y: 40, amp: 12, tone: 0.17, bumps: 6 }] }],
  ['ground', { y: 54, tone: 0.1, marks: 0 }],
  ['river', { pts: [[150, 54], [120, 60], [70, 64], [20, 70], [-10, 74]], w0: 4, w1: 18, ripples: 30 }],
  ['pebbles', { area: [0, 74, 178, 100], n: 60, size: 1.4 }],
];

export const magicstoneFrames = {
  walk: {
    scene: [
      ...riverValley({ sun: [30, 18, 4] }),
      ['figure', Object.assign({ x: 74, y: 92, h: 56, facing: 'r', pose: 'walk', expr: 'smile', reach: { n: [83, 62] } }, GRANDPA)],
      ['figure', Object.assign({ x: 91, y: 94, h: 34, facing: 'r', pose: 'walk', expr: 'happy', reach: { f: [83, 62.5] } }, GIRL)],
      ['arrow', { pts: [[108, 84], [128, 84], [146, 82]], w: 3 }],
    ],
  },
  search: {
    scene: [
      ['ground', { y: 30, tone: 0.12, marks: 0 }],
      ['river', { pts: [[180, 28], [120, 34], [60, 30], [-5, 36]], w0: 10, w1: 12, ripples: 16 }],
      ['pebbles', { area: [0, 40, 178, 104], n: 120, size: 2 }],
      ['figure', Object.assign({ x: 46, y: 98, h: 96, facing: 'r', pose: 'crouch', expr: 'smile', lean: 10, reach: { n: [74, 88], f: [70, 90] } }, GRANDPA)],
      ['figure', Object.assign({ x: 122, y: 100, h: 64, facing: 'l', pose: 'crouch', expr: 'open', lean: 8, reach: { n: [104, 92], f: [106, 93] } }, GIRL)],
    ],
  },
  palm: {
    scene: [
      ['ground', { y: -2, tone: 0.08, marks: 0 }],
      ['pebbles', { area: [0, 0, 178, 100], n: 70, size: 3.2 }],
      ['mist', { y0: -10, y1: 110, alpha: 0.55 }],
      ['hand', { x: 92, y: 58, s: 48, kind: 'open', old: true, sleeve: 0.08 }],
      ['stone', { x: 90, y: 54, r: 9, glow: true }],
      ['sparkle', { at: [[106, 40, 3]] }],
    ],
  },
  wonder: {
    scene: [
      ['sky', { horizon: 100, tone: 0.05 }],
      ['mountains', { y: 60, bottom: 100, layers: [{ y: 56, amp: 10, tone: 0.08 }, { y: 70, amp: 8, tone: 0.12 }] }],
      ['figure', Object.assign({ headAt: [88, 52, 22], bust: true, facing: 'f', head: 'f', expr: 'gasp' }, GIRL)],
    ],
  },
  give: {
    scene: [
      ...riverValley(),
      ['figure', Object.assign({ x: 68, y: 100, h: 84, facing: 'r', pose: 'kneel', expr: 'smile', reach: { n: [96, 62], f: [95, 64] } }, GRANDPA)],
      ['figure', Object.assign({ x: 112, y: 101, h: 56, facing: 'l', pose: 'stand', expr: 'open', reach: { n: [99, 64], f: [100, 65] } }, GIRL)],
      ['stone', { x: 98, y: 62, r: 1.6, glow: true }],
    ],
  },
  schoolGate: {
    scene: [
      ['sky', { horizon: 56, tone: 0.06, clouds: [[30, 14, 20]] }],
      ['school', { x: 20, y: 56, w: 140, h: 30, gateX0: 40, gateX1: 140, gateY: 78 }],
      ['ground', { y: 78, tone: 0.08 }],
      ['figure', Object.assign({ x: 30, y: 84, h: 26, facing: 'r', pose: 'walk' }, { kind: 'boy', look: { backpack: true } })],
      ['figure', Object.assign({ x: 50, y: 82, h: 42, facing: 'r', pose: 'walk' }, { kind: 'woman', look: { hair: 'bob', top: 0.3 } })],
      ['figure', Object.assign({ x: 132, y: 84, h: 25, facing: 'l', pose: 'walk' }, { kind: 'girl', look: { backpack: true, hair: 'ponytail' } })],
      ['figure', Object.assign({ x: 150, y: 82, h: 44, facing: 'l', pose: 'walk' }, { kind: 'man', look: { top: 0.4 } })],
      ['figure', Object.assign({ x: 90, y: 97, h: 48, facing: 'f', pose: 'holdBoth', expr: 'worried' }, GIRL_SCHOOL)],
    ],
  },
  pocket: {
    scene: [
      ['rect', { rect: [-2, -2, 182, 104], tone: 0.5, accent: 'blue', accentStrength: 0.25 }],
      ['stroke', { pts: [[30, -2], [26, 104]], w: 0.7, alpha: 0.5 }],
      ['stroke', { pts: [[62, -2], [60, 104]], w: 0.7, alpha: 0.5 }],
      ['stroke', { pts: [[150, -2], [156, 104]], w: 0.7, alpha: 0.5 }],
      ['rect', { rect: [118, -2, 16, 106], tone: 0.35, accent: 'teal', accentStrength: 0.6 }],
      ['stone', { x: 80, y: 54, r: 16, glow: true }],
      ['gripHand', { x: 98, y: 54, w: 30, axis: 90, side: 1, arm: 60, tone: 0.02, sleeve: 0.04 }],
    ],
  },
  raceStart: {
    scene: [
      ['sky', { horizon: 44, tone: 0.06 }],
      ['crowd', { y: 40, x0: -2, x1: 180, h: 9 }],
      ['track', { y: 44, lanes: 4 }],
      ['stroke', { pts: [[118, 44], [126, 104]], w: 2.2 }],
      ['figure', Object.assign({ x: 110, y: 64, h: 34, facing: 'r', pose: 'kneel', lean: 58, reach: { n: [117, 64], f: [116, 64.5] } }, RIVAL)],
      ['figure', Object.assign({ x: 106, y: 96, h: 56, facing: 'r', pose: 'kneel', lean: 58, head: 'r', expr: 'worried', reach: { n: [121, 96], f: [119, 96.5] } }, RUNNER)],
      ['figure', Object.assign({ x: 150, y: 78, h: 44, facing: 'l', pose: 'stand' }, { kind: 'man', look: { top: 0.1, cap: true, hat: 'cap' } })],
    ],
  },
  raceRun: {
    scene: [
      ['sky', { horizon: 50, tone: 0.06 }],
      ['fence', { x0: -2, x1: 180, y: 50, h: 6, gap: 5 }],
      ['crowd', { y: 44, x0: -2, x1: 180, h: 10 }],
      ['track', { y: 50, lanes: 4 }],
      ['figure', Object.assign({ x: 60, y: 100, h: 58, facing: 'r', pose: 'run' }, RIVAL)],
      ['figure', Object.assign({ x: 104, y: 98, h: 66, facing: 'r', pose: 'run', expr: 'open' }, RUNNER)],
      ['motion', { x: 78, y: 62, n: 6, len: 16, gap: 4 }],
      ['arrow', { pts: [[60, 14], [120, 14]], w: 3.2 }],
    ],
  },
  raceWin: {
    scene: [
      ['sky', { horizon: 48, tone: 0.06, birds: [[150, 16, 2]] }],
      ['crowd', { y: 44, x0: -2, x1: 180, h: 10 }],
      ['track', { y: 48, lanes: 5 }],
      ['figure', Object.assign({ x: 44, y: 70, h: 34, facing: 'r', pose: 'run' }, RIVAL)],
      ['figure', Object.assign({ x: 146, y: 72, h: 32, facing: 'l', pose: 'run' }, RIVAL)],
      ['finishTape', { x0: 30, y0: 70, x1: 160, y1: 70 }],
      ['figure', Object.assign({ x: 92, y: 100, h: 62, facing: 'f', pose: 'cheer', expr: 'shout' }, RUNNER)],
      ['sparkle', { at: [[70, 26, 3], [116, 22, 3]] }],
    ],
  },
  platform: {
    scene: [
      ['sky', { horizon: 60, tone: 0.06 }],
      ['mountains', { y: 40, bottom: 62, layers: [{ y: 34, amp: 14, tone: 0.1 }] }],
      ['platform', { y: 70, roof: 14, pillars: [20, 70] }],
      ['train', { x: 84, y: 70, carLen: 70, h: 34, cars: 2, dir: 1, accent: 'amber', nose: false }],
      ['figure', Object.assign({ x: 104, y: 84, h: 50, facing: 'r', pose: 'walk', head: 'l', expr: 'smile', hold: { n: 'bag' } }, TEEN)],
      ['suitcase', { x: 118, y: 84, s: 10 }],
      ['figure', Object.assign({ x: 42, y: 92, h: 56, facing: 'r', pose: 'wave', expr: 'smile' }, GRANDPA)],
    ],
  },
  trainWindow: {
    scene: [
      ['rect', { rect: [-2, -2, 182, 104], tone: 0.3 }],
      ['window', { x: 60, y: 10, w: 110, h: 60, cross: false, view: [['sky', { horizon: 60, tone: 0.04 }], ['mountains', { y: 55, bottom: 100, layers: [{ y: 50, amp: 14, tone: 0.1 }, { y: 64, amp: 10, tone: 0.16 }] }], ['water', { y: 88, tone: 0.1, ripples: 10 }], ['motion', { x: 100, y: 80, n: 8, len: 40, gap: 4 }]] }],
      ['rect', { rect: [-2, 76, 182, 28], tone: 0.38 }],
      ['figure', Object.assign({ headAt: [40, 40, 13], bust: true, facing: 'f', head: 'r', headTilt: 18, expr: 'neutral', reach: { n: [66, 86] } }, TEEN)],
      ['hand', { x: 70, y: 86, s: 10, kind: 'open', angle: -20, tone: 0.03, sleeve: 0.08 }],
      ['stone', { x: 70, y: 83, r: 2.4 }],
    ],
  },
  city: {
    scene: [
      ['rect', { rect: [-2, -2, 182, 104], tone: 0.45, accent: 'blue', accentStrength: 0.3 }],
      ['sky', { horizon: 80, tone: 0.0, moon: [150, 16, 5] }],
      ['skyline', { x0: -4, x1: 184, y: 86, h: 50, tower: [118, 78], lit: true, tone: 0.55 }],
      ['rect', { rect: [-2, 86, 182, 18], tone: 0.6 }],
      ['motion', { x: 60, y: 94, n: 3, len: 50, gap: 3 }],
    ],
  },
  interview: {
    scene: [
      ['room', { back: [30, 10, 150, 62], wall: 0.05, floor: 0.14 }],
      ['window', { x: 100, y: 16, w: 40, h: 30, blinds: true, cross: false }],
      ['figure', Object.assign({ headAt: [70, 38, 4.5], bust: true, facing: 'f', head: 'f', expr: 'neutral' }, PANEL[0])],
      ['figure', Object.assign({ headAt: [92, 37, 4.3], bust: true, facing: 'f', head: 'f', expr: 'smile' }, PANEL[1])],
      ['figure', Object.assign({ headAt: [114, 38, 4.5], bust: true, facing: 'f', head: 'f', expr: 'neutral' }, PANEL[2])],
      ['table', { x: 92, y: 74, w: 80, h: 14, depth: 6, tone: 0.2 }],
      ['figure', Object.assign({ headAt: [34, 58, 16], bust: true, facing: 'b' }, WOMAN_SUIT)],
    ],
  },
  breath: {
    scene: [
      ['room', { back: [20, 6, 160, 80], wall: 0.06, floor: 0.14 }],
      ['window', { x: 110, y: 12, w: 40, h: 34, blinds: true, cross: false }],
      ['figure', Object.assign({ headAt: [82, 46, 22], bust: true, facing: 'f', head: 'l', expr: 'smile' }, WOMAN_SUIT)],
    ],
  },
  hospital: {
    scene: [
      ['room', { back: [20, 8, 160, 70], wall: 0.04, floor: 0.1 }],
      ['window', { x: 110, y: 14, w: 40, h: 32, blinds: true, cross: false }],
      ['light', { x: 130, y: 30, angle: 150, n: 4, spread: 8, len: 110, w: 5, alpha: 0.15 }],
      ['ivstand', { x: 42, y: 80, h: 50 }],
      ['bed', { x: 82, y: 88, w: 74, h: 18, lump: 1.6, hospital: true, headAt: 'left', sleeper: Object.assign({ expr: 'sleep' }, GRANDPA_OLD) }],
      ['figure', Object.assign({ x: 138, y: 96, h: 60, facing: 'l', pose: 'sit', expr: 'sad', reach: { n: [114, 70] } }, WOMAN)],
      ['chair', { x: 140, y: 96, h: 30, dir: -1 }],
    ],
  },
  handover: {
    scene: [
      ['rect', { rect: [-2, -2, 182, 104], tone: 0.08, accent: 'blue', accentStrength: 0.1 }],
      ['poly', { pts: [[-2, 50], [60, 44], [120, 52], [182, 46], [182, 104], [-2, 104]], tone: 0.14, smooth: false, hatch: { angle: 20, gap: 3, alpha: 0.12 } }],
      ['hand', { x: 80, y: 66, s: 34, kind: 'open', angle: -80, old: true, sleeve: 0.2 }],
      ['stone', { x: 82, y: 62, r: 5.5, glow: true }],
      ['hand', { x: 100, y: 40, s: 30, kind: 'give', angle: -30, tone: 0.03, sleeve: 0.22 }],
    ],
  },
  peace: {
    scene: [
      ['rect', { rect: [-2, -2, 182, 104], tone: 0.1, accent: 'blue', accentStrength: 0.1 }],
      ['pillow', { x: 92, y: 44, w: 96, h: 40 }],
      ['figure', Object.assign({ headAt: [92, 44, 20], bust: true, facing: 'f', head: 'f', expr: 'sleep' }, GRANDPA_OLD)],
      ['poly', { pts: [[-2, 78], [50, 72], [130, 76], [182, 70], [182, 104], [-2, 104]], tone: 0.12, hatch: { angle: 30, gap: 3, alpha: 0.12 } }],
      ['light', { x: 180, y: -5, angle: 150, n: 3, spread: 8, len: 150, w: 6, alpha: 0.2 }],
    ],
  },
  walkAgain: {
    scene: [
      ...riverValley({ sun: [150, 16, 4], clouds: [[60, 12, 22]] }),
      ['figure', Object.assign({ x: 96, y: 86, h: 42, facing: 'l', pose: 'walk', expr: 'smile', reach: { n: [89, 63] } }, WOMAN)],
      ['figure', Object.assign({ x: 84, y: 88, h: 24, facing: 'l', pose: 'skip', expr: 'happy', reach: { f: [89, 64] } }, SON)],
      ['arrow', { pts: [[76, 94], [56, 94], [38, 92]], w: 2.8 }],
    ],
  },
  sonSearch: {
    scene: [
      ['ground', { y: 30, tone: 0.12, marks: 0 }],
      ['river', { pts: [[-5, 28], [60, 34], [120, 30], [185, 36]], w0: 10, w1: 12, ripples: 16 }],
      ['pebbles', { area: [0, 40, 178, 104], n: 120, size: 2 }],
      ['figure', Object.assign({ x: 118, y: 97, h: 94, facing: 'l', pose: 'kneel', expr: 'smile', reach: { n: [90, 66], f: [100, 78] } }, WOMAN)],
      ['figure', Object.assign({ x: 74, y: 98, h: 60, facing: 'r', pose: 'crouch', expr: 'open', lean: 8 }, SON)],
    ],
  },
  palmAgain: {
    scene: [
      ['ground', { y: -2, tone: 0.08, marks: 0 }],
      ['pebbles', { area: [0, 0, 178, 100], n: 70, size: 3.2 }],
      ['mist', { y0: -10, y1: 110, alpha: 0.55 }],
      ['hand', { x: 88, y: 60, s: 44, kind: 'open', tone: 0.03, sleeve: 0.22 }],
      ['stone', { x: 86, y: 56, r: 8.5, glow: true }],
      ['hand', { x: 132, y: 30, s: 22, kind: 'give', angle: 40, tone: 0.02, sleeve: 0.08 }],
    ],
  },
  sitBack: {
    scene: [
      ['sky', { horizon: 56, tone: 0.06, sun: [110, 30, 5] }],
      ['light', { x: 110, y: 30, angle: 90, n: 7, spread: 9, len: 90, w: 5, alpha: 0.14 }],
      ['mountains', { y: 52, bottom: 62, layers: [{ y: 44, amp: 14, tone: 0.1 }, { y: 54, amp: 8, tone: 0.16 }] }],
      ['water', { y: 60, tone: 0.12, ripples: 50 }],
      ['rock', { x: 84, y: 104, w: 110, h: 24, tone: 0.24 }],
      ['figure', Object.assign({ x: 72, y: 86, h: 40, facing: 'b', pose: 'sitGround' }, WOMAN)],
      ['figure', Object.assign({ x: 96, y: 87, h: 24, facing: 'b', pose: 'sitGround' }, SON)],
    ],
  },
  craneUp: {
    scene: [
      ['sky', { horizon: 30, tone: 0.06, sun: [110, 16, 4] }],
      ['mountains', { y: 30, bottom: 42, layers: [{ y: 24, amp: 10, tone: 0.1 }] }],
      ['water', { y: 34, tone: 0.1, ripples: 30 }],
      ['hill', { y: 56, x0: -5, x1: 120, peak: 8, amp: 2, tone: 0.12, bottom: 104, grass: 20 }],
      ['river', { pts: [[60, 40], [72, 56], [90, 72], [118, 104]], w0: 6, w1: 26, ripples: 20 }],
      ['pebbles', { area: [0, 74, 100, 104], n: 50, size: 0.8 }],
      ['figure', Object.assign({ x: 76, y: 84, h: 8, facing: 'b', pose: 'sitGround' }, WOMAN)],
      ['figure', Object.assign({ x: 80, y: 84.3, h: 5, facing: 'b', pose: 'sitGround' }, SON)],
      ['frameMove', { rect: [58, 62, 40, 26], out: true }],
    ],
  },
  endCard: {
    scene: [
      ['endCard', { y: 56, w: 44, lines: 1, accent: 'teal', accentStrength: 0.08 }],
      ['stone', { x: 89, y: 28, r: 6, glow: true }],
    ],
  },
  alone: {
    scene: [
      ['sky', { horizon: 50, tone: 0.12, accent: 'amber', accentStrength: 0.3, sun: [40, 40, 6] }],
      ['mountains', { y: 46, bottom: 60, layers: [{ y: 40, amp: 12, tone: 0.16 }] }],
      ['ground', { y: 56, tone: 0.14, marks: 0 }],
      ['river', { pts: [[160, 56], [120, 62], [70, 66], [20, 72], [-10, 76]], w0: 4, w1: 18, ripples: 20 }],
      ['pebbles', { area: [0, 76, 178, 100], n: 50, size: 1.4 }],
      ['figure', Object.assign({ x: 110, y: 90, h: 50, facing: 'b', pose: 'stand' }, GRANDPA)],
    ],
  },
  // Reference pictures.
  toneRiver: {
    scene: [
      ['sky', { horizon: 46, tone: 0.05, sun: [140, 16, 5], clouds: [[50, 14, 26]] }],
      ['light', { x: 140, y: 16, angle: 150, n: 6, spread: 8, len: 170, w: 5, alpha: 0.16 }],
      ['mountains', { y: 40, bottom: 70, layers: [{ y: 30, amp: 16, tone: 0.08 }, { y: 40, amp: 12, tone: 0.14 }] }],
      ['ground', { y: 54, tone: 0.08, marks: 0 }],
      ['river', { pts: [[150, 54], [110, 62], [60, 68], [-10, 80]], w0: 4, w1: 24, ripples: 30 }],
      ['pebbles', { area: [0, 80, 178, 100], n: 50, size: 1.6 }],
    ],
  },
  toneWindow: {
    scene: [
      ['room', { back: [30, 10, 150, 72], wall: 0.07, floor: 0.14, boards: true }],
      ['window', { x: 70, y: 18, w: 40, h: 34, curtains: true, view: [['sky', { horizon: 70, tone: 0.03 }], ['mountains', { y: 70, bottom: 100, layers: [{ y: 66, amp: 10, tone: 0.08 }] }]] }],
      ['light', { x: 90, y: 35, angle: 110, n: 5, spread: 8, len: 90, w: 6, alpha: 0.2 }],
      ['chair', { x: 118, y: 86, h: 34, dir: -1 }],
    ],
  },
  toneHands: {
    scene: [
      ['rect', { rect: [-2, -2, 182, 104], tone: 0.1, accent: 'amber', accentStrength: 0.2 }],
      ['hand', { x: 70, y: 62, s: 40, kind: 'give', angle: 20, old: true, sleeve: 0.06 }],
      ['hand', { x: 110, y: 56, s: 30, kind: 'give', angle: -25, tone: 0.02, sleeve: 0.05 }],
    ],
  },
  refRace: {
    scene: [
      ['sky', { horizon: 50, tone: 0.05 }],
      ['crowd', { y: 44, x0: -2, x1: 180, h: 10 }],
      ['track', { y: 50, lanes: 4 }],
      ['figure', Object.assign({ x: 92, y: 98, h: 66, facing: 'r', pose: 'run', expr: 'open' }, RUNNER)],
      ['camera', { x: 150, y: 96, s: 12, dir: -1 }],
      ['arrow', { pts: [[118, 80], [150, 80]], w: 2.6 }],
    ],
  },
  castGirl: {
    portrait: true,
    scene: [['sky', { horizon: 100, tone: 0.05, accent: 'teal', accentStrength: 0.1 }], ['figure', Object.assign({ headAt: [28, 40, 15], bust: true, facing: 'f', head: 'f', expr: 'happy' }, GIRL)]],
  },
  castWoman: {
    portrait: true,
    scene: [['sky', { horizon: 100, tone: 0.05 }], ['figure', Object.assign({ headAt: [28, 38, 13], bust: true, facing: 'f', head: 'f', expr: 'smile' }, WOMAN)]],
  },
  castGrandpa: {
    portrait: true,
    scene: [['sky', { horizon: 100, tone: 0.06, accent: 'amber', accentStrength: 0.1 }], ['figure', Object.assign({ headAt: [28, 40, 13], bust: true, facing: 'f', head: 'f', expr: 'smile' }, GRANDPA)]],
  },
  castSon: {
    portrait: true,
    scene: [['sky', { horizon: 100, tone: 0.05, accent: 'blue', accentStrength: 0.08 }], ['figure', Object.assign({ headAt: [28, 42, 15], bust: true, facing: 'f', head: 'f', expr: 'happy' }, SON)]],
  },
  wardrobeGirl: {
    portrait: true,
    scene: [['ground', { y: 86, tone: 0.04, marks: 0 }], ['figure', Object.assign({ x: 28, y: 90, h: 62, facing: 'f', pose: 'holdBoth', expr: 'smile' }, GIRL_SCHOOL)]],
  },
  wardrobeGrandpa: {
    portrait: true,
    scene: [['ground', { y: 86, tone: 0.04, marks: 0 }], ['figure', Object.assign({ x: 28, y: 90, h: 76, facing: 'f', pose: 'stand', expr: 'smile' }, GRANDPA)]],
  },
  propStone: {
    scene: [
      ['rect', { rect: [-2, -2, 182, 104], tone: 0.03 }],
      ['stone', { x: 70, y: 52, r: 24 }],
      ['stroke', { pts: [[40, 84], [100, 84]], w: 0.8 }],
      ['stroke', { pts: [[40, 81], [40, 87]], w: 0.8 }],
      ['stroke', { pts: [[100, 81], [100, 87]], w: 0.8 }],
      ['label', { text: '5 cm', x: 70, y: 91, size: 4, family: 'sans-serif', weight: 400 }],
      ['stone', { x: 140, y: 40, r: 9, rot: 0.4 }],
      ['stone', { x: 146, y: 70, r: 7, rot: -0.5 }],
    ],
  },
  propBag: {
    scene: [
      ['rect', { rect: [-2, 70, 182, 34], tone: 0.12 }],
      ['stroke', { pts: [[-2, 70], [182, 70]] }],
      ['schoolBag', { x: 88, y: 84, s: 54 }],
    ],
  },
  locRiverMouth: {
    scene: [
      ['sky', { horizon: 40, tone: 0.05, clouds: [[120, 12, 24]] }],
      ['water', { y: 40, tone: 0.12, ripples: 40 }],
      ['mountains', { y: 40, bottom: 46, layers: [{ y: 34, amp: 14, tone: 0.12 }] }],
      ['ground', { y: 50, tone: 0.1, marks: 0 }],
      ['river', { pts: [[178, 104], [140, 80], [100, 62], [70, 52], [40, 46]], w0: 30, w1: 8, ripples: 30 }],
      ['pebbles', { area: [0, 60, 120, 104], n: 70, size: 1.4 }],
    ],
  },
  locPlatform: {
    scene: [
      ['sky', { horizon: 60, tone: 0.06 }],
      ['mountains', { y: 40, bottom: 62, layers: [{ y: 34, amp: 14, tone: 0.1 }] }],
      ['rails', { y: 72 }],
      ['platform', { y: 76, roof: 16, pillars: [30, 90, 150] }],
    ],
  },
  locWard: {
    scene: [
      ['room', { back: [24, 8, 154, 70], wall: 0.04, floor: 0.1 }],
      ['window', { x: 100, y: 14, w: 44, h: 32, blinds: true, cross: false }],
      ['ivstand', { x: 40, y: 82, h: 50 }],
      ['bed', { x: 80, y: 90, w: 76, h: 18, hospital: true, headAt: 'left' }],
      ['chair', { x: 138, y: 92, h: 30, dir: -1 }],
    ],
  },
};

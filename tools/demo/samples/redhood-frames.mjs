// Frames of the vertical Red Riding Hood spot for a smart doorbell: the wolf
// reaches Grandma's door first, but the doorbell shows her who is outside.

const RED = { kind: 'girl', look: { cape: 'red', hair: 'bob', dress: true, dressTone: 0.12, top: 0.05, blush: true } };
const WOLF = { kind: 'wolf' };
const WOLF_BONNET = { kind: 'wolf', look: { hat: 'bonnet' } };
const GRANNY = { kind: 'oldwoman', look: { glasses: true, top: 0.18, dress: true, dressTone: 0.32, blush: true } };

const woods = (horizon = 44) => [
  ['sky', { horizon, tone: 0.1, accent: 'green', accentStrength: 0.15 }],
  ['forest', { y: horizon, x0: -6, x1: 62, h: 34, n: 9, kind: 'pine', tone: 0.34 }],
  ['ground', { y: horizon, tone: 0.13, accent: 'green', accentStrength: 0.2, marks: 30 }],
];

const cottageDoor = (lit = false) => [
  ['rect', { rect: [-2, -2, 60, 104], tone: 0.12, accent: 'amber', accentStrength: 0.25 }],
  ['planks', { x0: -2, x1: 60, gap: 6 }],
  ['door', { x: 10, y: 96, w: 30, h: 74, tone: 0.34 }],
  ['doorbell', { x: 46, y: 52, h: 9, on: lit }],
];

export const redhoodFrames = {
  path: {
    scene: [
      ...woods(40),
      ['path', { pts: [[30, 40], [25, 52], [34, 66], [22, 84], [28, 104]], w0: 2.5, w1: 26 }],
      ['flowers', { area: [2, 60, 18, 96], n: 10, accent: 'red', size: 0.8 }],
      ['tree', { x: 6, y: 66, h: 46, kind: 'pine' }],
      ['tree', { x: 50, y: 72, h: 54, kind: 'pine' }],
      ['figure', Object.assign({ x: 28, y: 70, h: 22, facing: 'r', pose: 'skip', expr: 'happy', hold: { n: 'basket' } }, RED)],
      ['tree', { x: -2, y: 104, h: 86, kind: 'big', w: 12 }],
    ],
  },
  peek: {
    scene: [
      ...woods(56),
      ['figure', Object.assign({ headAt: [32, 40, 8.5], bust: true, facing: 'f', head: 'l', expr: 'grin' }, WOLF)],
      ['tree', { x: 46, y: 104, h: 88, kind: 'big', w: 36, tone: 0.42 }],
      ['bush', { x: 14, y: 100, w: 30, tone: 0.28 }],
    ],
  },
  shortcut: {
    scene: [
      ...woods(40),
      ['tree', { x: 48, y: 64, h: 44, kind: 'pine' }],
      ['figure', Object.assign({ x: 28, y: 92, h: 54, facing: 'r', pose: 'run', expr: 'grin' }, WOLF)],
      ['motion', { x: 12, y: 64, n: 6, len: 12, gap: 3.5 }],
      ['arrow', { pts: [[8, 20], [28, 16], [48, 20]], w: 3 }],
    ],
  },
  cottage: {
    scene: [
      ['sky', { horizon: 62, tone: 0.08, clouds: [[40, 12, 18]] }],
      ['forest', { y: 62, x0: -6, x1: 62, h: 22, n: 7, kind: 'pine', tone: 0.3 }],
      ['ground', { y: 62, tone: 0.1, marks: 20 }],
      ['cottage', { x: 32, y: 72, h: 42, w: 44, smoke: true, bell: true, bellOn: true, doorX: -0.12 }],
      ['path', { pts: [[28, 72], [26, 86], [30, 104]], w0: 6, w1: 16 }],
      ['figure', Object.assign({ x: 12, y: 92, h: 34, facing: 'r', pose: 'sneak', expr: 'grin' }, WOLF)],
      ['bush', { x: 50, y: 92, w: 16 }],
    ],
  },
  bell: {
    scene: [
      ['rect', { rect: [-2, -2, 60, 104], tone: 0.14, accent: 'amber', accentStrength: 0.25 }],
      ['planks', { x0: -2, x1: 60, gap: 9 }],
      ['rect', { rect: [-2, -2, 14, 104], tone: 0.36 }],
      ['doorbell', { x: 32, y: 50, h: 46, on: true, waves: true }],
    ],
  },
  granny: {
    scene: [
      ['room', { back: [6, 10, 50, 66], wall: 0.08, floor: 0.16, boards: true }],
      ['window', { x: 14, y: 16, w: 28, h: 22, curtains: true, accent: 'red', view: [['sky', { horizon: 70, tone: 0.06 }], ['forest', { y: 80, x0: -5, x1: 105, h: 40, n: 8, kind: 'pine' }]] }],
      ['armchair', { x: 28, y: 90, h: 44, accent: 'red' }],
      ['figure', Object.assign({ x: 28, y: 88, h: 46, facing: 'f', pose: 'phone', expr: 'neutral', hold: { n: 'phone' } }, GRANNY)],
      ['frameMove', { rect: [16, 52, 24, 20] }],
    ],
  },
  screen: {
    scene: [
      ['rect', { rect: [-2, -2, 60, 104], tone: 0.35, accent: 'red', accentStrength: 0.2 }],
      [
        'phone',
        {
          x: 28,
          y: 52,
          h: 86,
          alert: 'amber',
          buttons: true,
          screen: [
            [
              'camView',
              {
                scene: [
                  ['rect', { rect: [-2, -2, 60, 104], tone: 0.14, accent: 'amber', accentStrength: 0.25 }],
                  ['planks', { x0: -2, x1: 60, gap: 8 }],
                  ['figure', Object.assign({ headAt: [28, 48, 11], bust: true, facing: 'f', head: 'f', expr: 'grin' }, WOLF_BONNET)],
                ],
                box: [12, 30, 32, 38],
              },
            ],
          ],
        },
      ],
    ],
  },
  unimpressed: {
    scene: [
      ['room', { back: [6, 8, 50, 70], wall: 0.08, floor: 0.16 }],
      ['figure', Object.assign({ headAt: [26, 42, 11], bust: true, facing: 'f', head: 'f', expr: 'neutral', reach: { n: [31, 70] }, hold: { n: 'phone' } }, GRANNY)],
    ],
  },
  sadWolf: {
    scene: [
      ...cottageDoor(true),
      ['rain', { n: 90 }],
      ['figure', Object.assign({ x: 30, y: 98, h: 56, facing: 'f', pose: 'sitGround', expr: 'sad', headTilt: 10 }, WOLF_BONNET)],
    ],
  },
  arrive: {
    scene: [
      ['rect', { rect: [-2, -2, 60, 104], tone: 0.12, accent: 'amber', accentStrength: 0.25 }],
      ['planks', { x0: -2, x1: 60, gap: 6 }],
      ['rect', { rect: [8, 18, 34, 82], tone: 0.05, accent: 'amber', accentStrength: 0.4 }],
      ['light', { x: 25, y: 40, angle: 90, n: 5, spread: 12, len: 70, w: 6, alpha: 0.25 }],
      ['figure', Object.assign({ x: 25, y: 88, h: 60, facing: 'f', pose: 'cheer', expr: 'smile', poseOverride: { arms: [70, 95], armsR: [70, 95] } }, GRANNY)],
      ['doorbell', { x: 48, y: 50, h: 8, on: true, color: 'green' }],
      ['figure', Object.assign({ headAt: [30, 72, 9], bust: true, facing: 'b', hold: { n: 'basket' } }, RED)],
      ['basket', { x: 44, y: 104, w: 14 }],
    ],
  },
  hug: {
    scene: [
      ['room', { back: [4, 8, 52, 60], wall: 0.06, floor: 0.14, boards: true }],
      ['window', { x: 10, y: 12, w: 36, h: 26, cross: true, view: [['rect', { rect: [-2, -2, 200, 104], tone: 0.3, accent: 'blue', accentStrength: 0.3 }], ['rain', { n: 60 }], ['figure', Object.assign({ x: 110, y: 96, h: 60, facing: 'f', pose: 'sitGround', expr: 'sad' }, WOLF_BONNET)]] }],
      ['light', { x: 50, y: 30, angle: 130, n: 4, spread: 10, len: 70, w: 6, alpha: 0.18 }],
      ['figure', Object.assign({ x: 20, y: 98, h: 60, facing: 'r', pose: 'stand', expr: 'closed', lean: 8, reach: { n: [37, 74], f: [36, 72] } }, GRANNY)],
      ['figure', Object.assign({ x: 34, y: 100, h: 40, facing: 'l', pose: 'stand', expr: 'happy', reach: { n: [24, 76], f: [25, 74] } }, RED)],
    ],
  },
  endCard: {
    scene: [
      ['endCard', { y: 70, w: 34, lines: 2, accent: 'red', accentStrength: 0.05 }],
      ['doorbell', { x: 28, y: 34, h: 36, on: true }],
    ],
  },
};

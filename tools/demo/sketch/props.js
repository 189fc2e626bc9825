// Props, close-up hands and the camera marks of a storyboard frame.
(function (root) {
  const S = root.Sketch;
  const { tone, curve, ellipse, arcPts, capsule, rotatePts } = S;
  const ops = S.ops;

  ops.shadow = (pad, p) => {
    pad.wash(ellipse(p.x, p.y, p.rx, p.ry || p.rx * 0.18, 0, 24), tone(0.55), p.alpha == null ? 0.28 : p.alpha);
  };

  // The cold-brew tea bottle of the tea commercial.
  ops.bottle = (pad, p) => {
    const { x, y, h } = p;
    const w = h * 0.3;
    let body = [
      [x - w / 2, y],
      [x + w / 2, y],
      [x + w / 2, y - h * 0.62],
      [x + w * 0.18, y - h * 0.8],
      [x + w * 0.17, y - h * 0.9],
      [x - w * 0.17, y - h * 0.9],
      [x - w * 0.18, y - h * 0.8],
      [x - w / 2, y - h * 0.62],
    ];
    let cap = [[x - w * 0.2, y - h * 0.9], [x + w * 0.2, y - h * 0.9], [x + w * 0.2, y - h], [x - w * 0.2, y - h]];
    let label = [[x - w / 2, y - h * 0.18], [x + w / 2, y - h * 0.18], [x + w / 2, y - h * 0.52], [x - w / 2, y - h * 0.52]];
    let leaf = ellipse(x, y - h * 0.35, w * 0.18, w * 0.3, 0.5, 14);
    if (p.tilt) {
      body = rotatePts(body, x, y - h / 2, p.tilt);
      cap = rotatePts(cap, x, y - h / 2, p.tilt);
      label = rotatePts(label, x, y - h / 2, p.tilt);
      leaf = rotatePts(leaf, x, y - h / 2, p.tilt);
    }
    if (p.glow) pad.glow(x, y - h * 0.45, h * 0.7, tone(0.0, 'amber', 0.5), 0.9);
    pad.shape(body, { fill: tone(0.12, 'amber', 0.45), w: 1 });
    // Tea inside, a highlight down the side.
    if (!p.open) pad.wash(body.map(([bx, by]) => [bx, Math.max(by, y - h * 0.7)]), tone(0.25, 'amber', 0.6), 0.5);
    if (!p.noCap) pad.shape(cap, { fill: tone(0.2, p.accent || 'green', 0.8), w: 0.9 });
    pad.shape(label, { fill: tone(0.05), w: 0.8 });
    pad.shape(leaf, { fill: tone(0.15, p.accent || 'green', 0.75), w: 0.6 });
    const hl = p.tilt ? rotatePts([[x - w * 0.32, y - h * 0.08], [x - w * 0.32, y - h * 0.6]], x, y - h / 2, p.tilt) : [[x - w * 0.32, y - h * 0.08], [x - w * 0.32, y - h * 0.6]];
    pad.line(hl, { w: 1.2, color: 'rgba(255,255,255,0.85)', passes: 1 });
    if (p.drops) {
      for (let i = 0; i < p.drops; i++) {
        const dx = x + pad.rand(-w * 0.45, w * 0.45);
        const dy = y - pad.rand(h * 0.05, h * 0.6);
        pad.shape(ellipse(dx, dy, w * 0.035, w * 0.05, 0, 8), { fill: tone(0.02), w: 0.4 });
      }
    }
  };

  // A bottle placed by its neck: tip at the mouth or the hand, axis angle in
  // degrees from the tip towards the base; optionally gripped.
  ops.bottleAt = (pad, p) => {
    const a = (p.angle * Math.PI) / 180;
    const h = p.h;
    const cx = p.tip[0] + Math.cos(a) * h * 0.5;
    const cy = p.tip[1] + Math.sin(a) * h * 0.5;
    ops.bottle(pad, { x: cx, y: cy + h / 2, h, tilt: p.angle - 90, drops: p.drops, accent: p.accent });
    if (p.grip) {
      const g = p.grip;
      const gx = p.tip[0] + Math.cos(a) * h * g.at;
      const gy = p.tip[1] + Math.sin(a) * h * g.at;
      ops.gripHand(pad, { x: gx, y: gy, w: h * 0.3, axis: p.angle, side: g.side || 1, tone: g.tone, sleeve: g.sleeve, old: g.old, arm: g.arm });
    }
  };

  // Fingers wrapped round a cylinder of width w whose axis runs at `axis`
  // degrees; the forearm leaves towards armAngle.
  ops.gripHand = (pad, p) => {
    const { x, y, w } = p;
    const skin = S.skinTone(p.tone == null ? 0.04 : p.tone);
    const ctx = pad.ctx;
    ctx.save();
    const [px, py] = pad.px([x, y]);
    ctx.translate(px, py);
    ctx.rotate(((p.axis - 90) * Math.PI) / 180);
    ctx.translate(-px, -py);
    // In this frame the bottle axis is vertical; the hand wraps it sideways.
    const side = p.side || 1;
    // The forearm's direction is given in the frame's own degrees.
    const armA = (((p.arm == null ? 90 : p.arm) - (p.axis - 90)) * Math.PI) / 180;
    const wrist = [x + side * w * 0.75, y + w * 0.15];
    const elbow = [wrist[0] + Math.cos(armA) * w * 3.2, wrist[1] + Math.sin(armA) * w * 3.2];
    pad.shape(S.capsule(wrist, elbow, w * 0.36, w * 0.44), { fill: tone(p.sleeve == null ? 0.04 : p.sleeve, p.sleeveAccent, 0.6), w: 1 });
    pad.shape(S.curve([[x + side * w * 0.3, y - w * 0.55], [x + side * w * 1.0, y - w * 0.4], [x + side * w * 1.05, y + w * 0.5], [x + side * w * 0.3, y + w * 0.6]], true, 5), { fill: skin, w: 1 });
    for (let i = 0; i < 4; i++) {
      const fy = y - w * 0.45 + i * w * 0.3;
      const len = w * (0.95 - Math.abs(i - 1.2) * 0.08);
      pad.shape(S.capsule([x + side * w * 0.45, fy], [x + side * (w * 0.45 - len), fy + w * 0.04], w * 0.15, w * 0.13), { fill: skin, w: 0.9 });
    }
    pad.shape(S.capsule([x + side * w * 0.6, y - w * 0.45], [x + side * w * 0.15, y - w * 0.85], w * 0.15, w * 0.12), { fill: skin, w: 0.9 });
    if (p.old) for (let i = 0; i < 3; i++) pad.line([[x - side * w * 0.1, y - w * 0.4 + i * w * 0.3], [x - side * w * 0.25, y - w * 0.38 + i * w * 0.3]], { w: 0.5, alpha: 0.5 });
    ctx.restore();
  };

  // The river stone with its white ring.
  ops.stone = (pad, p) => {
    const { x, y, r } = p;
    if (p.glow) pad.glow(x, y, r * 3.2, tone(0.02, 'teal', 0.5), 0.8);
    const body = ellipse(x, y, r * 1.2, r * 0.85, p.rot || -0.2, 28);
    pad.shape(body, { fill: tone(0.34, 'teal', 0.32), w: 0.9 });
    pad.line(arcPts(x, y, r * 1.15, r * 0.35, Math.PI * 0.05, Math.PI * 0.95, 12).map(([a, b]) => [a, b - r * 0.1]), { w: 1.1, color: 'rgba(255,255,255,0.9)', passes: 1 });
    pad.line(arcPts(x - r * 0.4, y - r * 0.35, r * 0.35, r * 0.15, Math.PI * 1.1, Math.PI * 1.7, 6), { w: 0.9, color: 'rgba(255,255,255,0.7)', passes: 1 });
  };

  ops.basket = (pad, p) => {
    const { x, y, w } = p;
    const h = w * 0.55;
    pad.line(arcPts(x, y - h * 0.9, w * 0.38, h * 0.9, Math.PI, Math.PI * 2, 14), { w: 1 });
    if (p.cloth !== false) pad.shape(curve([[x - w * 0.45, y - h * 0.92], [x - w * 0.1, y - h * 1.25], [x + w * 0.3, y - h * 1.05], [x + w * 0.48, y - h * 0.9]], false, 5).concat([[x, y - h * 0.85]]), { fill: tone(0.04, 'red', 0.35), w: 0.7 });
    const body = [[x - w / 2, y - h * 0.9], [x + w / 2, y - h * 0.9], [x + w * 0.38, y], [x - w * 0.38, y]];
    pad.shape(body, { fill: tone(0.22, 'amber', 0.45), w: 0.9 });
    pad.hatch(body, { angle: 60, gap: Math.max(0.35, w * 0.09), alpha: 0.3 });
    pad.hatch(body, { angle: 120, gap: Math.max(0.35, w * 0.09), alpha: 0.2 });
  };

  // A phone held in a hand at figure scale.
  ops.handset = (pad, p) => {
    const { x, y, h } = p;
    const w = h * 0.5;
    pad.shape([[x - w / 2, y - h / 2], [x + w / 2, y - h / 2], [x + w / 2, y + h / 2], [x - w / 2, y + h / 2]], { fill: tone(0.7), w: 0.6 });
    pad.fill([[x - w * 0.38, y - h * 0.42], [x + w * 0.38, y - h * 0.42], [x + w * 0.38, y + h * 0.42], [x - w * 0.38, y + h * 0.42]], tone(0.08, 'blue', 0.3));
  };

  // A phone filling the frame, its screen showing another scene.
  ops.phone = (pad, p) => {
    const { x, y, h } = p;
    const w = h * 0.5;
    const ctx = pad.ctx;
    ctx.save();
    const [px, py] = pad.px([x, y]);
    ctx.translate(px, py);
    ctx.rotate(((p.angle || 0) * Math.PI) / 180);
    ctx.translate(-px, -py);
    pad.shape(roundRect(x - w / 2, y - h / 2, w, h, w * 0.12), { fill: tone(0.8), w: 1 });
    const sx = x - w * 0.44;
    const sy = y - h * 0.45;
    const sw = w * 0.88;
    const sh = h * 0.9;
    pad.fill([[sx, sy], [sx + sw, sy], [sx + sw, sy + sh], [sx, sy + sh]], tone(0.02));
    if (p.screen) {
      pad.enter([sx, sy, sw, sh]);
      S.drawScene(pad, p.screen);
      pad.leave();
    }
    if (p.alert) {
      const ay = sy + sh * 0.06;
      pad.shape(roundRect(sx + sw * 0.06, ay, sw * 0.88, sh * 0.12, sw * 0.04), { fill: tone(0.04), w: 0.7 });
      pad.shape(ellipse(sx + sw * 0.17, ay + sh * 0.06, sw * 0.06, sw * 0.06, 0, 12), { fill: tone(0.2, p.alert, 0.85), w: 0.5 });
      pad.line([[sx + sw * 0.3, ay + sh * 0.04], [sx + sw * 0.82, ay + sh * 0.04]], { w: 1.2, alpha: 0.6 });
      pad.line([[sx + sw * 0.3, ay + sh * 0.08], [sx + sw * 0.66, ay + sh * 0.08]], { w: 1, alpha: 0.4 });
    }
    if (p.buttons) {
      const by = sy + sh * 0.86;
      pad.shape(ellipse(sx + sw * 0.28, by, sw * 0.1, sw * 0.1, 0, 16), { fill: tone(0.2, 'red', 0.8), w: 0.6 });
      pad.shape(ellipse(sx + sw * 0.72, by, sw * 0.1, sw * 0.1, 0, 16), { fill: tone(0.2, 'green', 0.8), w: 0.6 });
    }
    ctx.restore();
  };

  function roundRect(x, y, w, h, r) {
    return arcPts(x + r, y + r, r, r, Math.PI, Math.PI * 1.5, 5)
      .concat(arcPts(x + w - r, y + r, r, r, Math.PI * 1.5, Math.PI * 2, 5))
      .concat(arcPts(x + w - r, y + h - r, r, r, 0, Math.PI * 0.5, 5))
      .concat(arcPts(x + r, y + h - r, r, r, Math.PI * 0.5, Math.PI, 5));
  }
  S.roundRect = roundRect;

  // The smart doorbell of the Red Riding Hood spot.
  ops.doorbell = (pad, p) => {
    const { x, y, h } = p;
    const w = h * 0.42;
    pad.shape(roundRect(x - w / 2, y - h / 2, w, h, w * 0.45), { fill: tone(0.72), w: 0.9 });
    pad.shape(ellipse(x, y - h * 0.22, w * 0.3, w * 0.3, 0, 16), { fill: tone(0.92), w: 0.6 });
    pad.fill(ellipse(x - w * 0.08, y - h * 0.25, w * 0.08, w * 0.08, 0, 8), 'rgba(255,255,255,0.7)');
    const led = p.color || 'teal';
    pad.shape(ellipse(x, y + h * 0.22, w * 0.28, w * 0.28, 0, 16), { fill: p.on ? tone(0.05, led, 0.9) : tone(0.5), w: 0.6 });
    if (p.on) pad.glow(x, y + h * 0.22, w * 0.9, tone(0.0, led, 0.6), 0.6);
    if (p.waves) {
      for (let i = 1; i <= 3; i++) pad.line(arcPts(x, y - h * 0.22, w * (0.6 + i * 0.4), w * (0.6 + i * 0.4), -Math.PI * 0.35, Math.PI * 0.35, 8).map(([a, b]) => [a + w * 0.2, b]), { w: 0.7, alpha: 0.6 });
    }
  };

  // Close-up hands. kind: 'open' (palm up), 'give' (from above, fingers down),
  // 'grip' (a closed hand).
  ops.hand = (pad, p) => {
    const { x, y } = p;
    const s = p.s;
    const skin = S.skinTone(p.tone == null ? 0.05 : p.tone);
    const sleeve = tone(p.sleeve == null ? 0.3 : p.sleeve, p.sleeveAccent, 0.6);
    const ang = p.angle || 0;
    const ctx = pad.ctx;
    ctx.save();
    const [px, py] = pad.px([x, y]);
    ctx.translate(px, py);
    ctx.rotate((ang * Math.PI) / 180);
    ctx.translate(-px, -py);
    const kind = p.kind || 'open';
    const wrinkle = p.old;
    if (kind === 'open') {
      // Palm up, seen from slightly above: cupped palm, four fingers, thumb.
      pad.shape([[x - s * 0.35, y + s * 0.25], [x + s * 0.35, y + s * 0.25], [x + s * 0.42, y + s * 1.3], [x - s * 0.42, y + s * 1.3]], { fill: sleeve, w: 1 });
      const palm = curve([[x - s * 0.42, y + s * 0.3], [x - s * 0.5, y - s * 0.1], [x - s * 0.2, y - s * 0.4], [x + s * 0.3, y - s * 0.4], [x + s * 0.52, y - s * 0.05], [x + s * 0.38, y + s * 0.32]], true, 6);
      pad.shape(palm, { fill: skin, w: 1 });
      const fingers = [
        [x - s * 0.32, y - s * 0.38, x - s * 0.42, y - s * 0.8],
        [x - s * 0.1, y - s * 0.42, x - s * 0.14, y - s * 0.92],
        [x + s * 0.12, y - s * 0.42, x + s * 0.14, y - s * 0.9],
        [x + s * 0.32, y - s * 0.36, x + s * 0.4, y - s * 0.75],
      ];
      for (const [ax, ay, bx, by] of fingers) pad.shape(capsule([ax, ay], [bx, by], s * 0.1, s * 0.085), { fill: skin, w: 0.9 });
      pad.shape(capsule([x - s * 0.45, y + s * 0.05], [x - s * 0.75, y - s * 0.3], s * 0.12, s * 0.09), { fill: skin, w: 0.9 });
      pad.line(curve([[x - s * 0.3, y - s * 0.05], [x, y + s * 0.08], [x + s * 0.3, y - s * 0.02]], false, 5), { w: 0.6, alpha: 0.6 });
      if (wrinkle) pad.line([[x - s * 0.2, y + s * 0.15], [x + s * 0.15, y + s * 0.2]], { w: 0.5, alpha: 0.5 });
    } else if (kind === 'give') {
      // Hand coming from above, fingers pointing down and slightly open.
      pad.shape([[x - s * 0.36, y - s * 0.35], [x + s * 0.36, y - s * 0.35], [x + s * 0.45, y - s * 1.5], [x - s * 0.45, y - s * 1.5]], { fill: sleeve, w: 1 });
      const back = curve([[x - s * 0.4, y - s * 0.4], [x + s * 0.4, y - s * 0.42], [x + s * 0.45, y + s * 0.1], [x, y + s * 0.25], [x - s * 0.45, y + s * 0.1]], true, 6);
      pad.shape(back, { fill: skin, w: 1 });
      for (let i = 0; i < 4; i++) {
        const fx = x - s * 0.3 + i * s * 0.2;
        pad.shape(capsule([fx, y + s * 0.1], [fx + s * 0.02 * (i - 1.5), y + s * 0.62 - Math.abs(i - 1.5) * s * 0.08], s * 0.09, s * 0.075), { fill: skin, w: 0.9 });
      }
      pad.shape(capsule([x + s * 0.4, y - s * 0.05], [x + s * 0.62, y + s * 0.35], s * 0.11, s * 0.085), { fill: skin, w: 0.9 });
      if (wrinkle) for (let i = 0; i < 3; i++) pad.line([[x - s * 0.25 + i * s * 0.2, y - s * 0.25], [x - s * 0.2 + i * s * 0.2, y - s * 0.05]], { w: 0.5, alpha: 0.45 });
    } else if (kind === 'grip') {
      pad.shape([[x - s * 0.38, y + s * 0.3], [x + s * 0.38, y + s * 0.3], [x + s * 0.45, y + s * 1.5], [x - s * 0.45, y + s * 1.5]], { fill: sleeve, w: 1 });
      const fist = curve([[x - s * 0.45, y + s * 0.35], [x - s * 0.55, y - s * 0.2], [x - s * 0.2, y - s * 0.45], [x + s * 0.35, y - s * 0.4], [x + s * 0.55, y], [x + s * 0.4, y + s * 0.38]], true, 6);
      pad.shape(fist, { fill: skin, w: 1 });
      for (let i = 0; i < 3; i++) pad.line([[x - s * 0.45 + i * s * 0.03, y - s * 0.2 + i * s * 0.18], [x + s * 0.1, y - s * 0.25 + i * s * 0.18]], { w: 0.6, alpha: 0.6 });
      pad.shape(capsule([x + s * 0.3, y + s * 0.05], [x + s * 0.45, y - s * 0.4], s * 0.11, s * 0.09), { fill: skin, w: 0.9 });
    }
    ctx.restore();
  };

  // A bicycle and its rider, side on.
  ops.cyclist = (pad, p) => {
    const { x, y, h } = p;
    const dir = p.facing === 'l' ? -1 : 1;
    const r = h * 0.19;
    const wb = h * 0.58;
    const rear = [x - (dir * wb) / 2, y - r];
    const front = [x + (dir * wb) / 2, y - r];
    const crank = [x - dir * h * 0.04, y - r];
    const seat = [x - dir * h * 0.12, y - r - h * 0.3];
    const bar = [x + dir * h * 0.2, y - r - h * 0.32];
    const rider = Object.assign({ kind: 'man', look: { hat: 'helmet', top: 0.1, bottom: 0.6, shortSleeve: true, helmetAccent: p.accent } }, p.rider || {}, { pose: 'ride', facing: p.facing || 'r' });
    // Far leg and wheels first; the rider sits on the saddle.
    for (const c of [rear, front]) {
      pad.line(ellipse(c[0], c[1], r, r, 0, 36), { closed: true, w: 1.1 });
      pad.line(ellipse(c[0], c[1], r * 0.88, r * 0.88, 0, 32), { closed: true, w: 0.5, alpha: 0.5 });
      for (let i = 0; i < 6; i++) {
        const a = (i / 6) * Math.PI;
        pad.line([[c[0] - Math.cos(a) * r * 0.85, c[1] - Math.sin(a) * r * 0.85], [c[0] + Math.cos(a) * r * 0.85, c[1] + Math.sin(a) * r * 0.85]], { w: 0.3, alpha: 0.35, passes: 1 });
      }
    }
    const frameCol = p.accent ? S.tone(0.3, p.accent, 0.7) : null;
    const fw = 1.4;
    pad.line([rear, crank, seat, rear], { w: fw, color: frameCol });
    pad.line([crank, [bar[0] - dir * h * 0.03, bar[1] + h * 0.05], front], { w: fw, color: frameCol });
    pad.line([seat, [bar[0] - dir * h * 0.03, bar[1] + h * 0.05]], { w: fw, color: frameCol });
    pad.line([[seat[0] - dir * h * 0.05, seat[1] - h * 0.02], [seat[0] + dir * h * 0.04, seat[1] - h * 0.02]], { w: 2 });
    pad.line([[bar[0] - dir * h * 0.03, bar[1] + h * 0.05], bar, [bar[0] + dir * h * 0.05, bar[1] + h * 0.02]], { w: 1.3 });
    // The rider sits on the saddle with hands on the bar and feet on the
    // pedals, half a turn apart.
    const crankLen = h * 0.055;
    const phase = p.phase == null ? 0.6 : p.phase;
    rider.x = seat[0] + dir * h * 0.01;
    rider.y = y;
    rider.h = h;
    rider.hipY = seat[1] - h * 0.035;
    rider.reach = { n: bar, f: [bar[0] - dir * h * 0.01, bar[1] + h * 0.005] };
    rider.feet = {
      n: [crank[0] + Math.cos(phase) * crankLen, crank[1] + Math.sin(phase) * crankLen - h * 0.02],
      f: [crank[0] - Math.cos(phase) * crankLen, crank[1] - Math.sin(phase) * crankLen - h * 0.02],
    };
    rider.shadow = false;
    pad.line([rider.feet.n, crank, rider.feet.f], { w: 1 });
    if (p.rider !== false) S.drawFigure(pad, rider);
  };

  // Storyboard camera marks: a hollow block arrow along a path.
  ops.arrow = (pad, p) => {
    // Straight arrows are resampled too, so the head has a shaft to sit on.
    const pts =
      p.pts.length > 2
        ? curve(p.pts, false, 10)
        : Array.from({ length: 13 }, (_, i) => [p.pts[0][0] + ((p.pts[1][0] - p.pts[0][0]) * i) / 12, p.pts[0][1] + ((p.pts[1][1] - p.pts[0][1]) * i) / 12]);
    const w = p.w || 2.2;
    const left = [];
    const right = [];
    const n = pts.length;
    const headLen = w * 2.2;
    let total = 0;
    const lens = [0];
    for (let i = 1; i < n; i++) {
      total += Math.hypot(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1]);
      lens.push(total);
    }
    let cut = n - 1;
    while (cut > 1 && total - lens[cut] < headLen) cut--;
    for (let i = 0; i <= cut; i++) {
      const a = pts[Math.max(0, i - 1)];
      const b = pts[Math.min(n - 1, i + 1)];
      let nx = -(b[1] - a[1]);
      let ny = b[0] - a[0];
      const l = Math.hypot(nx, ny) || 1;
      nx /= l;
      ny /= l;
      const ww = (w / 2) * (0.7 + 0.3 * (i / cut));
      left.push([pts[i][0] + nx * ww, pts[i][1] + ny * ww]);
      right.push([pts[i][0] - nx * ww, pts[i][1] - ny * ww]);
    }
    const tip = pts[n - 1];
    const base = pts[cut];
    const ang = Math.atan2(tip[1] - base[1], tip[0] - base[0]);
    const nx = -Math.sin(ang);
    const ny = Math.cos(ang);
    const hw = w * 1.25;
    const poly = left.concat([[base[0] + nx * hw, base[1] + ny * hw], tip, [base[0] - nx * hw, base[1] - ny * hw]]).concat(right.slice().reverse());
    pad.shape(poly, { fill: p.fill === false ? undefined : 'rgba(255,255,255,0.85)', w: 1, wobble: 0.3 });
  };

  // Push-in (or pull-out) mark: the end frame dashed, corner arrows towards it.
  ops.frameMove = (pad, p) => {
    const [x, y, w, h] = p.rect;
    const W = pad.W;
    const ctx = pad.ctx;
    ctx.save();
    ctx.setLineDash([pad.lw * 4, pad.lw * 3]);
    ctx.strokeStyle = S.inkColor(0.85);
    ctx.lineWidth = pad.lw * 1.2;
    ctx.strokeRect(x * pad.u, y * pad.u, w * pad.u, h * pad.u);
    ctx.restore();
    const corners = [
      [[2, 2], [x, y]],
      [[W - 2, 2], [x + w, y]],
      [[2, 98], [x, y + h]],
      [[W - 2, 98], [x + w, y + h]],
    ];
    for (const [a, b] of corners) {
      const from = p.out ? b : a;
      const to = p.out ? a : b;
      const k = 0.72;
      const end = [from[0] + (to[0] - from[0]) * k, from[1] + (to[1] - from[1]) * k];
      const start = [from[0] + (to[0] - from[0]) * 0.18, from[1] + (to[1] - from[1]) * 0.18];
      pad.line([start, end], { w: 1.1 });
      ops.arrowHead(pad, start, end, 2.4);
    }
  };

  ops.motion = (pad, p) => {
    const a = ((p.angle || 0) * Math.PI) / 180;
    for (let i = 0; i < (p.n || 5); i++) {
      const off = (i - ((p.n || 5) - 1) / 2) * (p.gap || 2.5);
      const x = p.x - Math.sin(a) * off + pad.rand(-1, 1);
      const y = p.y + Math.cos(a) * off;
      const len = (p.len || 10) * pad.rand(0.6, 1);
      pad.line([[x, y], [x - Math.cos(a) * len, y - Math.sin(a) * len]], { w: 0.6, alpha: 0.6 });
    }
  };

  ops.sparkle = (pad, p) => {
    for (const [x, y, s] of p.at) {
      pad.line([[x - s, y], [x + s, y]], { w: 0.7, alpha: 0.8 });
      pad.line([[x, y - s], [x, y + s]], { w: 0.7, alpha: 0.8 });
      pad.line([[x - s * 0.5, y - s * 0.5], [x + s * 0.5, y + s * 0.5]], { w: 0.5, alpha: 0.5 });
    }
  };

  // The end card: logo block, tagline rules, product beside it.
  ops.endCard = (pad, p) => {
    const W = pad.W;
    pad.fill([[-2, -2], [W + 2, -2], [W + 2, 102], [-2, 102]], tone(p.tone == null ? 0.03 : p.tone, p.accent, p.accentStrength == null ? 0.12 : p.accentStrength));
    const cx = p.x == null ? W / 2 : p.x;
    const cy = p.y == null ? 45 : p.y;
    const bw = p.w || 34;
    pad.shape([[cx - bw / 2, cy - 9], [cx + bw / 2, cy - 9], [cx + bw / 2, cy + 9], [cx - bw / 2, cy + 9]], { fill: 'rgba(255,255,255,0.9)', w: 1.1 });
    pad.text(p.logo || 'LOGO', cx, cy + 0.5, 8, { family: '"Noto Sans", sans-serif', spacing: 1 });
    const lines = p.lines == null ? 2 : p.lines;
    for (let i = 0; i < lines; i++) {
      const lw = bw * (i === 0 ? 1.2 : 0.8);
      pad.line([[cx - lw / 2, cy + 17 + i * 5], [cx + lw / 2, cy + 17 + i * 5]], { w: i === 0 ? 1.6 : 1, alpha: 0.75 });
    }
  };

  // Logo box and tagline rules for a packshot.
  ops.logoBlock = (pad, p) => {
    const { x, y } = p;
    const w = p.w || 40;
    pad.shape([[x - w / 2, y - w * 0.2], [x + w / 2, y - w * 0.2], [x + w / 2, y + w * 0.2], [x - w / 2, y + w * 0.2]], { fill: 'rgba(255,255,255,0.88)', w: 1.1 });
    pad.text(p.logo || 'LOGO', x, y + w * 0.01, w * 0.2, { family: '"Noto Sans", sans-serif', spacing: w * 0.02 });
    pad.line([[x - w * 0.55, y + w * 0.36], [x + w * 0.55, y + w * 0.36]], { w: 1.6, alpha: 0.75 });
    pad.line([[x - w * 0.38, y + w * 0.48], [x + w * 0.38, y + w * 0.48]], { w: 1, alpha: 0.6 });
  };

  ops.iceBucket = (pad, p) => {
    const { x, y, w } = p;
    const h = w * 0.55;
    pad.shape([[x - w / 2, y - h], [x + w / 2, y - h], [x + w * 0.4, y], [x - w * 0.4, y]], { fill: tone(0.15, 'blue', 0.2), w: 1 });
    for (let i = 0; i < 7; i++) {
      const cx = x - w * 0.4 + (w * 0.8 * i) / 6;
      pad.shape([[cx - 2.5, y - h - 1], [cx + 2.2, y - h - 3], [cx + 3, y - h + 1.5], [cx - 1.8, y - h + 2.5]], { fill: tone(0.02, 'blue', 0.1), w: 0.6 });
    }
    for (const dx of [-0.18, 0.12]) S.ops.bottle(pad, { x: x + w * dx, y: y - h * 0.45, h: h * 1.2, drops: 6 });
    pad.shape([[x - w / 2, y - h], [x + w / 2, y - h], [x + w * 0.46, y - h * 0.55], [x - w * 0.46, y - h * 0.55]], { fill: tone(0.15, 'blue', 0.2), w: 1 });
    pad.line([[x - w * 0.46, y - h * 0.55], [x + w * 0.46, y - h * 0.55]], { w: 0.6, alpha: 0.5 });
  };

  ops.helmet = (pad, p) => {
    const { x, y, s } = p;
    pad.shape(S.curve([[x - s, y], [x - s * 0.8, y - s * 0.7], [x, y - s], [x + s * 0.85, y - s * 0.6], [x + s, y]], false, 6).concat([[x, y + s * 0.08]]), { fill: tone(0.3, p.accent || 'green', 0.65), w: 1 });
    for (const dx of [-0.45, 0, 0.45]) pad.line([[x + dx * s, y - s * 0.95 + Math.abs(dx) * s * 0.25], [x + dx * s * 1.3, y - s * 0.3]], { w: 0.6, alpha: 0.6 });
  };

  ops.suitcase = (pad, p) => {
    const { x, y, s } = p;
    pad.shape(S.roundRect(x - s * 0.45, y - s * 1.3, s * 0.9, s * 1.25, s * 0.12), { fill: tone(0.3, 'teal', 0.4), w: 1 });
    pad.line([[x - s * 0.2, y - s * 1.3], [x - s * 0.2, y - s * 1.9], [x + s * 0.2, y - s * 1.9], [x + s * 0.2, y - s * 1.3]], { w: 1.2 });
    for (const dx of [-0.3, 0.3]) pad.shape(ellipse(x + dx * s, y, s * 0.08, s * 0.08, 0, 8), { fill: tone(0.7), w: 0.6 });
    pad.line([[x - s * 0.45, y - s * 0.8], [x + s * 0.45, y - s * 0.8]], { w: 0.6, alpha: 0.5 });
  };

  ops.pillow = (pad, p) => {
    const { x, y, w, h } = p;
    pad.shape(S.curve([[x - w / 2, y - h / 2], [x, y - h * 0.42], [x + w / 2, y - h / 2], [x + w * 0.46, y], [x + w / 2, y + h / 2], [x, y + h * 0.42], [x - w / 2, y + h / 2], [x - w * 0.46, y]], true, 5), { fill: tone(0.03), w: 1 });
    pad.line([[x - w * 0.3, y - h * 0.3], [x - w * 0.2, y - h * 0.1]], { w: 0.5, alpha: 0.4 });
  };

  // A film camera on a small dolly, for the tracking-shot reference.
  ops.camera = (pad, p) => {
    const { x, y, s } = p;
    const d = p.dir || 1;
    pad.shape([[x - s * 0.9, y], [x + s * 0.9, y], [x + s * 0.8, y - s * 0.3], [x - s * 0.8, y - s * 0.3]], { fill: tone(0.5), w: 1 });
    for (const dx of [-0.6, 0.6]) pad.shape(ellipse(x + dx * s, y + s * 0.1, s * 0.15, s * 0.15, 0, 10), { fill: tone(0.7), w: 0.7 });
    pad.line([[x, y - s * 0.3], [x, y - s * 1.2]], { w: 1.4 });
    pad.shape([[x - s * 0.5, y - s * 1.2], [x + s * 0.5, y - s * 1.2], [x + s * 0.5, y - s * 1.8], [x - s * 0.5, y - s * 1.8]], { fill: tone(0.75), w: 1 });
    pad.shape([[x + d * s * 0.5, y - s * 1.35], [x + d * s * 1.0, y - s * 1.3], [x + d * s * 1.0, y - s * 1.7], [x + d * s * 0.5, y - s * 1.65]], { fill: tone(0.6), w: 0.9 });
    pad.shape(ellipse(x - d * s * 0.15, y - s * 2.05, s * 0.28, s * 0.28, 0, 14), { fill: tone(0.65), w: 0.8 });
    pad.shape(ellipse(x + d * s * 0.3, y - s * 2.05, s * 0.28, s * 0.28, 0, 14), { fill: tone(0.65), w: 0.8 });
  };

  // A child's school backpack, three-quarter view.
  ops.schoolBag = (pad, p) => {
    const { x, y, s } = p;
    pad.shape(S.roundRect(x - s * 0.38, y - s * 0.95, s * 0.76, s * 0.95, s * 0.14), { fill: tone(0.3, 'teal', 0.55), w: 1.1 });
    pad.shape(S.roundRect(x - s * 0.3, y - s * 0.5, s * 0.6, s * 0.42, s * 0.08), { fill: tone(0.36, 'teal', 0.55), w: 1 });
    pad.line([[x - s * 0.3, y - s * 0.4], [x + s * 0.3, y - s * 0.4]], { w: 0.7, alpha: 0.6 });
    pad.line(S.arcPts(x, y - s * 0.95, s * 0.16, s * 0.12, Math.PI, Math.PI * 2, 8), { w: 1.3 });
    pad.line(S.curve([[x + s * 0.38, y - s * 0.85], [x + s * 0.55, y - s * 0.5], [x + s * 0.42, y - s * 0.05]], false, 5), { w: 1.3 });
    pad.shape(ellipse(x + s * 0.2, y - s * 0.72, s * 0.06, s * 0.06, 0, 10), { fill: tone(0.05, 'amber', 0.6), w: 0.6 });
  };

  ops.label = (pad, p) => {
    pad.text(p.text, p.x, p.y, p.size || 4, { align: p.align, family: p.family, weight: p.weight, color: p.color });
  };

  ops.rect = (pad, p) => {
    const [x, y, w, h] = p.rect;
    pad.shape([[x, y], [x + w, y], [x + w, y + h], [x, y + h]], { fill: p.fill == null ? tone(p.tone == null ? 0.1 : p.tone, p.accent, p.accentStrength) : p.fill, w: p.w, stroke: p.stroke });
  };

  ops.poly = (pad, p) => {
    const pts = p.smooth ? curve(p.pts, true, 6) : p.pts;
    pad.shape(pts, { fill: tone(p.tone == null ? 0.1 : p.tone, p.accent, p.accentStrength), w: p.w, stroke: p.stroke, hatch: p.hatch });
  };

  ops.stroke = (pad, p) => {
    pad.line(p.smooth ? curve(p.pts, false, 6) : p.pts, { w: p.w, alpha: p.alpha, overshoot: p.overshoot });
  };

  // A doorbell camera's view: the scene bent as through a wide lens, with a
  // rounded vignette and a recording dot.
  ops.camView = (pad, p) => {
    const W = pad.W;
    S.drawScene(pad, p.scene);
    const ctx = pad.ctx;
    const g = ctx.createRadialGradient((W / 2) * pad.u, 50 * pad.u, 20 * pad.u, (W / 2) * pad.u, 50 * pad.u, 75 * pad.u);
    g.addColorStop(0, 'rgba(30,30,30,0)');
    g.addColorStop(1, 'rgba(30,30,30,0.55)');
    ctx.save();
    ctx.fillStyle = g;
    ctx.fillRect(0, 0, W * pad.u, 100 * pad.u);
    ctx.restore();
    pad.shape(ellipse(W * 0.12, 7, 1.6, 1.6, 0, 12), { fill: tone(0.2, 'red', 0.9), w: 0.5 });
    for (const [cx, cy, sx, sy] of [[4, 4, 1, 1], [W - 4, 4, -1, 1], [4, 96, 1, -1], [W - 4, 96, -1, -1]]) {
      pad.line([[cx, cy + sy * 6], [cx, cy], [cx + sx * 6, cy]], { w: 1.1, color: 'rgba(255,255,255,0.9)', passes: 1 });
    }
    if (p.box) {
      const [x, y, w, h] = p.box;
      pad.line([[x, y], [x + w, y], [x + w, y + h], [x, y + h]], { closed: true, w: 1.3, color: S.tone(0.1, p.boxAccent || 'amber', 0.9), passes: 1 });
    }
  };
})(typeof window !== 'undefined' ? window : globalThis);

// Landscape, architecture and interiors for the demo frames.
(function (root) {
  const S = root.Sketch;
  const { tone, curve, ellipse, arcPts } = S;
  const ops = S.ops;

  // A ridge line from x0 to x1 around height y, amplitude amp.
  function ridge(pad, x0, x1, y, amp, bumps, seedShift) {
    const pts = [];
    const n = Math.max(4, Math.round(bumps || 6));
    const phase = pad.rand(0, 10) + (seedShift || 0);
    for (let i = 0; i <= n; i++) {
      const t = i / n;
      const k = Math.sin(t * Math.PI * 2.1 + phase) * 0.5 + Math.sin(t * Math.PI * 5.3 + phase * 1.7) * 0.3 + pad.rand(-0.25, 0.25);
      pts.push([x0 + (x1 - x0) * t, y - amp * (0.55 + k * 0.5)]);
    }
    return curve(pts, false, 6);
  }

  ops.sky = (pad, p) => {
    const horizon = p.horizon == null ? 50 : p.horizon;
    pad.band(0, horizon, tone(p.tone == null ? 0.09 : p.tone, p.accent, p.accentStrength == null ? 0.35 : p.accentStrength), 1, false);
    if (p.sun) {
      const [x, y, r] = p.sun;
      pad.glow(x, y, r * 4, tone(0.02, 'amber', 0.5), 0.9);
      pad.line(ellipse(x, y, r, r, 0, 24), { closed: true, w: 0.8, alpha: 0.6 });
    }
    if (p.moon) {
      const [x, y, r] = p.moon;
      pad.shape(ellipse(x, y, r, r, 0, 24), { fill: tone(0.02), w: 0.8 });
    }
    for (const c of p.clouds || []) ops.cloud(pad, { x: c[0], y: c[1], w: c[2] });
    if (p.birds) for (const b of p.birds) {
      const [x, y, s] = b;
      pad.line([[x - s, y - s * 0.3], [x - s * 0.3, y], [x, y - s * 0.15], [x + s * 0.3, y], [x + s, y - s * 0.35]], { w: 0.7 });
    }
  };

  ops.cloud = (pad, p) => {
    const { x, y, w } = p;
    const pts = [];
    const n = 7;
    for (let i = 0; i < n; i++) {
      const t = i / (n - 1);
      pts.push([x - w / 2 + w * t, y - w * (0.12 + 0.16 * Math.sin(t * Math.PI)) - pad.rand(0, w * 0.05)]);
    }
    const outline = curve(pts.concat([[x + w / 2, y], [x - w / 2, y]]), true, 5);
    pad.shape(outline, { fill: tone(0.03), w: 0.6, alpha: 0.55 });
  };

  // Layers of mountains, far (light) to near (darker), with mist between.
  ops.mountains = (pad, p) => {
    const W = pad.W;
    const layers = p.layers || [
      { y: p.y - 6, amp: 16, tone: 0.12 },
      { y: p.y, amp: 12, tone: 0.2 },
    ];
    layers.forEach((L, i) => {
      const top = ridge(pad, -5, W + 5, L.y, L.amp, L.bumps || 5 + i * 2, i * 3.1);
      const poly = top.concat([[W + 5, p.bottom == null ? 100 : p.bottom], [-5, p.bottom == null ? 100 : p.bottom]]);
      pad.shape(poly, { fill: tone(L.tone, p.accent, p.accentStrength), w: 0.75, alpha: 0.7 });
      if (L.hatch) pad.hatch(poly, { angle: 60, gap: 1.6, alpha: 0.16 });
      if (p.mist !== false) pad.band(L.y - L.amp * 0.1, L.y + 6, tone(0.0), 0.85, 'both');
    });
  };

  ops.hill = (pad, p) => {
    const W = pad.W;
    const pts = [];
    const x0 = p.x0 == null ? -5 : p.x0;
    const x1 = p.x1 == null ? W + 5 : p.x1;
    const n = 8;
    for (let i = 0; i <= n; i++) {
      const t = i / n;
      const bump = Math.sin(t * Math.PI) * (p.peak || 0) + Math.sin(t * Math.PI * 2 + (p.phase || 0)) * (p.amp || 2);
      pts.push([x0 + (x1 - x0) * t, p.y - bump]);
    }
    const top = curve(pts, false, 6);
    const poly = top.concat([[x1, p.bottom || 100], [x0, p.bottom || 100]]);
    pad.shape(poly, { fill: tone(p.tone == null ? 0.1 : p.tone, p.accent, p.accentStrength), w: 0.8 });
    if (p.grass) {
      for (let i = 0; i < p.grass; i++) {
        const t = pad.rng();
        const k = Math.min(top.length - 1, Math.floor(t * top.length));
        const [gx, gy] = top[k];
        const yy = gy + pad.rand(2, (p.bottom || 100) - gy);
        const s = 0.6 + ((yy - gy) / 100) * 3;
        pad.line([[gx, yy], [gx + s * 0.3, yy - s]], { w: 0.5, alpha: 0.45 });
        pad.line([[gx + s * 0.4, yy], [gx + s * 0.2, yy - s * 0.8]], { w: 0.5, alpha: 0.45 });
      }
    }
    return top;
  };

  ops.ground = (pad, p) => {
    const W = pad.W;
    const y = p.y;
    const poly = [[-2, y], [W + 2, y], [W + 2, 102], [-2, 102]];
    pad.fill(poly, tone(p.tone == null ? 0.08 : p.tone, p.accent, p.accentStrength));
    if (p.line !== false) pad.line([[-2, y], [W + 2, y]], { w: 0.7, alpha: 0.7 });
    const marks = p.marks == null ? 30 : p.marks;
    for (let i = 0; i < marks; i++) {
      const gx = pad.rand(0, W);
      const gy = y + Math.pow(pad.rng(), 1.4) * (100 - y);
      const s = 0.6 + ((gy - y) / Math.max(1, 100 - y)) * 3;
      if (p.kind === 'floor') pad.line([[gx, gy], [gx + s * 2.5, gy]], { w: 0.45, alpha: 0.3 });
      else {
        pad.line([[gx, gy], [gx + s * 0.3, gy - s]], { w: 0.5, alpha: 0.4 });
        pad.line([[gx + s * 0.5, gy], [gx + s * 0.2, gy - s * 0.7]], { w: 0.5, alpha: 0.4 });
      }
    }
  };

  // Tea bushes in rounded rows that follow the slope, as on a tea hill: a
  // dark ground, each row a scalloped hedge lit on top.
  ops.teaRows = (pad, p) => {
    const W = pad.W;
    const rows = p.rows || 6;
    const y0 = p.y0;
    const y1 = p.y1 == null ? 104 : p.y1;
    const x0 = p.x0 == null ? -4 : p.x0;
    const x1 = p.x1 == null ? W + 4 : p.x1;
    const rowLine = (r) => {
      const t = r / Math.max(1, rows - 1);
      const y = y0 + (y1 - y0) * Math.pow(t, 1.5);
      const bend = (p.bend == null ? 5 : p.bend) * (1 - t * 0.3);
      const pts = [];
      const n = 16;
      for (let i = 0; i <= n; i++) {
        const s = i / n;
        pts.push([x0 + (x1 - x0) * s, y - Math.sin(s * Math.PI + (p.phase || 0)) * bend + (p.tiltY || 0) * (s - 0.5)]);
      }
      return { t, pts };
    };
    const first = rowLine(0).pts;
    pad.fill(first.map(([x, y]) => [x, y - 1]).concat([[x1, 104], [x0, 104]]), tone(0.36, p.accent || 'green', 0.4));
    for (let r = 0; r < rows; r++) {
      const { t, pts } = rowLine(r);
      const thick = 1 + t * (p.near || 7);
      const top = [];
      pts.forEach(([x, y], i) => {
        const sub = 3;
        if (i === pts.length - 1) return;
        const [nx, ny] = pts[i + 1];
        for (let k = 0; k < sub; k++) {
          const q = k / sub;
          const bump = Math.abs(Math.sin((i * sub + k) * 1.3 + r * 0.7));
          top.push([x + (nx - x) * q, y + (ny - y) * q - thick * (0.75 + 0.3 * bump)]);
        }
      });
      top.push([pts[pts.length - 1][0], pts[pts.length - 1][1] - thick]);
      const smoothTop = S.curve(top, false, 3);
      const base = pts.slice().reverse().map(([x, y]) => [x, y + thick * 0.15]);
      const poly = smoothTop.concat(base);
      pad.fill(poly, tone(0.15 + t * 0.05, p.accent || 'green', 0.5));
      pad.line(smoothTop, { w: 0.5 + t * 0.6, alpha: 0.75 });
      pad.hatch(poly.filter((q, i) => i >= smoothTop.length || true), { angle: 80, gap: 0.6 + t * 0.9, alpha: 0.1 + t * 0.08 });
      pad.line(base.slice().reverse(), { w: 0.4 + t * 0.3, alpha: 0.35 });
    }
  };

  ops.road = (pad, p) => {
    const pts = curve(p.pts, false, 8);
    const left = [];
    const right = [];
    for (let i = 0; i < pts.length; i++) {
      const t = i / (pts.length - 1);
      const w = p.w0 + (p.w1 - p.w0) * t;
      const a = pts[Math.max(0, i - 1)];
      const b = pts[Math.min(pts.length - 1, i + 1)];
      let nx = -(b[1] - a[1]);
      let ny = b[0] - a[0];
      const l = Math.hypot(nx, ny) || 1;
      nx /= l;
      ny /= l;
      left.push([pts[i][0] + (nx * w) / 2, pts[i][1] + (ny * w) / 2]);
      right.push([pts[i][0] - (nx * w) / 2, pts[i][1] - (ny * w) / 2]);
    }
    const poly = left.concat(right.slice().reverse());
    pad.fill(poly, tone(p.tone == null ? 0.2 : p.tone));
    pad.line(left, { w: 0.8 });
    pad.line(right, { w: 0.8 });
    if (p.dashes !== false) {
      for (let i = 2; i < pts.length - 2; i += 4) pad.line([pts[i], pts[i + 1]], { w: 0.6 + (i / pts.length) * 0.8, alpha: 0.55 });
    }
  };

  ops.path = (pad, p) => {
    ops.road(pad, Object.assign({ dashes: false, tone: 0.05 }, p));
  };

  ops.river = (pad, p) => {
    const pts = curve(p.pts, false, 8);
    const left = [];
    const right = [];
    for (let i = 0; i < pts.length; i++) {
      const t = i / (pts.length - 1);
      const w = p.w0 + (p.w1 - p.w0) * t;
      const a = pts[Math.max(0, i - 1)];
      const b = pts[Math.min(pts.length - 1, i + 1)];
      let nx = -(b[1] - a[1]);
      let ny = b[0] - a[0];
      const l = Math.hypot(nx, ny) || 1;
      nx /= l;
      ny /= l;
      left.push([pts[i][0] + (nx * w) / 2, pts[i][1] + (ny * w) / 2]);
      right.push([pts[i][0] - (nx * w) / 2, pts[i][1] - (ny * w) / 2]);
    }
    const poly = left.concat(right.slice().reverse());
    pad.fill(poly, tone(0.14, p.accent || 'blue', 0.3));
    pad.line(left, { w: 0.7 });
    pad.line(right, { w: 0.7 });
    for (let i = 0; i < (p.ripples || 24); i++) {
      const k = Math.floor(pad.rng() * (pts.length - 1));
      const t = k / (pts.length - 1);
      const w = (p.w0 + (p.w1 - p.w0) * t) * 0.35;
      const [x, y] = pts[k];
      const off = pad.rand(-w, w);
      pad.line([[x + off - w * 0.25, y + off * 0.1], [x + off + w * 0.25, y + off * 0.1]], { w: 0.45 + t * 0.5, alpha: 0.4 });
    }
  };

  ops.water = (pad, p) => {
    const W = pad.W;
    pad.fill([[-2, p.y], [W + 2, p.y], [W + 2, 102], [-2, 102]], tone(p.tone == null ? 0.14 : p.tone, p.accent || 'blue', 0.3));
    pad.line([[-2, p.y], [W + 2, p.y]], { w: 0.7 });
    for (let i = 0; i < (p.ripples || 40); i++) {
      const y = p.y + Math.pow(pad.rng(), 1.3) * (100 - p.y);
      const x = pad.rand(0, W);
      const s = 1 + ((y - p.y) / (100 - p.y)) * 6;
      pad.line([[x - s, y], [x - s * 0.3, y - s * 0.12], [x + s * 0.4, y], [x + s, y - s * 0.1]], { w: 0.45, alpha: 0.45 });
    }
  };

  ops.pebbles = (pad, p) => {
    const [x0, y0, x1, y1] = p.area;
    for (let i = 0; i < (p.n || 20); i++) {
      const y = y0 + Math.pow(pad.rng(), 0.8) * (y1 - y0);
      const x = pad.rand(x0, x1);
      const s = (p.size || 1.2) * (0.5 + ((y - y0) / Math.max(1, y1 - y0)) * 1.4) * pad.rand(0.6, 1.3);
      pad.shape(ellipse(x, y, s, s * 0.55, pad.rand(-0.3, 0.3), 12), { fill: tone(pad.rand(0.08, 0.3)), w: 0.5 });
    }
  };

  ops.rock = (pad, p) => {
    const { x, y, w, h } = p;
    const pts = curve([[x - w / 2, y], [x - w * 0.45, y - h * 0.6], [x - w * 0.15, y - h], [x + w * 0.3, y - h * 0.9], [x + w / 2, y - h * 0.35], [x + w * 0.48, y]], true, 6);
    pad.shape(pts, { fill: tone(p.tone == null ? 0.22 : p.tone), w: 0.9 });
    pad.hatch(pts.filter((q) => q[0] > x), { angle: 60, gap: Math.max(0.6, w * 0.04), alpha: 0.25 });
    pad.line([[x - w * 0.1, y - h * 0.95], [x + w * 0.05, y - h * 0.5], [x - w * 0.05, y - h * 0.1]], { w: 0.5, alpha: 0.4 });
  };

  ops.tree = (pad, p) => {
    const { x, y, h } = p;
    const kind = p.kind || 'round';
    const trunkW = h * 0.05;
    if (kind === 'pine' || kind === 'conifer') {
      pad.shape([[x - trunkW * 0.6, y], [x + trunkW * 0.6, y], [x + trunkW * 0.5, y - h * 0.25], [x - trunkW * 0.5, y - h * 0.25]], { fill: tone(0.5), w: 0.7 });
      const tiers = 4;
      for (let i = 0; i < tiers; i++) {
        const t0 = y - h * (0.15 + i * 0.2);
        const t1 = y - h * (0.45 + i * 0.19);
        const w = h * (0.32 - i * 0.065);
        const pts = [[x - w, t0], [x - w * 0.3, t0 - h * 0.04], [x, t1], [x + w * 0.3, t0 - h * 0.04], [x + w, t0]];
        pad.shape(pts.concat([[x, t0 + h * 0.03]]), { fill: tone(p.tone == null ? 0.32 : p.tone, p.accent, 0.35), w: 0.7, hatch: { angle: 120, gap: Math.max(0.5, h * 0.03), alpha: 0.2 } });
      }
      return;
    }
    if (kind === 'bare') {
      pad.line([[x, y], [x, y - h * 0.6]], { w: 1.6 });
      for (let i = 0; i < 5; i++) {
        const by = y - h * (0.35 + i * 0.12);
        const d = i % 2 ? 1 : -1;
        pad.line([[x, by], [x + d * h * 0.2, by - h * 0.15], [x + d * h * 0.28, by - h * 0.28]], { w: 0.8 });
      }
      return;
    }
    if (kind === 'big') {
      // A large forest trunk, tall enough to hide behind.
      const tw = p.w || h * 0.16;
      const trunk = [[x - tw * 0.7, y], [x - tw / 2, y - h * 0.2], [x - tw * 0.45, y - h * 1.2], [x + tw * 0.45, y - h * 1.2], [x + tw / 2, y - h * 0.2], [x + tw * 0.75, y]];
      pad.shape(trunk, { fill: tone(p.tone == null ? 0.38 : p.tone), w: 1, hatch: { angle: 95, gap: Math.max(0.6, tw * 0.1), alpha: 0.28 } });
      for (let i = 0; i < 4; i++) {
        const by = y - h * (0.3 + i * 0.2);
        pad.line([[x - tw * 0.3, by], [x - tw * 0.1, by - h * 0.05]], { w: 0.5, alpha: 0.5 });
      }
      return;
    }
    pad.shape([[x - trunkW * 0.7, y], [x + trunkW * 0.7, y], [x + trunkW * 0.45, y - h * 0.45], [x - trunkW * 0.45, y - h * 0.45]], { fill: tone(0.45), w: 0.7 });
    const crown = [];
    const n = 11;
    for (let i = 0; i < n; i++) {
      const a = (i / n) * Math.PI * 2;
      const r = h * 0.3 * (0.85 + 0.25 * pad.rng());
      crown.push([x + Math.cos(a) * r * 1.05, y - h * 0.66 + Math.sin(a) * r * 0.9]);
    }
    pad.shape(curve(crown, true, 5), { fill: tone(p.tone == null ? 0.22 : p.tone, p.accent, 0.35), w: 0.8, hatch: { angle: 45, gap: Math.max(0.5, h * 0.035), alpha: 0.18 } });
  };

  ops.forest = (pad, p) => {
    const n = p.n || 10;
    const items = [];
    for (let i = 0; i < n; i++) {
      const x = p.x0 + ((p.x1 - p.x0) * (i + pad.rand(-0.3, 0.3))) / Math.max(1, n - 1);
      const y = p.y + pad.rand(-1, 1) * (p.spread || 1);
      items.push({ x, y, h: p.h * pad.rand(0.8, 1.15), kind: p.kind || 'pine', tone: p.tone });
    }
    items.sort((a, b) => a.y - b.y);
    for (const t of items) ops.tree(pad, t);
  };

  ops.bush = (pad, p) => {
    const { x, y, w } = p;
    const pts = [];
    const n = 9;
    for (let i = 0; i <= n; i++) {
      const t = i / n;
      pts.push([x - w / 2 + w * t, y - w * 0.35 * Math.sin(t * Math.PI) - pad.rand(0, w * 0.08)]);
    }
    pad.shape(curve(pts, false, 4).concat([[x + w / 2, y], [x - w / 2, y]]), { fill: tone(p.tone == null ? 0.25 : p.tone, p.accent, 0.4), w: 0.7, hatch: { angle: 40, gap: Math.max(0.5, w * 0.06), alpha: 0.16 } });
  };

  ops.flowers = (pad, p) => {
    const [x0, y0, x1, y1] = p.area;
    for (let i = 0; i < (p.n || 14); i++) {
      const x = pad.rand(x0, x1);
      const y = pad.rand(y0, y1);
      const s = (p.size || 0.8) * (0.6 + ((y - y0) / Math.max(1, y1 - y0)) * 0.9);
      pad.line([[x, y], [x, y + s * 2]], { w: 0.45, alpha: 0.6 });
      pad.shape(ellipse(x, y, s, s, 0, 8), { fill: p.accent ? tone(0.1, p.accent, 0.5) : tone(0.03), w: 0.5 });
    }
  };

  ops.cottage = (pad, p) => {
    const { x, y, h } = p;
    const w = p.w || h * 1.3;
    const wallTop = y - h * 0.55;
    pad.shape([[x - w / 2, y], [x + w / 2, y], [x + w / 2, wallTop], [x - w / 2, wallTop]], { fill: tone(0.07), w: 0.9 });
    if (p.chimney !== false) pad.shape([[x + w * 0.2, wallTop - h * 0.25], [x + w * 0.32, wallTop - h * 0.25], [x + w * 0.32, wallTop - h * 0.5], [x + w * 0.2, wallTop - h * 0.5]], { fill: tone(0.3), w: 0.8 });
    const roof = [[x - w * 0.62, wallTop + h * 0.02], [x, y - h], [x + w * 0.62, wallTop + h * 0.02]];
    pad.shape(roof, { fill: tone(0.35), w: 1, hatch: { angle: 70, gap: Math.max(0.6, h * 0.04), alpha: 0.3 } });
    const dw = w * 0.18;
    const doorX = x + (p.doorX == null ? -w * 0.15 : p.doorX * w);
    pad.shape([[doorX - dw / 2, y], [doorX + dw / 2, y], [doorX + dw / 2, y - h * 0.38], [doorX - dw / 2, y - h * 0.38]], { fill: tone(0.4), w: 0.9 });
    pad.fill(ellipse(doorX + dw * 0.3, y - h * 0.19, h * 0.012, h * 0.012, 0, 8), tone(0.9));
    const winX = x + w * 0.25;
    const wy = y - h * 0.36;
    pad.shape([[winX - w * 0.1, wy - h * 0.09], [winX + w * 0.1, wy - h * 0.09], [winX + w * 0.1, wy + h * 0.09], [winX - w * 0.1, wy + h * 0.09]], { fill: p.lit ? tone(0.05, 'amber', 0.55) : tone(0.15), w: 0.8 });
    pad.line([[winX, wy - h * 0.09], [winX, wy + h * 0.09]], { w: 0.6 });
    pad.line([[winX - w * 0.1, wy], [winX + w * 0.1, wy]], { w: 0.6 });
    if (p.smoke) {
      const sx = x + w * 0.26;
      const sy = wallTop - h * 0.55;
      pad.line(curve([[sx, sy], [sx - 1, sy - 3], [sx + 1.5, sy - 6], [sx - 0.5, sy - 9], [sx + 2, sy - 12]], false, 5), { w: 0.6, alpha: 0.5 });
    }
    if (p.bell) ops.doorbell(pad, { x: doorX + dw * 0.75, y: y - h * 0.24, h: h * 0.07, on: p.bellOn });
  };

  ops.building = (pad, p) => {
    const { x, y, w, h } = p;
    pad.shape([[x, y], [x + w, y], [x + w, y - h], [x, y - h]], { fill: tone(p.tone == null ? 0.12 : p.tone), w: 0.8 });
    const cols = p.cols || Math.max(2, Math.round(w / 4));
    const rows = p.rows || Math.max(2, Math.round(h / 5));
    const cw = w / cols;
    const rh = h / rows;
    for (let r = 0; r < rows - (p.door ? 1 : 0); r++) {
      for (let c = 0; c < cols; c++) {
        const wx = x + c * cw + cw * 0.25;
        const wy = y - h + r * rh + rh * 0.25;
        pad.shape([[wx, wy], [wx + cw * 0.5, wy], [wx + cw * 0.5, wy + rh * 0.5], [wx, wy + rh * 0.5]], { fill: p.lit && pad.rng() > 0.5 ? tone(0.04, 'amber', 0.5) : tone(0.3), w: 0.4, alpha: 0.5 });
      }
    }
    if (p.door) {
      const dw = Math.min(w * 0.3, 6);
      pad.shape([[x + w / 2 - dw / 2, y], [x + w / 2 + dw / 2, y], [x + w / 2 + dw / 2, y - rh * 0.85], [x + w / 2 - dw / 2, y - rh * 0.85]], { fill: tone(0.4), w: 0.7 });
    }
  };

  ops.skyline = (pad, p) => {
    let x = p.x0;
    while (x < p.x1) {
      const w = pad.rand(4, 9);
      const h = p.h * pad.rand(0.35, 1);
      ops.building(pad, { x, y: p.y, w, h, tone: p.tone == null ? 0.14 : p.tone, lit: p.lit, cols: Math.max(2, Math.round(w / 2.5)), rows: Math.round(h / 3) });
      x += w + pad.rand(-1, 0.5);
    }
    if (p.tower) {
      const [tx, th] = p.tower;
      const segs = 6;
      for (let i = 0; i < segs; i++) {
        const y0 = p.y - (th * 0.7 * i) / segs;
        const y1 = p.y - (th * 0.7 * (i + 1)) / segs;
        pad.shape([[tx - 3.4, y0], [tx + 3.4, y0], [tx + 2.2, y1], [tx - 2.2, y1]], { fill: tone(0.2), w: 0.7 });
      }
      pad.line([[tx, p.y - th * 0.7], [tx, p.y - th]], { w: 0.8 });
    }
  };

  ops.school = (pad, p) => {
    const { x, y, w, h } = p;
    ops.building(pad, { x, y, w, h, cols: 10, rows: 3, tone: 0.08 });
    pad.shape([[x + w * 0.42, y - h], [x + w * 0.58, y - h], [x + w * 0.58, y - h * 1.35], [x + w * 0.42, y - h * 1.35]], { fill: tone(0.1), w: 0.8 });
    pad.line(ellipse(x + w * 0.5, y - h * 1.18, w * 0.035, w * 0.035, 0, 16), { closed: true, w: 0.6 });
    // Gate pillars and an arch.
    const gx0 = p.gateX0 == null ? x + w * 0.3 : p.gateX0;
    const gx1 = p.gateX1 == null ? x + w * 0.7 : p.gateX1;
    const gy = p.gateY || y + 12;
    for (const gx of [gx0, gx1]) pad.shape([[gx - 1.5, gy], [gx + 1.5, gy], [gx + 1.5, gy - 16], [gx - 1.5, gy - 16]], { fill: tone(0.2), w: 0.9 });
    pad.shape([[gx0 - 2, gy - 16], [gx1 + 2, gy - 16], [gx1 + 2, gy - 19], [gx0 - 2, gy - 19]], { fill: tone(0.12), w: 0.9 });
  };

  ops.rails = (pad, p) => {
    const W = pad.W;
    pad.line([[-2, p.y], [W + 2, p.y]], { w: 1 });
    pad.line([[-2, p.y + 1.2], [W + 2, p.y + 1.2]], { w: 0.8 });
    for (let x = 0; x < W; x += 3) pad.line([[x, p.y + 0.4], [x - 0.8, p.y + 2.2]], { w: 0.5, alpha: 0.5 });
  };

  ops.train = (pad, p) => {
    const { x, y } = p;
    const carLen = p.carLen || 60;
    const ch = p.h || 16;
    const cars = p.cars || 2;
    const dir = p.dir || 1;
    for (let c = 0; c < cars; c++) {
      const x0 = x + c * (carLen + 1.2) * dir;
      const x1 = x0 + carLen * dir;
      const lo = Math.min(x0, x1);
      const hi = Math.max(x0, x1);
      const isHead = c === 0 && p.nose !== false;
      const body = isHead
        ? dir > 0
          ? [[lo, y - 2], [hi - ch * 0.2, y - 2], [hi, y - ch * 0.35], [hi - ch * 0.4, y - ch], [lo, y - ch]]
          : [[hi, y - 2], [lo + ch * 0.2, y - 2], [lo, y - ch * 0.35], [lo + ch * 0.4, y - ch], [hi, y - ch]]
        : [[lo, y - 2], [hi, y - 2], [hi, y - ch], [lo, y - ch]];
      pad.shape(body, { fill: tone(0.07), w: 0.9 });
      pad.fill([[lo, y - ch * 0.33], [hi, y - ch * 0.33], [hi, y - ch * 0.25], [lo, y - ch * 0.25]], tone(0.2, p.accent, 0.6));
      const wins = Math.floor(carLen / 7);
      for (let i = 0; i < wins; i++) {
        const wx = lo + 3 + i * 7;
        if (isHead && ((dir > 0 && wx > hi - ch * 0.6) || (dir < 0 && wx < lo + ch * 0.5))) continue;
        pad.shape([[wx, y - ch * 0.82], [wx + 4.6, y - ch * 0.82], [wx + 4.6, y - ch * 0.5], [wx, y - ch * 0.5]], { fill: tone(0.28), w: 0.5 });
      }
      for (const wx of [lo + 6, lo + 11, hi - 11, hi - 6]) pad.shape(ellipse(wx, y - 1.2, 1.6, 1.6, 0, 12), { fill: tone(0.5), w: 0.5 });
    }
    if (p.speed) for (let i = 0; i < 6; i++) {
      const yy = y - ch * (0.2 + i * 0.13);
      const sx = x - dir * pad.rand(3, 8);
      pad.line([[sx, yy], [sx - dir * pad.rand(8, 18), yy]], { w: 0.5, alpha: 0.5 });
    }
  };

  ops.platform = (pad, p) => {
    const W = pad.W;
    pad.shape([[-2, p.y], [W + 2, p.y], [W + 2, 102], [-2, 102]], { fill: tone(0.1), w: 0.8 });
    pad.line([[-2, p.y + 2], [W + 2, p.y + 2]], { w: 0.5, alpha: 0.6 });
    for (let x = 2; x < W; x += 6) pad.line([[x, p.y + 0.5], [x + 3, p.y + 0.5]], { w: 0.9, color: S.tone(0.2, 'amber', 0.7) });
    if (p.pillars) for (const px of p.pillars) {
      pad.shape([[px - 1.2, p.y], [px + 1.2, p.y], [px + 1.2, 0], [px - 1.2, 0]], { fill: tone(0.16), w: 0.7 });
    }
    if (p.roof) pad.shape([[-2, 0], [W + 2, 0], [W + 2, p.roof], [-2, p.roof]], { fill: tone(0.22), w: 0.8 });
  };

  // A one-point interior: back wall, floor, ceiling and side walls.
  ops.room = (pad, p) => {
    const W = pad.W;
    const [bx0, by0, bx1, by1] = p.back;
    const wall = tone(p.wall == null ? 0.06 : p.wall);
    const side = tone((p.wall == null ? 0.06 : p.wall) + 0.06);
    pad.fill([[-2, -2], [W + 2, -2], [W + 2, 102], [-2, 102]], side);
    pad.fill([[bx0, by1], [bx1, by1], [W + 2, 102], [-2, 102]], tone(p.floor == null ? 0.12 : p.floor));
    pad.fill([[-2, -2], [W + 2, -2], [bx1, by0], [bx0, by0]], tone(0.04));
    pad.shape([[bx0, by0], [bx1, by0], [bx1, by1], [bx0, by1]], { fill: wall, w: 0.8 });
    pad.line([[bx0, by0], [-2, -2]], { w: 0.8 });
    pad.line([[bx1, by0], [W + 2, -2]], { w: 0.8 });
    pad.line([[bx0, by1], [-2, 102]], { w: 0.8 });
    pad.line([[bx1, by1], [W + 2, 102]], { w: 0.8 });
    if (p.boards) {
      for (let i = 1; i < 8; i++) {
        const t = i / 8;
        const xb = bx0 + (bx1 - bx0) * t;
        pad.line([[xb, by1], [-2 + (W + 4) * t, 102]], { w: 0.4, alpha: 0.3 });
      }
    }
  };

  ops.window = (pad, p) => {
    const { x, y, w, h } = p;
    pad.shape([[x, y], [x + w, y], [x + w, y + h], [x, y + h]], { fill: tone(0.02), w: 0.9 });
    if (p.view) {
      pad.enter([x, y, w, h]);
      S.drawScene(pad, p.view);
      pad.leave();
      pad.line([[x, y], [x + w, y], [x + w, y + h], [x, y + h]], { closed: true, w: 0.9 });
    }
    if (p.blinds) for (let i = 1; i < 8; i++) pad.line([[x, y + (h * i) / 8], [x + w, y + (h * i) / 8]], { w: 0.5, alpha: 0.45 });
    if (p.cross !== false) {
      pad.line([[x + w / 2, y], [x + w / 2, y + h]], { w: 0.8 });
      pad.line([[x, y + h / 2], [x + w, y + h / 2]], { w: 0.8 });
    }
    if (p.curtains) {
      pad.shape([[x - 1, y - 1], [x + w * 0.16, y - 1], [x + w * 0.1, y + h + 1], [x - 1.5, y + h + 1]], { fill: tone(0.18, p.accent, 0.4), w: 0.7 });
      pad.shape([[x + w + 1, y - 1], [x + w * 0.84, y - 1], [x + w * 0.9, y + h + 1], [x + w + 1.5, y + h + 1]], { fill: tone(0.18, p.accent, 0.4), w: 0.7 });
    }
  };

  ops.door = (pad, p) => {
    const { x, y, w, h } = p;
    pad.shape([[x, y], [x + w, y], [x + w, y - h], [x, y - h]], { fill: tone(p.tone == null ? 0.3 : p.tone), w: 1 });
    pad.line([[x + w * 0.12, y - h * 0.08], [x + w * 0.88, y - h * 0.08], [x + w * 0.88, y - h * 0.45], [x + w * 0.12, y - h * 0.45]], { closed: true, w: 0.5, alpha: 0.5 });
    pad.line([[x + w * 0.12, y - h * 0.55], [x + w * 0.88, y - h * 0.55], [x + w * 0.88, y - h * 0.92], [x + w * 0.12, y - h * 0.92]], { closed: true, w: 0.5, alpha: 0.5 });
    const kx = p.knob === 'left' ? x + w * 0.12 : x + w * 0.88;
    pad.shape(ellipse(kx, y - h * 0.5, w * 0.04, w * 0.04, 0, 10), { fill: tone(0.6), w: 0.6 });
    if (p.chain) pad.line(curve([[x + w * 0.9, y - h * 0.62], [x + w * 1.05, y - h * 0.55], [x + w * 1.2, y - h * 0.63]], false, 5), { w: 0.7 });
  };

  ops.table = (pad, p) => {
    const { x, y, w } = p;
    const h = p.h || w * 0.35;
    const depth = p.depth == null ? h * 0.35 : p.depth;
    pad.shape([[x - w / 2, y - h], [x + w / 2, y - h], [x + w / 2 - depth * 0.3, y - h - depth], [x - w / 2 + depth * 0.3, y - h - depth]], { fill: tone(p.tone == null ? 0.12 : p.tone), w: 0.9 });
    pad.shape([[x - w / 2, y - h], [x + w / 2, y - h], [x + w / 2, y - h + h * 0.12], [x - w / 2, y - h + h * 0.12]], { fill: tone(0.3), w: 0.8 });
    if (p.cloth) pad.shape([[x - w / 2, y - h], [x + w / 2, y - h], [x + w / 2 + 1, y - h * 0.35], [x - w / 2 - 1, y - h * 0.35]], { fill: tone(0.04), w: 0.8 });
    for (const lx of [x - w / 2 + 1, x + w / 2 - 1]) pad.line([[lx, y - h + h * 0.12], [lx, y]], { w: 1.2 });
  };

  ops.chair = (pad, p) => {
    const { x, y, h } = p;
    const d = p.dir || 1;
    const seat = y - h * 0.45;
    pad.shape([[x - h * 0.2, seat], [x + h * 0.2, seat], [x + h * 0.2, seat + h * 0.06], [x - h * 0.2, seat + h * 0.06]], { fill: tone(0.3), w: 0.8 });
    pad.line([[x - d * h * 0.2, seat], [x - d * h * 0.24, y - h]], { w: 1.2 });
    pad.line([[x - h * 0.17, seat + h * 0.06], [x - h * 0.17, y]], { w: 1 });
    pad.line([[x + h * 0.17, seat + h * 0.06], [x + h * 0.17, y]], { w: 1 });
  };

  ops.armchair = (pad, p) => {
    const { x, y, h } = p;
    const w = h * 0.9;
    pad.shape(curve([[x - w / 2, y], [x - w / 2, y - h * 0.9], [x, y - h], [x + w / 2, y - h * 0.9], [x + w / 2, y]], false, 6), { fill: tone(0.3, p.accent, 0.4), w: 1 });
    pad.shape([[x - w * 0.58, y - h * 0.5], [x - w * 0.36, y - h * 0.52], [x - w * 0.36, y], [x - w * 0.58, y]], { fill: tone(0.36, p.accent, 0.4), w: 0.9 });
    pad.shape([[x + w * 0.58, y - h * 0.5], [x + w * 0.36, y - h * 0.52], [x + w * 0.36, y], [x + w * 0.58, y]], { fill: tone(0.36, p.accent, 0.4), w: 0.9 });
  };

  ops.bed = (pad, p) => {
    const { x, y, w } = p;
    const h = p.h || w * 0.3;
    const head = p.headAt === 'right' ? 1 : -1;
    const hx = x + (head * w) / 2;
    pad.shape([[hx, y], [hx + head * 2, y], [hx + head * 2, y - h * 1.6], [hx, y - h * 1.6]], { fill: tone(p.hospital ? 0.15 : 0.4), w: 1 });
    pad.shape([[x - w / 2, y - h * 0.35], [x + w / 2, y - h * 0.35], [x + w / 2, y - h], [x - w / 2, y - h]], { fill: tone(0.08), w: 0.9 });
    // Pillow, the sleeper's head and shoulders on it, then the blanket.
    const pillowX = hx - head * w * 0.12;
    pad.shape(ellipse(pillowX, y - h * 1.05, w * 0.11, h * 0.28, 0, 18), { fill: tone(0.03), w: 0.8 });
    if (p.sleeper) {
      const r = h * 0.3;
      S.drawFigure(pad, Object.assign({ bust: true, facing: 'f', head: head < 0 ? 'r' : 'l', shadow: false }, p.sleeper, { headAt: [pillowX - head * r * 0.3, y - h * 1.05 - r * 0.55, r], rot: head < 0 ? -90 : 90, rotAbout: 'head' }));
    }
    const bx0 = hx - head * w * 0.2;
    const bx1 = x - (head * w) / 2;
    pad.shape(curve([[bx0, y - h * 0.35], [bx0, y - h * (p.lump || 1.35)], [(bx0 + bx1) / 2, y - h * (p.lump ? p.lump * 0.9 : 1.2)], [bx1, y - h * 1.1], [bx1, y - h * 0.35]], false, 6), {
      fill: tone(0.14, p.accent, 0.4),
      w: 0.9,
    });
    pad.line([[bx0 - head * w * 0.02, y - h * 1.15], [bx0 + head * w * 0.15, y - h * 1.2]], { w: 0.5, alpha: 0.5 });
    if (p.hospital) {
      pad.line([[x - w * 0.25, y - h * 1.25], [x + w * 0.25, y - h * 1.25]], { w: 0.8 });
      for (let i = 0; i <= 4; i++) pad.line([[x - w * 0.25 + (w * 0.5 * i) / 4, y - h * 1.25], [x - w * 0.25 + (w * 0.5 * i) / 4, y - h * 0.95]], { w: 0.6 });
    }
    for (const lx of [x - w / 2 + 1, x + w / 2 - 1]) pad.line([[lx, y - h * 0.35], [lx, y]], { w: 1.1 });
  };

  ops.ivstand = (pad, p) => {
    const { x, y, h } = p;
    pad.line([[x, y], [x, y - h]], { w: 1 });
    pad.line([[x - h * 0.12, y], [x + h * 0.12, y]], { w: 1 });
    pad.line([[x - h * 0.1, y - h], [x + h * 0.1, y - h]], { w: 0.8 });
    pad.shape([[x + h * 0.04, y - h * 0.98], [x + h * 0.12, y - h * 0.98], [x + h * 0.12, y - h * 0.8], [x + h * 0.04, y - h * 0.8]], { fill: tone(0.05, 'blue', 0.2), w: 0.6 });
    pad.line(curve([[x + h * 0.08, y - h * 0.8], [x + h * 0.1, y - h * 0.5], [x + h * 0.3, y - h * 0.4]], false, 5), { w: 0.5, alpha: 0.6 });
  };

  ops.track = (pad, p) => {
    const W = pad.W;
    const y0 = p.y;
    pad.fill([[-2, y0], [W + 2, y0], [W + 2, 102], [-2, 102]], tone(0.16, 'amber', 0.25));
    const lanes = p.lanes || 5;
    for (let i = 0; i <= lanes; i++) {
      const t = i / lanes;
      const y = y0 + (100 - y0) * Math.pow(t, 1.6);
      pad.line([[-2, y], [W + 2, y]], { w: 0.5 + t, color: S.tone(0.0) });
      pad.line([[-2, y], [W + 2, y]], { w: 0.4, alpha: 0.4 });
    }
  };

  ops.finishTape = (pad, p) => {
    pad.line([[p.x0, p.y0], [p.x1, p.y1]], { w: 1.4, color: S.tone(0.1, 'red', 0.8) });
    pad.line([[p.x0, p.y0 - 12], [p.x0, p.y0 + 14]], { w: 1 });
    pad.line([[p.x1, p.y1 - 12], [p.x1, p.y1 + 14]], { w: 1 });
  };

  ops.fence = (pad, p) => {
    for (let x = p.x0; x <= p.x1; x += p.gap || 4) pad.line([[x, p.y], [x, p.y - p.h]], { w: 0.8 });
    pad.line([[p.x0, p.y - p.h * 0.7], [p.x1, p.y - p.h * 0.7]], { w: 0.8 });
    pad.line([[p.x0, p.y - p.h * 0.3], [p.x1, p.y - p.h * 0.3]], { w: 0.8 });
  };

  // Stone steps at the edge of a field, in perspective.
  ops.steps = (pad, p) => {
    const { x, y, w } = p;
    const n = p.n || 4;
    for (let i = n - 1; i >= 0; i--) {
      const t = i / n;
      const yy = y - i * (w * 0.09);
      const ww = w * (1 - t * 0.35);
      pad.shape([[x - ww / 2, yy], [x + ww / 2, yy], [x + ww / 2 - w * 0.02, yy - w * 0.09], [x - ww / 2 + w * 0.02, yy - w * 0.09]], { fill: tone(0.18 + t * 0.05), w: 0.8 });
    }
  };

  // A photo studio: infinity cove, softboxes on stands, a tabletop set and
  // the camera on its tripod.
  ops.studio = (pad) => {
    const W = pad.W;
    pad.fill([[-2, -2], [W + 2, -2], [W + 2, 102], [-2, 102]], tone(0.3));
    const cove = S.curve([[12, 8], [W - 12, 8], [W - 12, 58], [W - 24, 72], [24, 72], [12, 58]], true, 6);
    pad.shape(cove, { fill: tone(0.03), w: 0.8 });
    pad.fill([[-2, 72], [W + 2, 72], [W + 2, 102], [-2, 102]], tone(0.2));
    pad.line([[-2, 72], [W + 2, 72]], { w: 0.8 });
    S.ops.table(pad, { x: W / 2, y: 84, w: 52, h: 18, cloth: true, tone: 0.08 });
    S.ops.rock(pad, { x: W / 2, y: 66.5, w: 22, h: 8, tone: 0.3 });
    S.ops.bottle(pad, { x: W / 2, y: 62, h: 20, drops: 6 });
    for (const [sx, dir] of [[30, 1], [W - 30, -1]]) {
      pad.line([[sx, 96], [sx, 30]], { w: 1.1 });
      pad.line([[sx - 7, 98], [sx, 92], [sx + 7, 98]], { w: 1 });
      const box = [[sx - 9 * dir, 16], [sx + 9 * dir, 24], [sx + 9 * dir, 42], [sx - 9 * dir, 36]];
      pad.shape(box, { fill: tone(0.06, 'amber', 0.2), w: 1 });
      pad.line([[sx + 9 * dir, 24], [sx + 14 * dir, 33], [sx + 9 * dir, 42]], { w: 0.7, alpha: 0.6 });
    }
    pad.line([[W / 2 - 14, 100], [W / 2, 78], [W / 2 + 14, 100]], { w: 1.1 });
    pad.line([[W / 2, 78], [W / 2, 100]], { w: 1 });
    pad.shape([[W / 2 - 7, 70], [W / 2 + 5, 70], [W / 2 + 5, 78], [W / 2 - 7, 78]], { fill: tone(0.7), w: 0.9 });
    pad.shape([[W / 2 + 5, 72], [W / 2 + 10, 71], [W / 2 + 10, 77], [W / 2 + 5, 76]], { fill: tone(0.5), w: 0.8 });
  };

  // Spectators behind a fence: heads and shoulders in a loose row.
  ops.crowd = (pad, p) => {
    const n = Math.round((p.x1 - p.x0) / (p.h * 0.55));
    for (let i = 0; i < n; i++) {
      const x = p.x0 + (i + pad.rand(-0.2, 0.2)) * (p.h * 0.55);
      const y = p.y + pad.rand(-0.5, 0.5);
      const hh = p.h * pad.rand(0.85, 1.1);
      pad.shape(S.arcPts(x, y, hh * 0.3, hh * 0.45, Math.PI, Math.PI * 2, 10), { fill: tone(pad.rand(0.1, 0.4)), w: 0.5 });
      pad.shape(ellipse(x, y - hh * 0.62, hh * 0.16, hh * 0.19, 0, 12), { fill: S.skinTone(0.04), w: 0.5 });
      if (pad.rng() > 0.6) pad.line([[x + hh * 0.25, y - hh * 0.3], [x + hh * 0.35, y - hh * 0.95]], { w: 0.6 });
    }
  };

  // Vertical wooden boards of a cottage wall.
  ops.planks = (pad, p) => {
    for (let x = p.x0; x <= p.x1; x += p.gap || 6) {
      pad.line([[x, -2], [x + pad.rand(-0.3, 0.3), 104]], { w: 0.6, alpha: 0.55 });
      for (let k = 0; k < 2; k++) {
        const y = pad.rand(5, 95);
        pad.line([[x + 1.5, y], [x + 1.5 + pad.rand(1, 2.5), y + pad.rand(-0.5, 0.5)]], { w: 0.45, alpha: 0.35 });
      }
    }
  };

  ops.rain = (pad, p) => {
    const W = pad.W;
    for (let i = 0; i < (p.n || 120); i++) {
      const x = pad.rand(-5, W + 5);
      const y = pad.rand(-5, 100);
      pad.line([[x, y], [x - 1.2, y + 4.5]], { w: 0.45, alpha: 0.35, passes: 1 });
    }
  };

  ops.mist = (pad, p) => {
    pad.band(p.y0, p.y1, tone(0.0), p.alpha == null ? 0.85 : p.alpha, 'both');
  };

  ops.light = (pad, p) => {
    const ctx = pad.ctx;
    ctx.save();
    ctx.globalAlpha = p.alpha == null ? 0.35 : p.alpha;
    for (let i = 0; i < (p.n || 5); i++) {
      const a = ((p.angle || 60) + i * (p.spread || 6) - ((p.n || 5) * (p.spread || 6)) / 2) * (Math.PI / 180);
      const len = p.len || 120;
      const w = p.w || 3;
      const x = p.x;
      const y = p.y;
      pad.fill(
        [
          [x, y],
          [x + Math.cos(a) * len - Math.sin(a) * w, y + Math.sin(a) * len + Math.cos(a) * w],
          [x + Math.cos(a) * len + Math.sin(a) * w, y + Math.sin(a) * len - Math.cos(a) * w],
        ],
        tone(0.0, 'amber', 0.35),
      );
    }
    ctx.restore();
  };

  ops.map = (pad, p) => {
    // A hand-drawn parking map: streets, a lot, the route and the meeting pin.
    const W = pad.W;
    pad.fill([[-2, -2], [W + 2, -2], [W + 2, 102], [-2, 102]], tone(0.04));
    for (const s of p.streets) {
      ops.road(pad, { pts: s.pts, w0: s.w || 6, w1: s.w || 6, tone: 0.16, dashes: s.main });
    }
    for (const b of p.blocks || []) pad.shape([[b[0], b[1]], [b[0] + b[2], b[1]], [b[0] + b[2], b[1] + b[3]], [b[0], b[1] + b[3]]], { fill: tone(0.1), w: 0.6, hatch: { angle: 45, gap: 2.2, alpha: 0.18 } });
    for (const lot of p.lots || []) {
      const [x, y, w, h] = lot;
      pad.shape([[x, y], [x + w, y], [x + w, y + h], [x, y + h]], { fill: tone(0.03, 'blue', 0.15), w: 0.9 });
      for (let i = 1; i < 6; i++) pad.line([[x + (w * i) / 6, y], [x + (w * i) / 6, y + h * 0.35]], { w: 0.5, alpha: 0.6 });
      pad.shape(ellipse(x + w / 2, y + h * 0.68, 5, 5, 0, 20), { fill: tone(0.1, 'blue', 0.8), w: 0.8 });
      pad.text('P', x + w / 2, y + h * 0.69, 6.5, { color: 'rgb(250,250,250)', family: 'sans-serif' });
    }
    if (p.route) {
      pad.line(p.route, { w: 2.2, color: S.tone(0.2, 'red', 0.75), wobble: 0.3 });
      const a = p.route[p.route.length - 2];
      const b = p.route[p.route.length - 1];
      ops.arrowHead(pad, a, b, 3.2, S.tone(0.2, 'red', 0.75));
    }
    if (p.pin) {
      const [x, y] = p.pin;
      pad.shape([[x, y], [x - 3, y - 5], [x, y - 8], [x + 3, y - 5]], { fill: tone(0.1, 'red', 0.85), w: 0.8 });
      pad.shape(ellipse(x, y - 5.4, 1.2, 1.2, 0, 10), { fill: tone(0.0), w: 0.5 });
    }
    if (p.north) {
      const [x, y] = p.north;
      pad.line([[x, y + 5], [x, y - 5]], { w: 1 });
      ops.arrowHead(pad, [x, y + 2], [x, y - 5], 2.4);
      pad.text('N', x, y - 9, 4.5, { family: 'sans-serif' });
    }
  };

  ops.arrowHead = (pad, a, b, size, color) => {
    const ang = Math.atan2(b[1] - a[1], b[0] - a[0]);
    const l = [b[0] - Math.cos(ang - 0.45) * size, b[1] - Math.sin(ang - 0.45) * size];
    const r = [b[0] - Math.cos(ang + 0.45) * size, b[1] - Math.sin(ang + 0.45) * size];
    pad.fill([l, b, r], color || S.inkColor(0.9));
  };
})(typeof window !== 'undefined' ? window : globalThis);

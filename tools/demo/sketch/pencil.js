// Pencil-and-marker primitives for the demo storyboard frames. Runs inside the
// headless browser: build.mjs loads the files of this folder as classic
// scripts, in the order listed there, and they share one namespace, `Sketch`.
//
// Scene units: the frame is 100 units high and 100 × aspect units wide, so a
// figure 40 units tall is 40 % of the frame height in every aspect.
(function (root) {
  const Sketch = (root.Sketch = root.Sketch || {});

  const PAPER = [248, 246, 240];
  const INK = [38, 36, 34];

  // Accent washes: one spot colour per sample, as storyboard artists do with
  // a single marker on an otherwise grey board.
  const ACCENTS = {
    red: [196, 52, 44],
    green: [84, 132, 64],
    teal: [52, 124, 134],
    amber: [214, 158, 58],
    blue: [70, 112, 168],
  };

  function mulberry32(seed) {
    let a = seed >>> 0;
    return function () {
      a = (a + 0x6d2b79f5) >>> 0;
      let t = a;
      t = Math.imul(t ^ (t >>> 15), t | 1);
      t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
  }

  function hashString(text) {
    let h = 2166136261;
    for (let i = 0; i < text.length; i++) {
      h ^= text.charCodeAt(i);
      h = Math.imul(h, 16777619);
    }
    return h >>> 0;
  }

  // Grey value v (0 = paper, 1 = ink), optionally tinted towards an accent.
  function tone(v, accent, strength) {
    let base = PAPER.map((p, i) => p + (INK[i] - p) * v);
    if (accent) {
      const a = ACCENTS[accent] || accent;
      const s = strength == null ? 0.85 : strength;
      base = base.map((c, i) => c + (a[i] - c) * s);
    }
    return `rgb(${base.map((c) => Math.round(c)).join(',')})`;
  }

  // Skin gets a breath of warmth so faces and hands part from the paper.
  function skinTone(v) {
    return tone(v + 0.03, 'amber', 0.14);
  }

  function inkColor(alpha) {
    return `rgba(${INK.join(',')},${alpha})`;
  }

  // Smooth 1-D value noise for line wobble.
  function makeNoise(rng) {
    const knots = Array.from({ length: 64 }, () => rng() * 2 - 1);
    return (t) => {
      const i = Math.floor(t);
      const f = t - i;
      const a = knots[((i % 64) + 64) % 64];
      const b = knots[(((i + 1) % 64) + 64) % 64];
      const s = f * f * (3 - 2 * f);
      return a + (b - a) * s;
    };
  }

  // Catmull-Rom through control points, giving a dense polyline.
  function curve(points, closed, steps) {
    const n = points.length;
    if (n < 3) return points.slice();
    const per = steps || 8;
    const out = [];
    const get = (i) => {
      if (closed) return points[((i % n) + n) % n];
      return points[Math.max(0, Math.min(n - 1, i))];
    };
    const last = closed ? n : n - 1;
    for (let i = 0; i < last; i++) {
      const p0 = get(i - 1);
      const p1 = get(i);
      const p2 = get(i + 1);
      const p3 = get(i + 2);
      for (let s = 0; s < per; s++) {
        const t = s / per;
        const t2 = t * t;
        const t3 = t2 * t;
        out.push([
          0.5 * (2 * p1[0] + (-p0[0] + p2[0]) * t + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2 + (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3),
          0.5 * (2 * p1[1] + (-p0[1] + p2[1]) * t + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2 + (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3),
        ]);
      }
    }
    if (!closed) out.push(points[n - 1]);
    return out;
  }

  function ellipse(cx, cy, rx, ry, rot, count) {
    const n = count || 36;
    const c = Math.cos(rot || 0);
    const s = Math.sin(rot || 0);
    const out = [];
    for (let i = 0; i < n; i++) {
      const a = (i / n) * Math.PI * 2;
      const x = Math.cos(a) * rx;
      const y = Math.sin(a) * ry;
      out.push([cx + x * c - y * s, cy + x * s + y * c]);
    }
    return out;
  }

  function arcPts(cx, cy, rx, ry, a0, a1, count) {
    const n = count || 16;
    const out = [];
    for (let i = 0; i <= n; i++) {
      const a = a0 + ((a1 - a0) * i) / n;
      out.push([cx + Math.cos(a) * rx, cy + Math.sin(a) * ry]);
    }
    return out;
  }

  // Outline of a limb segment: a tapered capsule from a (radius ra) to b (rb).
  function capsule(a, b, ra, rb) {
    const dx = b[0] - a[0];
    const dy = b[1] - a[1];
    const ang = Math.atan2(dy, dx);
    const out = [];
    const steps = 10;
    for (let i = 0; i <= steps; i++) {
      const t = ang + Math.PI / 2 + (Math.PI * i) / steps;
      out.push([a[0] + Math.cos(t) * ra, a[1] + Math.sin(t) * ra]);
    }
    for (let i = 0; i <= steps; i++) {
      const t = ang - Math.PI / 2 + (Math.PI * i) / steps;
      out.push([b[0] + Math.cos(t) * rb, b[1] + Math.sin(t) * rb]);
    }
    return out;
  }

  function rotatePts(points, cx, cy, deg) {
    const r = (deg * Math.PI) / 180;
    const c = Math.cos(r);
    const s = Math.sin(r);
    return points.map(([x, y]) => [cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c]);
  }

  // One drawing surface: the canvas context plus the unit scale and a seeded
  // random source, so the same scene always gives the same pixels.
  class Pad {
    constructor(ctx, widthPx, heightPx, seed) {
      this.ctx = ctx;
      this.wpx = widthPx;
      this.hpx = heightPx;
      this.u = heightPx / 100;
      this.W = (100 * widthPx) / heightPx;
      this.rng = mulberry32(seed);
      // Line weight follows the frame's short side so that portrait and
      // landscape frames carry the same pencil.
      this.lw = Math.max(1.1, (Math.min(widthPx, heightPx) / 360) * 1.45);
      this.stack = [];
    }

    rand(a, b) {
      return a + (b - a) * this.rng();
    }

    px(p) {
      return [p[0] * this.u, p[1] * this.u];
    }

    // Nested scenes (a phone screen, a window view) get their own unit space
    // inside a rectangle of the current one.
    enter(rect) {
      const [x, y, w, h] = rect;
      const ctx = this.ctx;
      ctx.save();
      ctx.beginPath();
      ctx.rect(x * this.u, y * this.u, w * this.u, h * this.u);
      ctx.clip();
      ctx.translate(x * this.u, y * this.u);
      this.stack.push({ u: this.u, W: this.W, lw: this.lw });
      const u = (h * this.u) / 100;
      this.W = (100 * w) / h;
      this.lw = Math.max(0.8, this.lw * Math.min(1, Math.sqrt(u / this.u) * 1.1));
      this.u = u;
    }

    leave() {
      const s = this.stack.pop();
      this.u = s.u;
      this.W = s.W;
      this.lw = s.lw;
      this.ctx.restore();
    }

    path(points, closed) {
      const ctx = this.ctx;
      ctx.beginPath();
      points.forEach((p, i) => {
        const [x, y] = this.px(p);
        if (i === 0) ctx.moveTo(x, y);
        else ctx.lineTo(x, y);
      });
      if (closed) ctx.closePath();
    }

    fill(points, color, alpha) {
      const ctx = this.ctx;
      ctx.save();
      if (alpha != null) ctx.globalAlpha = alpha;
      ctx.fillStyle = color;
      this.path(points, true);
      ctx.fill();
      ctx.restore();
    }

    // A wash: marker tone laid with multiply so the lines underneath show.
    wash(points, color, alpha) {
      const ctx = this.ctx;
      ctx.save();
      ctx.globalCompositeOperation = 'multiply';
      ctx.globalAlpha = alpha == null ? 1 : alpha;
      ctx.fillStyle = color;
      this.path(points, true);
      ctx.fill();
      ctx.restore();
    }

    // The pencil line: resampled, nudged sideways by smooth noise, drawn twice
    // (a firm pass and a light, slightly wandering second pass).
    line(points, opts) {
      const o = opts || {};
      if (points.length < 2) return;
      const ctx = this.ctx;
      const pxPts = points.map((p) => this.px(p));
      if (o.closed) pxPts.push(pxPts[0]);
      const dense = [];
      const step = 5;
      for (let i = 0; i < pxPts.length - 1; i++) {
        const [x0, y0] = pxPts[i];
        const [x1, y1] = pxPts[i + 1];
        const len = Math.hypot(x1 - x0, y1 - y0);
        const n = Math.max(1, Math.ceil(len / step));
        for (let k = 0; k < n; k++) {
          const t = k / n;
          dense.push([x0 + (x1 - x0) * t, y0 + (y1 - y0) * t]);
        }
      }
      dense.push(pxPts[pxPts.length - 1]);
      const width = (o.w == null ? 1 : o.w) * this.lw;
      const wobble = (o.wobble == null ? 1 : o.wobble) * Math.max(0.8, this.lw * 0.75);
      const passes = o.passes || 2;
      const overshoot = o.overshoot ? o.overshoot * this.lw * 2 : 0;
      for (let pass = 0; pass < passes; pass++) {
        const noise = makeNoise(this.rng);
        const off = this.rng() * 40;
        ctx.save();
        ctx.lineCap = 'round';
        ctx.lineJoin = 'round';
        ctx.strokeStyle = o.color || inkColor(pass === 0 ? (o.alpha == null ? 0.9 : o.alpha) : (o.alpha == null ? 0.9 : o.alpha) * 0.42);
        ctx.lineWidth = pass === 0 ? width : width * 0.55;
        ctx.beginPath();
        let dist = 0;
        const amp = pass === 0 ? wobble : wobble * 2.2;
        for (let i = 0; i < dense.length; i++) {
          const prev = dense[Math.max(0, i - 1)];
          const next = dense[Math.min(dense.length - 1, i + 1)];
          if (i > 0) dist += Math.hypot(dense[i][0] - prev[0], dense[i][1] - prev[1]);
          let nx = -(next[1] - prev[1]);
          let ny = next[0] - prev[0];
          const nl = Math.hypot(nx, ny) || 1;
          nx /= nl;
          ny /= nl;
          const d = noise(off + dist / 30) * amp + (pass === 0 ? 0 : amp * 0.35);
          let x = dense[i][0] + nx * d;
          let y = dense[i][1] + ny * d;
          if (overshoot && (i === 0 || i === dense.length - 1)) {
            const tx = next[0] - prev[0];
            const ty = next[1] - prev[1];
            const tl = Math.hypot(tx, ty) || 1;
            const sgn = i === 0 ? -1 : 1;
            x += (tx / tl) * overshoot * sgn * (pass === 0 ? 0.6 : 1.2);
            y += (ty / tl) * overshoot * sgn * (pass === 0 ? 0.6 : 1.2);
          }
          if (i === 0) ctx.moveTo(x, y);
          else ctx.lineTo(x, y);
        }
        ctx.stroke();
        ctx.restore();
      }
    }

    // A filled and outlined shape; fill is opaque so it hides what is behind.
    shape(points, opts) {
      const o = opts || {};
      if (o.fill) this.fill(points, o.fill);
      if (o.wash) this.wash(points, o.wash, o.washAlpha);
      if (o.hatch) this.hatch(points, o.hatch);
      if (o.stroke !== false) this.line(points, { closed: true, w: o.w, alpha: o.alpha, wobble: o.wobble });
    }

    // Parallel pencil hatching clipped to a shape.
    hatch(points, opts) {
      const o = opts || {};
      const ctx = this.ctx;
      const angle = ((o.angle == null ? 50 : o.angle) * Math.PI) / 180;
      const gap = (o.gap == null ? 1.4 : o.gap) * this.u;
      const xs = points.map((p) => p[0] * this.u);
      const ys = points.map((p) => p[1] * this.u);
      const minX = Math.min(...xs);
      const maxX = Math.max(...xs);
      const minY = Math.min(...ys);
      const maxY = Math.max(...ys);
      const cx = (minX + maxX) / 2;
      const cy = (minY + maxY) / 2;
      const r = Math.hypot(maxX - minX, maxY - minY) / 2 + gap;
      ctx.save();
      this.path(points, true);
      ctx.clip();
      ctx.strokeStyle = inkColor(o.alpha == null ? 0.35 : o.alpha);
      ctx.lineWidth = this.lw * (o.w == null ? 0.55 : o.w);
      ctx.lineCap = 'round';
      const dx = Math.cos(angle);
      const dy = Math.sin(angle);
      ctx.beginPath();
      for (let d = -r; d <= r; d += gap) {
        const j = (this.rng() - 0.5) * gap * 0.35;
        const ox = cx + -dy * (d + j);
        const oy = cy + dx * (d + j);
        const l0 = r * (0.85 + this.rng() * 0.15);
        ctx.moveTo(ox - dx * l0, oy - dy * l0);
        ctx.lineTo(ox + dx * l0, oy + dy * l0);
      }
      ctx.stroke();
      ctx.restore();
    }

    // A soft-edged wash, for mist, glow and light.
    glow(cx, cy, r, color, alpha) {
      const ctx = this.ctx;
      const g = ctx.createRadialGradient(cx * this.u, cy * this.u, 0, cx * this.u, cy * this.u, r * this.u);
      g.addColorStop(0, color);
      g.addColorStop(1, color.replace(/rgb\(([^)]+)\)/, 'rgba($1,0)'));
      ctx.save();
      ctx.globalAlpha = alpha == null ? 1 : alpha;
      ctx.fillStyle = g;
      ctx.fillRect((cx - r) * this.u, (cy - r) * this.u, 2 * r * this.u, 2 * r * this.u);
      ctx.restore();
    }

    band(y0, y1, color, alpha, fadeUp) {
      const ctx = this.ctx;
      const g = ctx.createLinearGradient(0, y0 * this.u, 0, y1 * this.u);
      const clear = color.replace(/rgb\(([^)]+)\)/, 'rgba($1,0)');
      if (fadeUp === 'both') {
        g.addColorStop(0, clear);
        g.addColorStop(0.5, color);
        g.addColorStop(1, clear);
      } else if (fadeUp) {
        g.addColorStop(0, clear);
        g.addColorStop(1, color);
      } else {
        g.addColorStop(0, color);
        g.addColorStop(1, clear);
      }
      ctx.save();
      ctx.globalAlpha = alpha == null ? 1 : alpha;
      ctx.fillStyle = g;
      ctx.fillRect(0, y0 * this.u, this.W * this.u, (y1 - y0) * this.u);
      ctx.restore();
    }

    text(str, x, y, size, opts) {
      const o = opts || {};
      const ctx = this.ctx;
      ctx.save();
      ctx.fillStyle = o.color || inkColor(0.85);
      ctx.font = `${o.weight || 700} ${size * this.u}px ${o.family || '"Noto Sans CJK TC", "Noto Sans", sans-serif'}`;
      ctx.textAlign = o.align || 'center';
      ctx.textBaseline = 'middle';
      if (o.spacing) ctx.letterSpacing = `${o.spacing * this.u}px`;
      ctx.fillText(str, x * this.u, y * this.u);
      ctx.restore();
    }
  }

  Object.assign(Sketch, {
    PAPER,
    INK,
    ACCENTS,
    Pad,
    tone,
    skinTone,
    inkColor,
    curve,
    ellipse,
    arcPts,
    capsule,
    rotatePts,
    hashString,
    mulberry32,
    ops: Sketch.ops || {},
  });
})(typeof window !== 'undefined' ? window : globalThis);

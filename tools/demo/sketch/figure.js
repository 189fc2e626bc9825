// People (and one upright fairy-tale wolf) for the demo frames: a small
// skeleton posed by joint angles or by hand and foot targets, dressed with
// pencil outlines and marker tones.
(function (root) {
  const S = root.Sketch;
  const { tone, skinTone, ellipse, curve, arcPts } = S;

  // Proportions as fractions of the standing height.
  const BUILDS = {
    adult: { head: 0.13, neck: 0.022, shoulder: 0.18, hip: 0.5, thigh: 0.245, shin: 0.235, upperArm: 0.17, forearm: 0.15, chest: 0.12, waist: 0.095, width: 0.23, limb: 0.034 },
    child: { head: 0.17, neck: 0.018, shoulder: 0.22, hip: 0.53, thigh: 0.225, shin: 0.215, upperArm: 0.15, forearm: 0.13, chest: 0.13, waist: 0.12, width: 0.24, limb: 0.04 },
    old: { head: 0.135, neck: 0.02, shoulder: 0.19, hip: 0.51, thigh: 0.24, shin: 0.23, upperArm: 0.165, forearm: 0.145, chest: 0.13, waist: 0.115, width: 0.235, limb: 0.035 },
  };

  // Angles in degrees from straight down; positive swings towards where the
  // figure faces. n = near limb, f = far limb; [upper, lower].
  const POSES = {
    stand: { lean: 0, legs: { n: [3, 0], f: [-3, -2] }, arms: { n: [-4, 4], f: [6, 14] } },
    walk: { lean: 3, legs: { n: [24, 6], f: [-18, -38] }, arms: { n: [-22, -6], f: [22, 42] } },
    run: { lean: 14, legs: { n: [38, 4], f: [-22, -95] }, arms: { n: [-45, 45], f: [55, 125] } },
    sit: { lean: -2, seat: 0.27, legs: { n: [88, 2], f: [84, -4] }, arms: { n: [18, 78], f: [24, 84] } },
    sitGround: { lean: 8, seat: 0.03, legs: { n: [118, -18], f: [110, -24] }, arms: { n: [34, 100], f: [40, 108] } },
    ride: { lean: 40, legs: { n: [62, -12], f: [18, -22] }, arms: { n: [62, 78], f: [58, 74] } },
    reach: { lean: 6, legs: { n: [8, 0], f: [-6, -4] }, arms: { n: [72, 86], f: [10, 24] } },
    give: { lean: 12, legs: { n: [10, 0], f: [-6, -6] }, arms: { n: [40, 92], f: [34, 84] } },
    hold: { lean: 0, legs: { n: [3, 0], f: [-3, -2] }, arms: { n: [12, 110], f: [6, 14] } },
    drink: { lean: -6, headTilt: -28, legs: { n: [4, 0], f: [-4, -2] }, arms: { n: [75, 165], f: [4, 14] } },
    wave: { lean: 0, legs: { n: [3, 0], f: [-3, -2] }, arms: { n: [150, 172], f: [6, 14] } },
    point: { lean: 2, legs: { n: [6, 0], f: [-4, -2] }, arms: { n: [88, 92], f: [6, 14] } },
    kneel: { lean: 6, seat: 0.3, legs: { n: [88, 2], f: [-4, -96] }, arms: { n: [52, 90], f: [40, 80] } },
    crouch: { lean: 22, seat: 0.22, legs: { n: [112, -14], f: [96, -30] }, arms: { n: [40, 80], f: [30, 70] } },
    carry: { lean: 2, legs: { n: [20, 6], f: [-16, -34] }, arms: { n: [-6, 62], f: [24, 40] } },
    skip: { lean: 6, legs: { n: [70, 10], f: [-20, -50] }, arms: { n: [-10, 70], f: [40, 90] } },
    knock: { lean: 6, legs: { n: [6, 0], f: [-6, -4] }, arms: { n: [70, 140], f: [10, 20] } },
    hug: { lean: 8, legs: { n: [8, 0], f: [-6, -4] }, arms: { n: [62, 118], f: [66, 124] } },
    phone: { lean: -2, seat: 0.27, legs: { n: [88, 2], f: [84, -4] }, arms: { n: [40, 140], f: [30, 128] } },
    slump: { lean: 18, headTilt: 24, seat: 0.03, legs: { n: [104, -10], f: [98, -16] }, arms: { n: [20, 60], f: [26, 66] } },
    lookUp: { lean: -4, headTilt: -20, legs: { n: [3, 0], f: [-3, -2] }, arms: { n: [-4, 4], f: [6, 14] } },
    sneak: { lean: 24, legs: { n: [40, -10], f: [-12, -40] }, arms: { n: [60, 110], f: [40, 100] } },
  };

  // Front-facing poses: angles spread outwards ([upper, lower]); armsR for the
  // figure's right arm (on the viewer's left) when it differs.
  const FRONT_POSES = {
    stand: { legs: [4, 2], arms: [9, 5] },
    hold: { legs: [4, 2], arms: [9, 5], armsR: [14, -75] },
    holdBoth: { legs: [4, 2], arms: [16, -78], armsR: [16, -78] },
    wave: { legs: [4, 2], arms: [9, 5], armsR: [135, 165] },
    cheer: { legs: [9, 4], arms: [140, 158], armsR: [140, 158] },
    sit: { seat: 0.27, legs: [6, 2], arms: [14, -60], armsR: [14, -60] },
    sitGround: { seat: 0.03, legs: [70, 10], arms: [20, -40], armsR: [20, -40] },
    drink: { legs: [4, 2], arms: [9, 5], armsR: [28, -160] },
    fist: { legs: [6, 3], arms: [9, 5], armsR: [30, -150] },
    phone: { seat: 0.27, legs: [6, 2], arms: [18, -95], armsR: [18, -95] },
    arms: { legs: [5, 2], arms: [22, -95], armsR: [22, -95] },
  };

  const POSES_FRONT_SEATED = new Set(['sit', 'sitGround', 'phone']);

  const DEFAULT_LOOK = {
    man: { build: 'adult', hair: 'short', top: 0.14, bottom: 0.42, skin: 0.03, hairTone: 0.72, shoes: 0.62 },
    woman: { build: 'adult', hair: 'long', top: 0.1, bottom: 0.3, skin: 0.03, hairTone: 0.74, shoes: 0.55, narrow: true },
    girl: { build: 'child', hair: 'bob', top: 0.1, bottom: 0.35, skin: 0.02, hairTone: 0.74, shoes: 0.5, narrow: true },
    boy: { build: 'child', hair: 'short', top: 0.18, bottom: 0.45, skin: 0.02, hairTone: 0.74, shoes: 0.55 },
    oldman: { build: 'old', hair: 'bald', top: 0.12, bottom: 0.4, skin: 0.04, hairTone: 0.2, shoes: 0.55, wrinkles: true },
    oldwoman: { build: 'old', hair: 'bun', top: 0.16, bottom: 0.3, skin: 0.04, hairTone: 0.16, shoes: 0.5, narrow: true, wrinkles: true },
    wolf: { build: 'adult', hair: 'wolf', top: 0.44, bottom: 0.44, skin: 0.44, hairTone: 0.5, shoes: 0.5, fur: true },
  };

  function limbEnd(from, deg, len, dir) {
    const r = (deg * Math.PI) / 180;
    return [from[0] + Math.sin(r) * len * dir, from[1] + Math.cos(r) * len];
  }

  // Two-bone reach: the middle joint of a limb from root to target, bending
  // towards `prefer`.
  function solve(rootPt, target, l1, l2, prefer) {
    const dx = target[0] - rootPt[0];
    const dy = target[1] - rootPt[1];
    const d = Math.max(1e-6, Math.min(l1 + l2 - 1e-4, Math.hypot(dx, dy)));
    const base = Math.atan2(dy, dx);
    const a = Math.acos(Math.max(-1, Math.min(1, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d))));
    const cands = [base + a, base - a].map((t) => [rootPt[0] + Math.cos(t) * l1, rootPt[1] + Math.sin(t) * l1]);
    const mid = [(rootPt[0] + target[0]) / 2, (rootPt[1] + target[1]) / 2];
    const score = (c) => (c[0] - mid[0]) * prefer[0] + (c[1] - mid[1]) * prefer[1];
    const joint = score(cands[0]) >= score(cands[1]) ? cands[0] : cands[1];
    const ex = target[0] - joint[0];
    const ey = target[1] - joint[1];
    const el = Math.hypot(ex, ey) || 1;
    return [joint, [joint[0] + (ex / el) * l2, joint[1] + (ey / el) * l2]];
  }

  // One smooth outline round a chain of joints with a radius at each joint.
  function limbOutline(pts, radii) {
    const n = pts.length;
    const left = [];
    const right = [];
    for (let i = 0; i < n; i++) {
      const a = pts[Math.max(0, i - 1)];
      const b = pts[Math.min(n - 1, i + 1)];
      let nx = -(b[1] - a[1]);
      let ny = b[0] - a[0];
      const l = Math.hypot(nx, ny) || 1;
      nx /= l;
      ny /= l;
      left.push([pts[i][0] + nx * radii[i], pts[i][1] + ny * radii[i]]);
      right.push([pts[i][0] - nx * radii[i], pts[i][1] - ny * radii[i]]);
    }
    const end = pts[n - 1];
    const start = pts[0];
    const angEnd = Math.atan2(end[1] - pts[n - 2][1], end[0] - pts[n - 2][0]);
    const angStart = Math.atan2(pts[1][1] - start[1], pts[1][0] - start[0]);
    const capEnd = [];
    for (let k = 1; k < 6; k++) {
      const t = angEnd + Math.PI / 2 - (Math.PI * k) / 6;
      capEnd.push([end[0] + Math.cos(t) * radii[n - 1], end[1] + Math.sin(t) * radii[n - 1]]);
    }
    const capStart = [];
    for (let k = 1; k < 6; k++) {
      const t = angStart - Math.PI / 2 - (Math.PI * k) / 6;
      capStart.push([start[0] + Math.cos(t) * radii[0], start[1] + Math.sin(t) * radii[0]]);
    }
    return curve(left.concat(capEnd, right.reverse(), capStart), true, 3);
  }

  // figure: { x, y (ground point), h, kind, facing 'r'|'l'|'f'|'b', pose,
  //   head (face direction, defaults to facing), expr, look overrides,
  //   hold {n, f}, reach {n, f} hand targets, feet {n, f} foot targets,
  //   hipY, rot, lean, headTilt }
  function drawFigure(pad, input) {
    const kind = input.kind || 'man';
    const look = Object.assign({}, DEFAULT_LOOK[kind] || DEFAULT_LOOK.man, input.look || {});
    const B0 = BUILDS[look.build];
    // Close shots draw the head a little larger, as storyboard artists do.
    const B = input.bust ? Object.assign({}, B0, { head: B0.head * 1.15 }) : B0;
    const spec = placeByHead(input, B, look);
    const h = spec.h;
    const facing = spec.facing || 'r';
    const front = facing === 'f' || facing === 'b';
    const dir = facing === 'l' ? -1 : 1;
    const ctx = pad.ctx;
    ctx.save();
    const skel = front || spec.bust ? frontSkeleton(spec, B, h, look) : sideSkeleton(spec, B, h, dir);
    if (spec.rot) {
      // A lying figure turns about its head (on a pillow) or its feet.
      const [gx, gy] = pad.px(spec.rotAbout === 'head' ? skel.head.c : [spec.x, spec.y]);
      ctx.translate(gx, gy);
      ctx.rotate((spec.rot * Math.PI) / 180);
      ctx.translate(-gx, -gy);
    }
    const lw = Math.min(2.1, 0.8 + (h * pad.u) / 380);
    const F = { pad, look, B, h, dir, lw, front, kind };
    const faceDir = spec.head || facing;

    if (spec.shadow !== false && !spec.rot && !spec.bust && spec.y < 101) {
      S.ops.shadow(pad, { x: skel.hip[0], y: spec.y, rx: h * 0.16, ry: h * 0.025, alpha: 0.22 });
    }
    if (look.cape) drawCapeBack(Object.assign({}, F, { front: front || spec.bust }), skel);
    if (look.fur && !front && !spec.bust) drawTail(F, skel);

    if (spec.bust) {
      // Close shots: shoulders, neck and head; arms only when they act.
      drawNeck(F, skel);
      drawTorsoFront(F, skel, facing === 'b');
      if (spec.arms === true || spec.reach) {
        if (!spec.reach || spec.reach.f) drawArm(F, skel.armL, false);
        if (!spec.reach || spec.reach.n) drawArm(F, skel.armR, false);
      }
      drawHead(F, skel.head, faceDir === 'f' && facing === 'b' ? 'b' : faceDir, spec.expr);
      if (look.cape) drawHood(F, skel.head, faceDir);
      drawHeld(pad, spec.hold && spec.hold.n, skel.armR[2], h, -1);
      drawHeld(pad, spec.hold && spec.hold.f, skel.armL[2], h, 1);
    } else if (front) {
      const backView = facing === 'b';
      // Seen from behind, a seated figure's legs point away and are hidden.
      const legsHidden = backView && (POSES_FRONT_SEATED.has(spec.pose) || skel.seated);
      if (!legsHidden) {
        drawLeg(F, skel.legL, false);
        drawLeg(F, skel.legR, false);
      }
      if (look.dress) drawDressFront(F, skel);
      if (backView) {
        drawNeck(F, skel);
        drawTorsoFront(F, skel, true);
        drawArm(F, skel.armL, false);
        drawArm(F, skel.armR, false);
        drawHead(F, skel.head, 'b', spec.expr);
        if (look.cape) drawHood(F, skel.head, 'b');
      } else {
        const crossL = skel.armL[2][0] > skel.armL[0][0] - h * 0.02;
        const crossR = skel.armR[2][0] < skel.armR[0][0] + h * 0.02;
        if (!crossL) drawArm(F, skel.armL, false);
        if (!crossR) drawArm(F, skel.armR, false);
        drawNeck(F, skel);
        drawTorsoFront(F, skel, false);
        if (crossL) drawArm(F, skel.armL, false);
        if (crossR) drawArm(F, skel.armR, false);
        drawHead(F, skel.head, faceDir, spec.expr);
        if (look.cape) drawHood(F, skel.head, faceDir);
      }
      drawHeld(pad, spec.hold && spec.hold.n, skel.armR[2], h, -1);
      drawHeld(pad, spec.hold && spec.hold.f, skel.armL[2], h, 1);
    } else {
      drawArm(F, skel.armF, true);
      drawHeld(pad, spec.hold && spec.hold.f, skel.armF[2], h, dir);
      drawLeg(F, skel.legF, true);
      drawLeg(F, skel.legN, false);
      drawNeck(F, skel);
      drawTorsoSide(F, skel);
      drawHead(F, skel.head, faceDir, spec.expr);
      if (look.cape) drawHood(F, skel.head, faceDir);
      drawArm(F, skel.armN, false);
      drawHeld(pad, spec.hold && spec.hold.n, skel.armN[2], h, dir);
    }
    ctx.restore();
    return skel;
  }

  // `headAt: [x, y, r]` places a figure by its head (centre and radius),
  // which is how close shots are framed.
  function placeByHead(spec, B, look) {
    if (!spec.headAt) return spec;
    const [hx, hy, hr] = spec.headAt;
    const h = (2 * hr) / B.head;
    const trial = Object.assign({}, spec, { x: 0, y: 0, h });
    const front = spec.bust || spec.facing === 'f' || spec.facing === 'b';
    const skel = front ? frontSkeleton(trial, B, h, look) : sideSkeleton(trial, B, h, spec.facing === 'l' ? -1 : 1);
    return Object.assign({}, spec, { h, x: hx - skel.head.c[0], y: hy - skel.head.c[1], hipY: spec.hipY == null ? undefined : spec.hipY });
  }

  function sideSkeleton(spec, B, h, dir) {
    const pose = Object.assign({}, POSES[spec.pose || 'stand'] || POSES.stand, spec.poseOverride || {});
    const legs = Object.assign({}, pose.legs, spec.legs || {});
    const arms = Object.assign({}, pose.arms, spec.arms || {});
    const thigh = B.thigh * h;
    const shin = B.shin * h;
    let hipY;
    if (spec.hipY != null) hipY = spec.hipY;
    else if (pose.seat != null) hipY = spec.y - pose.seat * h;
    else {
      const drop = (l) => Math.cos((l[0] * Math.PI) / 180) * thigh + Math.cos((l[1] * Math.PI) / 180) * shin;
      hipY = spec.y - Math.max(drop(legs.n), drop(legs.f)) - B.limb * h * 0.35;
    }
    const hip = [spec.x, hipY];
    const leanDeg = (pose.lean || 0) + (spec.lean || 0);
    const lean = (leanDeg * Math.PI) / 180;
    const torsoLen = (B.hip - B.shoulder) * h;
    const shoulder = [hip[0] + Math.sin(lean) * torsoLen * dir, hip[1] - Math.cos(lean) * torsoLen];
    const neckLen = B.neck * h + B.head * h * 0.1;
    const neck = [shoulder[0] + Math.sin(lean * 1.1) * neckLen * dir, shoulder[1] - Math.cos(lean) * neckLen];
    const headR = (B.head * h) / 2;
    const tilt = (pose.headTilt || 0) + (spec.headTilt || 0);
    const headC = [neck[0] + Math.sin(lean) * headR * 0.8 * dir + dir * headR * 0.12, neck[1] - headR * 0.82];
    const feet = spec.feet || {};
    const reach = spec.reach || {};
    const leg = (l, target) => {
      let k;
      let a;
      if (target) [k, a] = solve(hip, target, thigh, shin, [dir, -0.3]);
      else {
        k = limbEnd(hip, l[0], thigh, dir);
        a = limbEnd(k, l[1], shin, dir);
      }
      const toe = [a[0] + dir * B.limb * h * 1.6, a[1] + B.limb * h * 0.3];
      return [hip, k, a, toe];
    };
    const arm = (ang, off, target) => {
      const s = [shoulder[0] + off * dir, shoulder[1] + B.limb * h * 0.5];
      let e;
      let w;
      if (target) [e, w] = solve(s, target, B.upperArm * h, B.forearm * h, [-dir * 0.6, 1]);
      else {
        e = limbEnd(s, ang[0] + leanDeg * 0.5, B.upperArm * h, dir);
        w = limbEnd(e, ang[1] + leanDeg * 0.3, B.forearm * h, dir);
      }
      return [s, e, w];
    };
    return {
      hip,
      shoulder,
      neck,
      lean,
      head: { c: headC, r: headR, tilt, dir },
      legN: leg(legs.n, feet.n),
      legF: leg(legs.f, feet.f),
      armN: arm(arms.n, -B.limb * h * 0.25, reach.n),
      armF: arm(arms.f, B.limb * h * 0.35, reach.f),
    };
  }

  function frontSkeleton(spec, B, h, look) {
    const pose = Object.assign({}, FRONT_POSES[spec.pose || 'stand'] || FRONT_POSES.stand, spec.poseOverride || {});
    const thigh = B.thigh * h;
    const shin = B.shin * h;
    const hw = B.width * h * 0.36;
    const legAng = pose.legs;
    const seated = pose.seat != null && pose.seat > 0.1;
    let hipY;
    if (spec.hipY != null) hipY = spec.hipY;
    else if (pose.seat != null) hipY = spec.y - pose.seat * h;
    else hipY = spec.y - (Math.cos((legAng[0] * Math.PI) / 180) * thigh + Math.cos((legAng[1] * Math.PI) / 180) * shin) - B.limb * h * 0.35;
    const hip = [spec.x, hipY];
    const torsoLen = (B.hip - B.shoulder) * h;
    const shoulder = [hip[0], hip[1] - torsoLen];
    const neck = [shoulder[0], shoulder[1] - B.neck * h - B.head * h * 0.1];
    const headR = (B.head * h) / 2;
    const headC = [neck[0], neck[1] - headR * 0.82];
    const leg = (side) => {
      const hp = [hip[0] + side * hw * 0.55, hip[1]];
      let k;
      let a;
      if (seated) {
        // Thighs come towards the camera, so they read as short stubs.
        k = [hp[0] + side * hw * 0.12, hp[1] + thigh * 0.2];
        a = [k[0] + side * hw * 0.05, k[1] + shin];
      } else {
        k = limbEnd(hp, legAng[0], thigh, side);
        a = limbEnd(k, legAng[1], shin, side);
      }
      return [hp, k, a, [a[0] + side * B.limb * h * 0.25, a[1] + B.limb * h * 0.45]];
    };
    const sw = B.width * h * (look.narrow ? 0.43 : 0.48);
    const reach = spec.reach || {};
    const arm = (side, ang, target) => {
      const s = [shoulder[0] + side * (sw - B.limb * h * 0.55), shoulder[1] + B.limb * h * 1.1];
      let e;
      let w;
      if (target) [e, w] = solve(s, target, B.upperArm * h, B.forearm * h, [side * 0.5, 1]);
      else {
        e = limbEnd(s, ang[0], B.upperArm * h, side);
        w = limbEnd(e, ang[1], B.forearm * h, side);
      }
      return [s, e, w];
    };
    // armL is on the viewer's left (the figure's right).
    return {
      hip,
      shoulder,
      neck,
      lean: 0,
      sw,
      seated,
      head: { c: headC, r: headR, tilt: spec.headTilt || 0, dir: 1 },
      legL: leg(-1),
      legR: leg(1),
      armL: arm(-1, pose.armsR || pose.arms, reach.f),
      armR: arm(1, pose.arms, reach.n),
    };
  }

  function shadeOf(v, far) {
    return Math.min(1, v + (far ? 0.1 : 0));
  }

  function drawLeg(F, leg, far) {
    const { pad, look, B, h, lw } = F;
    const [hp, kn, an, toe] = leg;
    const r = B.limb * h;
    const bare = look.dress || look.shorts;
    const legFill = bare && !look.fur ? skinTone(shadeOf(look.skin, far)) : tone(shadeOf(bare ? look.skin : look.bottom, far));
    pad.shape(limbOutline([hp, kn, an], [r * 1.35, r * 0.95, r * 0.7]), { fill: legFill, w: lw });
    if (look.shorts) pad.shape(limbOutline([hp, [hp[0] + (kn[0] - hp[0]) * 0.55, hp[1] + (kn[1] - hp[1]) * 0.55]], [r * 1.45, r * 1.2]), { fill: tone(shadeOf(look.bottom, far)), w: lw });
    if (!bare && !look.fur && h * pad.u > 90) pad.line([[kn[0] - r * 0.5, kn[1] - r * 0.2], [kn[0] + r * 0.4, kn[1] + r * 0.5]], { w: lw * 0.5, alpha: 0.45 });
    const footLen = r * (F.front ? 1.3 : 2.1);
    const mid = [(an[0] + toe[0]) / 2, an[1] + r * 0.45];
    if (F.front) {
      pad.shape(ellipse(toe[0], toe[1] - r * 0.15, r * 0.85, r * 0.55, 0, 16), { fill: tone(shadeOf(look.shoes, far)), w: lw });
    } else {
      const d = Math.sign(toe[0] - an[0]) || 1;
      const shoe = curve([[an[0] - d * r * 0.8, an[1] - r * 0.2], [an[0] + d * r * 0.5, an[1] - r * 0.35], [mid[0] + d * footLen * 0.7, mid[1] + r * 0.05], [mid[0] + d * footLen * 0.55, mid[1] + r * 0.55], [an[0] - d * r * 0.8, mid[1] + r * 0.55]], true, 4);
      pad.shape(shoe, { fill: tone(look.fur ? 0.5 : shadeOf(look.shoes, far)), w: lw });
    }
  }

  function drawArm(F, arm, far) {
    const { pad, look, B, h, lw } = F;
    const [sh, el, wr] = arm;
    const r = B.limb * h;
    const sleeveTone = look.accent && look.accentOn === 'top' ? tone(shadeOf(0.12, far), look.accent, 0.7) : tone(shadeOf(look.top, far));
    const skinFill = look.fur ? tone(shadeOf(look.skin, far)) : skinTone(shadeOf(look.skin, far));
    if (look.sleeveless) {
      pad.shape(limbOutline([sh, el, wr], [r * 0.95, r * 0.75, r * 0.6]), { fill: skinFill, w: lw });
    } else if (look.shortSleeve) {
      pad.shape(limbOutline([sh, el, wr], [r * 0.9, r * 0.72, r * 0.58]), { fill: skinFill, w: lw });
      pad.shape(limbOutline([sh, [sh[0] + (el[0] - sh[0]) * 0.6, sh[1] + (el[1] - sh[1]) * 0.6]], [r * 1.15, r * 1.0]), { fill: sleeveTone, w: lw });
    } else {
      pad.shape(limbOutline([sh, el, wr], [r * 1.05, r * 0.85, r * 0.68]), { fill: look.fur ? tone(shadeOf(look.top, far)) : sleeveTone, w: lw });
    }
    // Hand: a mitten along the forearm with a thumb.
    const ang = Math.atan2(wr[1] - el[1], wr[0] - el[0]);
    const c = [wr[0] + Math.cos(ang) * r * 0.75, wr[1] + Math.sin(ang) * r * 0.75];
    pad.shape(ellipse(c[0], c[1], r * 0.95, r * 0.6, ang, 14), { fill: look.fur ? tone(0.5) : skinFill, w: lw * 0.9 });
  }

  function drawNeck(F, skel) {
    const { pad, look, B, h, lw } = F;
    const r = B.limb * h * (look.fur ? 1.5 : 0.95);
    const top = [skel.head.c[0], skel.head.c[1] + skel.head.r * 0.55];
    pad.shape(limbOutline([skel.shoulder, top], [r, r * 0.95]), { fill: look.fur ? tone(look.skin) : skinTone(look.skin), w: lw });
  }

  function drawTorsoSide(F, skel) {
    const { pad, look, B, h, dir, lw } = F;
    const { hip, shoulder } = skel;
    const lean = skel.lean;
    const ax = [Math.sin(lean) * dir, -Math.cos(lean)];
    const nx = [Math.cos(lean) * dir, Math.sin(lean)];
    const at = (along, across) => [hip[0] + ax[0] * along + nx[0] * across, hip[1] + ax[1] * along + nx[1] * across];
    const len = Math.hypot(shoulder[0] - hip[0], shoulder[1] - hip[1]);
    const chest = B.chest * h;
    const waist = B.waist * h;
    const topFill = look.accent && look.accentOn === 'top' ? tone(0.12, look.accent, 0.7) : tone(look.top);
    const bottomFill = tone(look.dress ? (look.dressTone == null ? look.bottom : look.dressTone) : look.bottom);
    // Seat of the trousers (or the skirt's top).
    pad.shape(curve([at(len * 0.32, -waist * 0.55), at(len * 0.32, waist * 0.5), at(0, waist * 0.62), at(-B.limb * h * 1.1, waist * 0.35), at(-B.limb * h * 1.2, -waist * 0.45), at(-B.limb * h * 0.2, -waist * 0.72)], true, 4), {
      fill: look.dress && look.dressAccent ? tone(0.12, look.dressAccent, 0.6) : bottomFill,
      w: lw,
    });
    if (look.dress) drawDressSide(F, skel, at, len, waist);
    const outline = curve(
      [
        at(len * 0.1, -waist * 0.62),
        at(len * 0.1, waist * 0.56),
        at(len * 0.45, waist * 0.5),
        at(len * 0.78, chest * 0.62),
        at(len * 1.0, chest * 0.42),
        at(len * 1.06, chest * 0.05),
        at(len * 1.02, -chest * 0.4),
        at(len * 0.82, -chest * 0.58),
        at(len * 0.45, -waist * 0.6),
      ],
      true,
      5,
    );
    pad.shape(outline, { fill: topFill, w: lw });
    if (!look.fur && h * pad.u > 60) {
      // A couple of folds and the shadow side give the torso volume.
      pad.line([at(len * 0.2, waist * 0.45), at(len * 0.28, -waist * 0.05)], { w: lw * 0.5, alpha: 0.5 });
      pad.line([at(len * 0.95, -chest * 0.45), at(len * 0.6, -waist * 0.55)], { w: lw * 0.5, alpha: 0.4 });
      if (look.jacket) pad.line([at(len * 1.0, chest * 0.32), at(len * 0.12, waist * 0.45)], { w: lw * 0.6, alpha: 0.7 });
    }
    if (look.fur) pad.hatch(outline, { angle: dir > 0 ? 70 : 110, gap: Math.max(0.45, h * 0.012), alpha: 0.2 });
    if (look.apron) pad.shape([at(len * 0.6, waist * 0.52), at(len * 0.6, waist * 0.2), at(-len * 0.5, waist * 0.3), at(-len * 0.5, waist * 0.75)], { fill: tone(0.04), w: lw * 0.8 });
    if (look.backpack) {
      pad.shape(curve([at(len * 0.95, -chest * 0.5), at(len * 0.95, -chest * 1.2), at(len * 0.25, -chest * 1.25), at(len * 0.25, -chest * 0.55)], true, 4), { fill: tone(0.28, look.backpackAccent, 0.7), w: lw });
      pad.line([at(len * 0.98, -chest * 0.3), at(len * 0.5, chest * 0.1)], { w: lw * 0.8 });
    }
  }

  function drawDressSide(F, skel, at, len, waist) {
    const { pad, look, B, h, dir, lw } = F;
    const hemLen = B.thigh * h * (look.dressLen || 0.95);
    const legN = skel.legN;
    const legF = skel.legF;
    const kx = (legN[1][0] + legF[1][0]) / 2 - skel.hip[0];
    const flare = waist * 1.2;
    const hip = skel.hip;
    const hemY = hip[1] + hemLen;
    const fill = look.dressAccent ? tone(0.12, look.dressAccent, 0.6) : tone(look.dressTone == null ? look.bottom : look.dressTone);
    pad.shape(
      curve([at(len * 0.4, -waist * 0.58), at(len * 0.4, waist * 0.52), [hip[0] + dir * flare * 0.85 + kx * 0.6, hemY - B.limb * h * 0.5], [hip[0] + kx * 0.5, hemY + B.limb * h * 0.2], [hip[0] - dir * flare * 0.95 + kx * 0.3, hemY - B.limb * h * 0.4]], true, 5),
      { fill, w: lw },
    );
    pad.line([[hip[0] + kx * 0.1, hip[1] + hemLen * 0.2], [hip[0] + kx * 0.3, hemY - B.limb * h * 0.3]], { w: lw * 0.5, alpha: 0.45 });
  }

  function drawDressFront(F, skel) {
    const { pad, look, B, h, lw } = F;
    const hip = skel.hip;
    const hemY = hip[1] + B.thigh * h * (look.dressLen || 0.95) * (skel.seated ? 0.45 : 1);
    const flare = B.width * h * 0.62;
    const fill = look.dressAccent ? tone(0.12, look.dressAccent, 0.6) : tone(look.dressTone == null ? look.bottom : look.dressTone);
    pad.shape(curve([[hip[0] - B.width * h * 0.34, hip[1] - B.limb * h * 2], [hip[0] + B.width * h * 0.34, hip[1] - B.limb * h * 2], [hip[0] + flare, hemY], [hip[0], hemY + B.limb * h * 0.4], [hip[0] - flare, hemY]], true, 5), { fill, w: lw });
  }

  function drawTorsoFront(F, skel, back) {
    const { pad, look, B, h, lw } = F;
    const { hip, shoulder, sw } = skel;
    const ww = B.width * h * (look.narrow ? 0.3 : 0.35);
    const hw = B.width * h * 0.37;
    const waistY = hip[1] - (hip[1] - shoulder[1]) * 0.3;
    const topFill = look.accent && look.accentOn === 'top' ? tone(0.12, look.accent, 0.7) : tone(look.top);
    if (!look.dress) {
      pad.shape(curve([[hip[0] - hw, hip[1] + B.limb * h * 0.8], [hip[0] - hw * 1.02, hip[1] - B.limb * h], [hip[0] + hw * 1.02, hip[1] - B.limb * h], [hip[0] + hw, hip[1] + B.limb * h * 0.8], [hip[0], hip[1] + B.limb * h * 1.4]], true, 4), { fill: tone(look.bottom), w: lw });
    }
    const r = B.limb * h;
    const hemY = look.dress ? hip[1] - r * 1.6 : hip[1] + r * 0.4;
    const outline = curve(
      [
        [shoulder[0] - sw * 0.45, shoulder[1] - r * 0.3],
        [shoulder[0] - sw * 1.02, shoulder[1] + r * 0.3],
        [shoulder[0] - sw * 0.98, shoulder[1] + r * 2.2],
        [shoulder[0] - ww, waistY],
        [hip[0] - hw * 0.98, hemY],
        [hip[0] + hw * 0.98, hemY],
        [shoulder[0] + ww, waistY],
        [shoulder[0] + sw * 0.98, shoulder[1] + r * 2.2],
        [shoulder[0] + sw * 1.02, shoulder[1] + r * 0.3],
        [shoulder[0] + sw * 0.45, shoulder[1] - r * 0.3],
      ],
      true,
      5,
    );
    pad.shape(outline, { fill: topFill, w: lw });
    if (look.fur) {
      pad.hatch(outline, { angle: 80, gap: Math.max(0.45, h * 0.012), alpha: 0.2 });
      return;
    }
    if (!back) {
      const c = shoulder;
      pad.line([[c[0] - sw * 0.42, c[1] - r * 0.25], [c[0], c[1] + r * 1.5], [c[0] + sw * 0.42, c[1] - r * 0.25]], { w: lw * 0.7 });
      if (look.jacket) pad.line([[c[0], c[1] + r * 1.5], [c[0], hemY]], { w: lw * 0.6 });
    }
    if (h * pad.u > 60) pad.line([[shoulder[0] + sw * 0.6, shoulder[1] + r * 2.5], [hip[0] + hw * 0.5, waistY + r]], { w: lw * 0.5, alpha: 0.4 });
    if (look.backpack && !back) {
      for (const s of [-1, 1]) pad.line([[shoulder[0] + s * sw * 0.6, shoulder[1] - r * 0.2], [shoulder[0] + s * sw * 0.7, waistY]], { w: lw * 1.2 });
    }
    if (look.backpack && back) pad.shape(S.roundRect(shoulder[0] - sw * 0.75, shoulder[1] + r * 0.5, sw * 1.5, (waistY - shoulder[1]) * 1.15, sw * 0.3), { fill: tone(0.28, look.backpackAccent, 0.7), w: lw });
  }

  function drawCapeBack(F, skel) {
    const { pad, look, h, dir, lw, front } = F;
    const c = skel.head.c;
    const r = skel.head.r;
    const hip = skel.hip;
    const fill = tone(0.1, look.cape, 0.82);
    if (front) {
      const sw = skel.sw * 1.45;
      pad.shape(curve([[c[0] - r * 1.1, c[1]], [c[0] + r * 1.1, c[1]], [hip[0] + sw, hip[1] + h * 0.06], [hip[0], hip[1] + h * 0.09], [hip[0] - sw, hip[1] + h * 0.06]], true, 5), { fill, w: lw });
      return;
    }
    const sh = skel.shoulder;
    const back = -dir;
    const sway = look.capeSway == null ? 1 : look.capeSway;
    pad.shape(
      curve(
        [
          [c[0] + back * r * 0.3, c[1] - r * 0.5],
          [sh[0] + back * h * 0.08, sh[1] + h * 0.04],
          [hip[0] + back * h * (0.1 + 0.07 * sway), hip[1] + h * 0.05],
          [hip[0] + back * h * 0.02, hip[1] + h * 0.08],
          [sh[0] + dir * h * 0.04, sh[1] + h * 0.03],
        ],
        true,
        6,
      ),
      { fill, w: lw },
    );
    pad.line([[sh[0] + back * h * 0.03, sh[1] + h * 0.06], [hip[0] + back * h * (0.06 + 0.05 * sway), hip[1] + h * 0.05]], { w: lw * 0.5, alpha: 0.5 });
  }

  function drawHood(F, head, facing) {
    const { pad, look, lw } = F;
    const [cx, cy] = head.c;
    const r = head.r;
    const fill = tone(0.1, look.cape, 0.82);
    const ctx = pad.ctx;
    ctx.save();
    const [pcx, pcy] = pad.px([cx, cy]);
    ctx.translate(pcx, pcy);
    ctx.rotate((((head.tilt || 0) * Math.PI) / 180) * (facing === 'l' ? -1 : 1));
    ctx.translate(-pcx, -pcy);
    if (facing === 'f') {
      const shell = arcPts(cx, cy, r * 1.2, r * 1.22, Math.PI * 0.78, Math.PI * 2.22, 26);
      const opening = arcPts(cx, cy + r * 0.02, r * 0.92, r * 1.0, Math.PI * 2.15, Math.PI * 0.85, 22);
      pad.shape(shell.concat(opening), { fill, w: lw });
    } else if (facing === 'b') {
      pad.shape(ellipse(cx, cy, r * 1.18, r * 1.2, 0, 36), { fill, w: lw });
      pad.line([[cx, cy - r * 1.1], [cx + r * 0.05, cy + r * 0.9]], { w: lw * 0.5, alpha: 0.5 });
    } else {
      const d = facing === 'l' ? -1 : 1;
      const shell = arcPts(cx - d * r * 0.08, cy, r * 1.18, r * 1.22, d > 0 ? -Math.PI * 0.42 : Math.PI * 1.42, d > 0 ? -Math.PI * 1.55 : Math.PI * 2.55, 26);
      const opening = [
        [cx - d * r * 0.3, cy + r * 1.05],
        [cx + d * r * 0.05, cy + r * 0.2],
        [cx + d * r * 0.2, cy - r * 0.55],
        [cx + d * r * 0.42, cy - r * 1.05],
      ];
      pad.shape(shell.concat(opening), { fill, w: lw });
    }
    ctx.restore();
  }

  function drawTail(F, skel) {
    const { pad, h, dir, lw } = F;
    const hip = skel.hip;
    const back = -dir;
    const pts = curve(
      [
        [hip[0] + back * h * 0.02, hip[1] - h * 0.03],
        [hip[0] + back * h * 0.15, hip[1] + h * 0.01],
        [hip[0] + back * h * 0.26, hip[1] + h * 0.13],
        [hip[0] + back * h * 0.17, hip[1] + h * 0.1],
        [hip[0] + back * h * 0.06, hip[1] + h * 0.06],
      ],
      true,
      6,
    );
    pad.shape(pts, { fill: tone(0.5), w: lw, hatch: { angle: 30, gap: Math.max(0.45, h * 0.012), alpha: 0.3 } });
  }

  // Head outline: an egg, wider at the skull, with the chin towards the face.
  function headShape(cx, cy, rx, ry, d) {
    const pts = [];
    for (let i = 0; i < 28; i++) {
      const a = (i / 28) * Math.PI * 2;
      let x = Math.cos(a) * rx;
      let y = Math.sin(a) * ry;
      if (y > 0) {
        x *= 1 - 0.22 * (y / ry);
        x += d * 0.16 * rx * (y / ry);
      }
      pts.push([cx + x, cy + y]);
    }
    return curve(pts, true, 2);
  }

  function drawHead(F, head, facing, expr) {
    const { pad, look, lw } = F;
    const [cx, cy] = head.c;
    const r = head.r;
    const rx = r * 0.85;
    const ry = r;
    const d = facing === 'l' ? -1 : facing === 'r' ? 1 : 0;
    const tilt = (((head.tilt || 0) * Math.PI) / 180) * (facing === 'l' ? -1 : 1);
    const ctx = pad.ctx;
    ctx.save();
    const [pcx, pcy] = pad.px([cx, cy]);
    ctx.translate(pcx, pcy);
    ctx.rotate(tilt);
    ctx.translate(-pcx, -pcy);
    if (look.fur) {
      drawWolfHead(pad, cx, cy, r, facing, look, lw, expr);
      ctx.restore();
      return;
    }
    const skin = skinTone(look.skin);
    const hairFill = tone(look.hairTone);
    const side = d !== 0;
    const big = r * pad.u > 9;
    const huge = r * pad.u > 28;
    if (look.hair === 'long' || look.hair === 'longTied') {
      if (side) pad.shape(curve([[cx - d * rx * 0.1, cy - ry * 0.95], [cx - d * rx * 1.12, cy - ry * 0.25], [cx - d * rx * 1.1, cy + ry * 1.55], [cx - d * rx * 0.15, cy + ry * 1.45], [cx + d * rx * 0.1, cy + ry * 0.1]], true, 6), { fill: hairFill, w: lw });
      else pad.shape(curve([[cx, cy - ry * 1.1], [cx - rx * 1.15, cy - ry * 0.2], [cx - rx * 1.12, cy + ry * 1.45], [cx + rx * 1.12, cy + ry * 1.45], [cx + rx * 1.15, cy - ry * 0.2]], true, 6), { fill: hairFill, w: lw });
    }
    if (look.hair === 'ponytail' && side) pad.shape(curve([[cx - d * rx * 0.7, cy - ry * 0.55], [cx - d * rx * 1.55, cy - ry * 0.15], [cx - d * rx * 1.6, cy + ry * 0.95], [cx - d * rx * 1.2, cy + ry * 0.3], [cx - d * rx * 0.8, cy - ry * 0.1]], true, 6), { fill: hairFill, w: lw });
    if (look.hair === 'bun') {
      const bx = side ? cx - d * rx * 0.85 : cx;
      const by = side ? cy - ry * 0.6 : cy - ry * 1.05;
      pad.shape(ellipse(bx, by, rx * 0.45, ry * 0.38, 0, 20), { fill: hairFill, w: lw });
    }
    if (facing === 'b') {
      pad.shape(ellipse(cx, cy, rx, ry, 0, 36), { fill: skin, w: lw });
      pad.shape(hairBack(cx, cy, rx, ry, look.hair), { fill: hairFill, w: lw });
      drawHat(pad, cx, cy, rx, ry, look, facing, lw);
      ctx.restore();
      return;
    }
    if (side) pad.shape(ellipse(cx - d * rx * 0.3, cy + ry * 0.12, rx * 0.17, ry * 0.23, 0, 12), { fill: skin, w: lw * 0.8 });
    pad.shape(headShape(cx, cy, rx, ry, d * 0.6), { fill: skin, w: lw });
    // Three-quarter face: features shifted towards where the head turns.
    const ex = side ? cx + d * rx * 0.36 : cx;
    const gap = rx * (side ? 0.34 : 0.38);
    const ey = cy + ry * 0.08;
    const eyes = side ? [ex - d * gap * 0.55, ex + d * gap * 0.62] : [ex - gap, ex + gap];
    if (side) pad.line([[cx + d * rx * 0.92, cy - ry * 0.02], [cx + d * rx * 1.1, cy + ry * 0.3], [cx + d * rx * 0.93, cy + ry * 0.36]], { w: lw * 0.8 });
    else if (big) pad.line([[cx + rx * 0.04, cy + ry * 0.18], [cx + rx * 0.1, cy + ry * 0.34], [cx - rx * 0.04, cy + ry * 0.37]], { w: lw * 0.6, alpha: 0.8 });
    const closed = expr === 'closed' || expr === 'smile' || expr === 'sleep';
    for (const x of eyes) {
      if (closed) {
        const sleep = expr === 'sleep';
        pad.line(arcPts(x, ey - ry * 0.02, rx * 0.12, ry * 0.08, sleep ? 0.15 : Math.PI + 0.25, sleep ? Math.PI - 0.15 : Math.PI * 2 - 0.25, 6), { w: lw * 0.9 });
      } else if (huge) {
        pad.shape(ellipse(x, ey, rx * 0.13, ry * 0.085, 0, 16), { fill: tone(0.01), w: lw * 0.7 });
        pad.fill(ellipse(x + (side ? d * rx * 0.03 : 0), ey, rx * 0.065, ry * 0.075, 0, 12), tone(0.88));
        pad.fill(ellipse(x + (side ? d * rx * 0.03 : 0) - rx * 0.02, ey - ry * 0.025, rx * 0.02, ry * 0.02, 0, 8), 'rgba(255,255,255,0.9)');
      } else {
        const er = Math.max(rx * 0.07, 0.8 / pad.u);
        pad.fill(ellipse(x, ey, er, er * 1.15, 0, 10), tone(0.88));
      }
      if (big) {
        const lift = expr === 'worried' ? 0.05 : 0;
        pad.line([[x - rx * 0.14, ey - ry * (0.22 - lift)], [x + rx * 0.14, ey - ry * (0.25 + lift)]], { w: lw * 0.75 });
      }
    }
    const mx = side ? cx + d * rx * 0.42 : cx;
    const my = cy + ry * 0.58;
    if (expr === 'smile' || expr === 'happy') pad.line(arcPts(mx, my - ry * 0.1, rx * 0.2, ry * 0.12, 0.25, Math.PI - 0.25, 8), { w: lw * 0.85 });
    else if (expr === 'open' || expr === 'shout' || expr === 'gasp') pad.shape(ellipse(mx, my, rx * 0.12, ry * (expr === 'gasp' ? 0.12 : 0.1), 0, 12), { fill: tone(0.6), w: lw * 0.7 });
    else if (expr === 'sad' || expr === 'worried') pad.line(arcPts(mx, my + ry * 0.06, rx * 0.15, ry * 0.07, Math.PI + 0.3, Math.PI * 2 - 0.3, 8), { w: lw * 0.8 });
    else pad.line([[mx - rx * 0.12, my], [mx + rx * 0.12, my + ry * 0.01]], { w: lw * 0.75 });
    if (look.wrinkles && big) {
      pad.line([[cx - rx * 0.35, cy - ry * 0.45], [cx + rx * 0.35, cy - ry * 0.47]], { w: lw * 0.45, alpha: 0.45 });
      pad.line([[mx - rx * 0.28, my - ry * 0.28], [mx - rx * 0.34, my - ry * 0.04]], { w: lw * 0.45, alpha: 0.45 });
      pad.line([[mx + rx * 0.28, my - ry * 0.28], [mx + rx * 0.34, my - ry * 0.04]], { w: lw * 0.45, alpha: 0.45 });
    }
    if (look.blush && big) for (const x of eyes) pad.wash(ellipse(x, ey + ry * 0.25, rx * 0.14, ry * 0.07, 0, 10), tone(0.1, 'red', 0.6), 0.5);
    if (look.glasses) for (const x of eyes) pad.line(ellipse(x, ey, rx * 0.19, ry * 0.14, 0, 14), { closed: true, w: lw * 0.7 });
    if (look.beard) pad.shape(arcPts(cx + d * rx * 0.15, cy + ry * 0.45, rx * 0.72, ry * 0.58, 0.15, Math.PI - 0.15, 12), { fill: tone(0.3), w: lw * 0.7 });
    const cap = hairFront(cx, cy, rx, ry, d, look.hair);
    if (cap.length) pad.shape(cap, { fill: hairFill, w: lw });
    if (huge && cap.length && look.hair !== 'bald') {
      for (let i = 0; i < 4; i++) {
        const t = 0.2 + i * 0.18;
        pad.line([[cx - d * rx * (0.8 - t), cy - ry * 0.95], [cx - d * rx * (0.7 - t * 1.3), cy - ry * 0.45]], { w: lw * 0.4, alpha: 0.35 });
      }
    }
    drawHat(pad, cx, cy, rx, ry, look, facing, lw);
    ctx.restore();
  }

  function hairBack(cx, cy, rx, ry, style) {
    if (style === 'bald') return arcPts(cx, cy + ry * 0.15, rx * 1.02, ry * 0.7, 0.15, Math.PI - 0.15, 14).concat([[cx, cy + ry * 0.55]]);
    const len = style === 'long' ? 1.55 : style === 'bob' ? 0.75 : 0.42;
    return arcPts(cx, cy, rx * 1.06, ry * 1.07, Math.PI * 0.92, Math.PI * 2.08, 20).concat([[cx + rx * 1.04, cy + ry * len], [cx, cy + ry * (len + 0.05)], [cx - rx * 1.04, cy + ry * len]]);
  }

  function hairFront(cx, cy, rx, ry, d, style) {
    if (style === 'wolf' || style === 'none') return [];
    if (style === 'bald') {
      if (d) return curve([[cx - d * rx * 0.98, cy - ry * 0.35], [cx - d * rx * 0.7, cy + ry * 0.1], [cx - d * rx * 0.5, cy - ry * 0.05], [cx - d * rx * 0.7, cy - ry * 0.45]], true, 4);
      return curve([[cx - rx * 1.02, cy - ry * 0.3], [cx - rx * 0.9, cy + ry * 0.1], [cx - rx * 0.8, cy - ry * 0.4]], true, 4).concat(curve([[cx + rx * 0.8, cy - ry * 0.4], [cx + rx * 0.9, cy + ry * 0.1], [cx + rx * 1.02, cy - ry * 0.3]], true, 4));
    }
    const top = -ry * 1.1;
    if (d) {
      const back = style === 'bob' || style === 'long' ? ry * 0.75 : style === 'short' ? ry * 0.3 : ry * 0.2;
      return curve(
        [
          [cx + d * rx * 0.98, cy - ry * 0.38],
          [cx + d * rx * 0.45, cy + top * 0.98],
          [cx - d * rx * 0.5, cy + top * 0.92],
          [cx - d * rx * 1.08, cy - ry * 0.2],
          [cx - d * rx * 0.98, cy + back],
          [cx - d * rx * 0.35, cy + back * 0.75],
          [cx - d * rx * 0.15, cy - ry * 0.2],
          [cx + d * rx * 0.2, cy - ry * 0.55],
          [cx + d * rx * 0.6, cy - ry * 0.48],
        ],
        true,
        5,
      );
    }
    const side = style === 'bob' || style === 'long' ? ry * 0.6 : ry * 0.05;
    return curve(
      [
        [cx - rx * 1.05, cy + side],
        [cx - rx * 1.02, cy - ry * 0.62],
        [cx, cy + top],
        [cx + rx * 1.02, cy - ry * 0.62],
        [cx + rx * 1.05, cy + side],
        [cx + rx * 0.82, cy - ry * 0.1],
        [cx + rx * 0.3, cy - ry * 0.48],
        [cx - rx * 0.45, cy - ry * 0.42],
        [cx - rx * 0.82, cy - ry * 0.1],
      ],
      true,
      5,
    );
  }

  function drawHat(pad, cx, cy, rx, ry, look, facing, lw) {
    if (!look.hat) return;
    const d = facing === 'l' ? -1 : 1;
    if (look.hat === 'conical') {
      // Bamboo tea-picker's hat.
      pad.shape([[cx - rx * 2.4, cy - ry * 0.3], [cx, cy - ry * 1.8], [cx + rx * 2.4, cy - ry * 0.3], [cx, cy - ry * 0.1]], { fill: tone(0.14, 'amber', 0.4), w: lw });
      pad.line([[cx - rx * 1.2, cy - ry * 0.55], [cx, cy - ry * 1.8], [cx + rx * 1.2, cy - ry * 0.55]], { w: lw * 0.5, alpha: 0.5 });
      pad.line([[cx - rx * 0.8, cy - ry * 0.2], [cx - rx * 0.5, cy + ry * 0.8]], { w: lw * 0.4, alpha: 0.5 });
    } else if (look.hat === 'helmet') {
      pad.shape(curve([[cx - d * rx * 1.3, cy - ry * 0.05], [cx - d * rx * 0.6, cy - ry * 1.3], [cx + d * rx * 0.75, cy - ry * 1.2], [cx + d * rx * 1.2, cy - ry * 0.35], [cx, cy - ry * 0.5]], true, 6), { fill: tone(0.3, look.helmetAccent, 0.65), w: lw });
      pad.line([[cx - d * rx * 0.2, cy - ry * 1.2], [cx - d * rx * 0.45, cy - ry * 0.45]], { w: lw * 0.6 });
    } else if (look.hat === 'bonnet') {
      pad.shape(curve([[cx - rx * 1.3, cy + ry * 0.25], [cx - rx * 1.1, cy - ry * 0.95], [cx, cy - ry * 1.4], [cx + rx * 1.1, cy - ry * 0.95], [cx + rx * 1.3, cy + ry * 0.25], [cx, cy - ry * 0.62]], true, 6), { fill: tone(0.03), w: lw });
      for (let i = 0; i < 6; i++) {
        const a = Math.PI * (1.05 + i * 0.16);
        pad.line([[cx + Math.cos(a) * rx * 1.15, cy - ry * 0.35 + Math.sin(a) * ry * 0.95], [cx + Math.cos(a) * rx * 1.3, cy - ry * 0.35 + Math.sin(a) * ry * 1.1]], { w: lw * 0.5, alpha: 0.6 });
      }
    } else if (look.hat === 'cap') {
      pad.shape(arcPts(cx, cy - ry * 0.3, rx * 1.04, ry * 0.85, Math.PI, Math.PI * 2, 14), { fill: tone(0.5, look.hatAccent, 0.6), w: lw });
      pad.shape([[cx + d * rx * 0.5, cy - ry * 0.32], [cx + d * rx * 1.65, cy - ry * 0.22], [cx + d * rx * 1.45, cy - ry * 0.4], [cx + d * rx * 0.6, cy - ry * 0.48]], { fill: tone(0.55, look.hatAccent, 0.6), w: lw });
    } else if (look.hat === 'sunhat') {
      pad.shape(ellipse(cx, cy - ry * 0.55, rx * 2.1, ry * 0.42, 0, 28), { fill: tone(0.1, 'amber', 0.3), w: lw });
      pad.shape(arcPts(cx, cy - ry * 0.6, rx * 1.0, ry * 0.82, Math.PI, Math.PI * 2, 14), { fill: tone(0.12, 'amber', 0.3), w: lw });
    } else if (look.hat === 'swimcap') {
      pad.shape(arcPts(cx, cy - ry * 0.05, rx * 1.06, ry * 1.08, Math.PI * 0.95, Math.PI * 2.05, 18), { fill: tone(0.3, look.hatAccent, 0.7), w: lw });
    }
  }

  function drawWolfHead(pad, cx, cy, r, facing, look, lw, expr) {
    const fur = tone(0.48);
    const light = tone(0.14);
    const gap = Math.max(0.4, r * 0.09);
    if (facing === 'f' || facing === 'b') {
      pad.shape([[cx - r * 0.95, cy - r * 0.35], [cx - r * 0.85, cy - r * 1.55], [cx - r * 0.25, cy - r * 0.85]], { fill: fur, w: lw });
      pad.shape([[cx + r * 0.95, cy - r * 0.35], [cx + r * 0.85, cy - r * 1.55], [cx + r * 0.25, cy - r * 0.85]], { fill: fur, w: lw });
      pad.shape(curve([[cx - r * 1.08, cy - r * 0.3], [cx, cy - r * 0.95], [cx + r * 1.08, cy - r * 0.3], [cx + r * 0.92, cy + r * 0.5], [cx, cy + r * 1.18], [cx - r * 0.92, cy + r * 0.5]], true, 6), { fill: fur, w: lw, hatch: { angle: 70, gap, alpha: 0.22 } });
      if (facing === 'b') {
        if (look.hat) drawHat(pad, cx, cy, r * 0.84, r, look, 'f', lw);
        return;
      }
      pad.shape(curve([[cx - r * 0.38, cy + r * 0.05], [cx + r * 0.38, cy + r * 0.05], [cx + r * 0.3, cy + r * 0.78], [cx, cy + r * 0.98], [cx - r * 0.3, cy + r * 0.78]], true, 6), { fill: light, w: lw * 0.8 });
      pad.fill(ellipse(cx, cy + r * 0.22, r * 0.17, r * 0.11, 0, 12), tone(0.92));
      for (const s of [-1, 1]) {
        pad.shape([[cx + s * r * 0.58, cy - r * 0.3], [cx + s * r * 0.18, cy - r * 0.2], [cx + s * r * 0.46, cy - r * 0.08]], { fill: tone(0.02, 'amber', 0.4), w: lw * 0.8 });
        pad.fill(ellipse(cx + s * r * 0.38, cy - r * 0.2, r * 0.05, r * 0.05, 0, 8), tone(0.95));
      }
      if (expr === 'grin') pad.line([[cx - r * 0.32, cy + r * 0.56], [cx - r * 0.16, cy + r * 0.64], [cx, cy + r * 0.56], [cx + r * 0.16, cy + r * 0.64], [cx + r * 0.32, cy + r * 0.56]], { w: lw * 0.8 });
      else if (expr === 'sad') pad.line(arcPts(cx, cy + r * 0.7, r * 0.2, r * 0.1, Math.PI + 0.3, Math.PI * 2 - 0.3, 6), { w: lw * 0.8 });
      if (look.hat) drawHat(pad, cx, cy, r * 0.84, r, look, 'f', lw);
      return;
    }
    const d = facing === 'l' ? -1 : 1;
    pad.shape([[cx - d * r * 0.6, cy - r * 0.5], [cx - d * r * 0.55, cy - r * 1.6], [cx - d * r * 0.05, cy - r * 0.78]], { fill: fur, w: lw });
    pad.shape(
      curve(
        [
          [cx - d * r * 0.98, cy + r * 0.1],
          [cx - d * r * 0.62, cy - r * 0.85],
          [cx + d * r * 0.3, cy - r * 0.78],
          [cx + d * r * 0.78, cy - r * 0.28],
          [cx + d * r * 1.58, cy - r * 0.08],
          [cx + d * r * 1.72, cy + r * 0.2],
          [cx + d * r * 1.22, cy + r * 0.5],
          [cx + d * r * 0.42, cy + r * 0.78],
          [cx - d * r * 0.52, cy + r * 0.88],
        ],
        true,
        5,
      ),
      { fill: fur, w: lw, hatch: { angle: d > 0 ? 20 : 160, gap, alpha: 0.22 } },
    );
    pad.shape(curve([[cx + d * r * 0.2, cy + r * 0.5], [cx + d * r * 1.2, cy + r * 0.48], [cx + d * r * 0.6, cy + r * 0.78], [cx - d * r * 0.2, cy + r * 0.85]], true, 4), { fill: light, w: lw * 0.6 });
    pad.shape([[cx - d * r * 0.25, cy - r * 0.65], [cx - d * r * 0.02, cy - r * 1.5], [cx + d * r * 0.32, cy - r * 0.7]], { fill: fur, w: lw });
    pad.fill(ellipse(cx + d * r * 1.66, cy + r * 0.05, r * 0.14, r * 0.11, 0, 10), tone(0.92));
    pad.shape([[cx + d * r * 0.05, cy - r * 0.3], [cx + d * r * 0.48, cy - r * 0.36], [cx + d * r * 0.3, cy - r * 0.14]], { fill: tone(0.02, 'amber', 0.4), w: lw * 0.7 });
    pad.fill(ellipse(cx + d * r * 0.3, cy - r * 0.27, r * 0.05, r * 0.05, 0, 8), tone(0.95));
    const grin = expr === 'grin';
    pad.line(
      grin
        ? [[cx + d * r * 1.62, cy + r * 0.3], [cx + d * r * 1.2, cy + r * 0.42], [cx + d * r * 0.6, cy + r * 0.36], [cx + d * r * 0.45, cy + r * 0.2]]
        : [[cx + d * r * 1.5, cy + r * 0.35], [cx + d * r * 0.7, cy + r * 0.45]],
      { w: lw * 0.8 },
    );
    if (grin) for (let i = 0; i < 3; i++) pad.line([[cx + d * r * (1.35 - i * 0.22), cy + r * 0.34], [cx + d * r * (1.3 - i * 0.22), cy + r * 0.46]], { w: lw * 0.6 });
    if (look.hat) drawHat(pad, cx, cy, r * 0.84, r, look, facing, lw);
  }

  // Things held in a hand, drawn at the wrist.
  function drawHeld(pad, item, at, h, dir) {
    if (!item) return;
    const type = typeof item === 'string' ? item : item.type;
    const o = typeof item === 'object' ? item : {};
    const s = h / 40;
    const [x, y] = at;
    if (type === 'basket') S.ops.basket(pad, { x: x + dir * s * 0.3, y: y + s * 2.6, w: s * 4.4 });
    else if (type === 'bottle') S.ops.bottle(pad, { x: x + dir * s * 0.4, y: y + s * 1.6, h: s * 5.2, accent: o.accent || 'green', tilt: o.tilt || 0 });
    else if (type === 'stone') S.ops.stone(pad, { x: x + dir * s * 0.9, y: y - s * 0.1, r: s * 0.7, glow: o.glow });
    else if (type === 'phone') S.ops.handset(pad, { x: x + dir * s * 0.5, y: y - s * 0.5, h: s * 2.6 });
    else if (type === 'helmet') S.ops.helmet(pad, { x: x + dir * s * 0.5, y: y + s * 1.2, s: s * 1.3, accent: o.accent || 'green' });
    else if (type === 'bag') pad.shape(S.roundRect(x - s * 1.8, y + s * 0.4, s * 3.6, s * 3.4, s * 0.5), { fill: tone(0.45) });
  }

  S.drawFigure = drawFigure;
  S.ops.figure = (pad, spec) => drawFigure(pad, spec);
})(typeof window !== 'undefined' ? window : globalThis);

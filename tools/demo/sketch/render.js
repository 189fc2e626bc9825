// Entry point used by build.mjs: one scene description in, one JPEG out.
(function (root) {
  const S = root.Sketch;

  S.drawScene = function drawScene(pad, scene) {
    for (const step of scene) {
      const [name, params] = step;
      const op = S.ops[name];
      if (!op) throw new Error(`unknown drawing step "${name}"`);
      op(pad, params || {});
    }
  };

  function paper(pad) {
    const ctx = pad.ctx;
    ctx.fillStyle = `rgb(${S.PAPER.join(',')})`;
    ctx.fillRect(0, 0, pad.wpx, pad.hpx);
  }

  // A faint tooth in the paper, seeded like everything else, so the marker
  // washes do not look like flat digital fills.
  function grain(pad) {
    const ctx = pad.ctx;
    const img = ctx.getImageData(0, 0, pad.wpx, pad.hpx);
    const d = img.data;
    for (let i = 0; i < d.length; i += 4) {
      const n = (pad.rng() - 0.5) * 7;
      d[i] += n;
      d[i + 1] += n;
      d[i + 2] += n;
    }
    ctx.putImageData(img, 0, 0);
  }

  root.renderFrame = function renderFrame(spec) {
    const canvas = document.createElement('canvas');
    canvas.width = spec.width;
    canvas.height = spec.height;
    const ctx = canvas.getContext('2d');
    const pad = new S.Pad(ctx, spec.width, spec.height, S.hashString(spec.seed || 'frame'));
    paper(pad);
    S.drawScene(pad, spec.scene);
    grain(pad);
    return canvas.toDataURL(spec.type || 'image/jpeg', spec.quality == null ? 0.8 : spec.quality);
  };
})(typeof window !== 'undefined' ? window : globalThis);

// How dark graphite lays down for a given normalised pressure: a measured
// curve, soft at the top so heavy pressure saturates gently.

export const toneTable: readonly number[] = [
  0, 0.1205, 0.2453, 0.3599, 0.4148, 0.4584, 0.4901, 0.5215, 0.5527, 0.5808, 0.6094, 0.6371, 0.6614, 0.6845, 0.7055,
  0.7254, 0.757, 0.8075, 0.8695, 0.9346, 1,
];

const clamp01 = (v: number) => (v < 0 ? 0 : v > 1 ? 1 : v);

export function toneCurve(u: number): number {
  let v = clamp01(u) * 1.5;
  if (v > 0.8) v = 0.8 + 0.2 * Math.tanh((v - 0.8) / 0.2);
  v = clamp01(v);
  const at = v * 20;
  const i = Math.min(19, Math.floor(at));
  return toneTable[i] + (toneTable[i + 1] - toneTable[i]) * (at - i);
}

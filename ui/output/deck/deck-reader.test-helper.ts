// Reads a written deck back the way a presentation program would see it: the
// ZIP's parts, and per slide its shapes with their place (inches), text runs,
// links and media. Only what the tests look at is parsed.
import { inflateRawSync } from 'node:zlib';

export const emu = 914400;

/** The parts of a ZIP archive by name. */
export function unzip(bytes: Buffer): Map<string, Buffer> {
  const parts = new Map<string, Buffer>();
  let end = bytes.length - 22;
  while (end >= 0 && bytes.readUInt32LE(end) !== 0x06054b50) end--;
  if (end < 0) throw new Error('not a ZIP archive');
  const count = bytes.readUInt16LE(end + 10);
  let at = bytes.readUInt32LE(end + 16);
  for (let i = 0; i < count; i++) {
    const method = bytes.readUInt16LE(at + 10);
    const size = bytes.readUInt32LE(at + 20);
    const nameLength = bytes.readUInt16LE(at + 28);
    const extra = bytes.readUInt16LE(at + 30);
    const comment = bytes.readUInt16LE(at + 32);
    const local = bytes.readUInt32LE(at + 42);
    const name = bytes.toString('utf8', at + 46, at + 46 + nameLength);
    const dataAt = local + 30 + bytes.readUInt16LE(local + 26) + bytes.readUInt16LE(local + 28);
    const raw = bytes.subarray(dataAt, dataAt + size);
    parts.set(name, method === 0 ? Buffer.from(raw) : inflateRawSync(raw));
    at += 46 + nameLength + extra + comment;
  }
  return parts;
}

export interface Run {
  text: string;
  size: number | null;
  color: string | null;
  bold: boolean;
  face: string | null;
}

export interface Shape {
  kind: 'text' | 'rect' | 'roundRect' | 'line' | 'picture' | 'video';
  x: number;
  y: number;
  w: number;
  h: number;
  runs: Run[];
  text: string;
  /** Target of the shape's or its runs' link, from the slide's relationships. */
  links: string[];
  tooltip: string | null;
  fill: string | null;
  /** Relationship target of a picture or video. */
  media: string | null;
}

export interface Slide {
  name: string;
  shapes: Shape[];
  rels: Map<string, { type: string; target: string }>;
  texts: string[];
}

const unescapeXml = (text: string) =>
  text.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&apos;/g, "'").replace(/&amp;/g, '&');

function attr(xml: string, name: string): string | null {
  const m = new RegExp(`\\b${name}="([^"]*)"`).exec(xml);
  return m ? m[1] : null;
}

function parseRels(xml: string): Map<string, { type: string; target: string }> {
  const rels = new Map<string, { type: string; target: string }>();
  for (const m of xml.matchAll(/<Relationship\b[^>]*\/>/g)) {
    const id = attr(m[0], 'Id') ?? '';
    rels.set(id, { type: (attr(m[0], 'Type') ?? '').replace(/.*\//, ''), target: unescapeXml(attr(m[0], 'Target') ?? '') });
  }
  return rels;
}

function parseShape(xml: string, rels: Slide['rels']): Shape {
  const inches = (value: string | null) => Number(value ?? 0) / emu;
  const off = /<a:off x="(\d+)" y="(\d+)"\/>/.exec(xml);
  const ext = /<a:ext cx="(\d+)" cy="(\d+)"\/>/.exec(xml);
  const runs: Run[] = [...xml.matchAll(/<a:r>(<a:rPr\b[\s\S]*?(?:<\/a:rPr>|\/>))?\s*<a:t>([\s\S]*?)<\/a:t><\/a:r>/g)].map((m) => {
    const pr = m[1] ?? '';
    const size = attr(pr, 'sz');
    return {
      text: unescapeXml(m[2]),
      size: size === null ? null : Number(size) / 100,
      color: /<a:srgbClr val="([0-9A-F]{6})"/i.exec(pr)?.[1].toLowerCase() ?? null,
      bold: attr(pr, 'b') === '1',
      face: /<a:latin typeface="([^"]*)"/.exec(pr)?.[1] ?? null,
    };
  });
  const linkIds = [...xml.matchAll(/<a:hlinkClick r:id="([^"]*)"/g)].map((m) => m[1]);
  const geometry = attr(xml, 'prst');
  const isPic = xml.startsWith('<p:pic');
  const video = /<a:videoFile r:link="([^"]*)"/.exec(xml);
  const blip = /<a:blip r:embed="([^"]*)"/.exec(xml);
  const kind: Shape['kind'] = isPic
    ? video
      ? 'video'
      : 'picture'
    : geometry === 'line' || geometry === 'roundRect'
      ? geometry
      : runs.length > 0
        ? 'text'
        : 'rect';
  const spPr = /<p:spPr>([\s\S]*?)<\/p:spPr>/.exec(xml)?.[1] ?? '';
  const fill = /^[\s\S]*?<\/a:prstGeom>\s*<a:solidFill><a:srgbClr val="([0-9A-Fa-f]{6})"/.exec(spPr)?.[1].toLowerCase() ?? null;
  return {
    kind,
    x: inches(off?.[1] ?? null),
    y: inches(off?.[2] ?? null),
    w: inches(ext?.[1] ?? null),
    h: inches(ext?.[2] ?? null),
    runs,
    text: runs.map((r) => r.text).join(''),
    links: [...new Set(linkIds)].map((id) => rels.get(id)?.target ?? `missing ${id}`),
    tooltip: /<a:hlinkClick [^>]*tooltip="([^"]*)"/.exec(xml)?.[1] ?? null,
    fill,
    media: video ? (rels.get(video[1])?.target ?? null) : blip ? (rels.get(blip[1])?.target ?? null) : null,
  };
}

export interface ReadDeck {
  parts: Map<string, Buffer>;
  slides: Slide[];
}

/** A bare "&" (or "<" inside an attribute) makes a part unreadable to every
 *  presentation program; text and links must arrive escaped. */
export function xmlFaults(parts: Map<string, Buffer>): string[] {
  const faults: string[] = [];
  for (const [name, bytes] of parts) {
    if (!/\.(xml|rels)$/.test(name)) continue;
    const xml = bytes.toString('utf8');
    if (/&(?!(?:amp|lt|gt|quot|apos|#\d+|#x[0-9a-f]+);)/i.test(xml)) faults.push(`${name}: bare &`);
    if (/="[^"]*</.test(xml.replace(/<\?xml[^>]*>/, ''))) faults.push(`${name}: < inside an attribute`);
  }
  return faults;
}

export function readDeck(base64: string): ReadDeck {
  const parts = unzip(Buffer.from(base64, 'base64'));
  const faults = xmlFaults(parts);
  if (faults.length > 0) throw new Error(`malformed deck: ${faults.join('; ')}`);
  const names = [...parts.keys()]
    .filter((name) => /^ppt\/slides\/slide\d+\.xml$/.test(name))
    .sort((a, b) => Number(/\d+/.exec(a)![0]) - Number(/\d+/.exec(b)![0]));
  const slides = names.map((name) => {
    const xml = parts.get(name)!.toString('utf8');
    const rels = parseRels(parts.get(name.replace('slides/', 'slides/_rels/') + '.rels')?.toString('utf8') ?? '');
    const shapes = [...xml.matchAll(/<p:sp>[\s\S]*?<\/p:sp>|<p:pic>[\s\S]*?<\/p:pic>|<p:cxnSp>[\s\S]*?<\/p:cxnSp>/g)].map((m) =>
      parseShape(m[0], rels),
    );
    return { name, shapes, rels, texts: shapes.map((s) => s.text).filter(Boolean) };
  });
  return { parts, slides };
}

/** Whether two lengths in inches agree to the EMU rounding of the file. */
export const near = (a: number, b: number) => Math.abs(a - b) < 2 / emu + 1e-9;

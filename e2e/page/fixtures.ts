// Small project documents for the page tests, served as /demo/NAME.json and
// opened with ?demo=NAME, so they enter the page the way a real sample does.

type Json = Record<string, unknown>;

export interface FixtureCut {
  id: string;
  groupId: string;
  filmId: string;
  desc: string;
  vo?: string;
  sup?: string;
  shot?: string;
  sec?: number;
  hidden?: boolean;
  scoutRef?: string;
  scoutMeta?: Json;
  imageRef?: string | null;
}

/** A 2 × 2 PNG, enough to stand for a frame or a photo. */
export const tinyPng =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAFElEQVR4nGP4z8DwHwyBNIQBBQBHVQf5t7N1QwAAAABJRU5ErkJggg==';

export class ProjectBuilder {
  title = 'Fixture project';
  client = '';
  films: { id: string; name: string }[] = [{ id: 'f1', name: 'Version A' }];
  cuts: FixtureCut[] = [];
  extra: Json = {};

  titled(title: string): this {
    this.title = title;
    return this;
  }

  /** Appends n cuts to a film, described "<film> cut <k>" from 1. */
  withCuts(n: number, filmId = this.films[0].id): this {
    const start = this.cuts.filter((cut) => cut.filmId === filmId).length;
    for (let i = 1; i <= n; i += 1) {
      const id = `${filmId}-c${start + i}`;
      this.cuts.push({ id, groupId: `g-${id}`, filmId, desc: `${filmId} cut ${start + i}` });
    }
    return this;
  }

  withFilm(id: string, name: string): this {
    this.films.push({ id, name });
    return this;
  }

  /** Positions are 1-based over all cuts in document order. */
  grouped(...positions: number[]): this {
    const groupId = `grp-${positions.join('-')}`;
    for (const p of positions) this.cuts[p - 1].groupId = groupId;
    return this;
  }

  hidden(...positions: number[]): this {
    for (const p of positions) this.cuts[p - 1].hidden = true;
    return this;
  }

  withSeconds(...seconds: (number | undefined)[]): this {
    seconds.forEach((sec, i) => {
      if (sec !== undefined) this.cuts[i].sec = sec;
    });
    return this;
  }

  withVo(...vo: string[]): this {
    vo.forEach((text, i) => {
      this.cuts[i].vo = text;
    });
    return this;
  }

  withScout(position: number, meta?: Json): this {
    this.cuts[position - 1].scoutRef = tinyPng;
    if (meta) this.cuts[position - 1].scoutMeta = meta;
    return this;
  }

  with(extra: Json): this {
    Object.assign(this.extra, extra);
    return this;
  }

  build(): Json {
    return { meta: { title: this.title, client: this.client, version: 1, logo: null }, films: this.films, cuts: this.cuts, ...this.extra };
  }
}

export function makeProject(): ProjectBuilder {
  return new ProjectBuilder();
}

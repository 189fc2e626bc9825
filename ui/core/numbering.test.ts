import { describe, expect, it } from 'vitest';
import { cutLabels, cutsPerPage, pageCount, regroupCuts } from './numbering';
import { cutOrder, makeProject } from './test-fixtures';

function labelsOf(project: ReturnType<ReturnType<typeof makeProject>['build']>): string[] {
  const labels = cutLabels(project.cuts, project.films);
  return project.cuts.map((c) => labels.get(c.id)!.label);
}

describe('regroupCuts', () => {
  it.each([
    { groups: ['a', 'b', 'a', 'c'], expected: ['a', 'a', 'b', 'c'] },
    { groups: ['a', 'b', 'c'], expected: ['a', 'b', 'c'] },
    { groups: ['b', 'a', 'b', 'a', 'b'], expected: ['b', 'b', 'b', 'a', 'a'] },
    { groups: [], expected: [] },
  ])('gathers groups $groups at their first member', ({ groups, expected }) => {
    const cuts = groups.map((groupId, i) => ({ id: `c${i}`, groupId }));
    const out = regroupCuts(cuts);
    expect(out.map((c) => c.groupId)).toEqual(expected);
    // Members keep their relative order.
    for (const g of new Set(groups)) {
      expect(out.filter((c) => c.groupId === g).map((c) => c.id)).toEqual(cuts.filter((c) => c.groupId === g).map((c) => c.id));
    }
  });

  it('treats a group as one across films', () => {
    const project = makeProject().withFilms(2).withCuts(2, 'f1').withCuts(1, 'f2').grouped(1, 3).build();
    expect(regroupCuts(project.cuts).map((c) => c.id)).toEqual(['c1', 'c3', 'c2']);
  });
});

describe('cutLabels', () => {
  it.each([
    { name: 'groups of 1, 1, 3, 1', fixture: makeProject().withCuts(6).grouped(3, 4, 5), labels: ['01', '02', '03-1', '03-2', '03-3', '04'] },
    {
      name: 'hiding 03-2 renumbers the rest of the shot',
      fixture: makeProject().withCuts(6).grouped(3, 4, 5).hidden(4),
      labels: ['01', '02', '03-1', '隱藏', '03-2', '04'],
    },
    { name: 'hiding the only member of 02 makes 03 the new 02', fixture: makeProject().withCuts(3).hidden(2), labels: ['01', '隱藏', '02'] },
    { name: 'a group of only hidden cuts takes no number', fixture: makeProject().withCuts(4).grouped(2, 3).hidden(2, 3), labels: ['01', '隱藏', '隱藏', '02'] },
    { name: 'a split group a, b, a numbers a first', fixture: makeProject().withCuts(3).grouped(1, 3), labels: ['01-1', '02', '01-2'] },
    { name: 'two films restart at 01 with letters', fixture: makeProject().withFilms(2).withCuts(3, 'f1').grouped(2, 3).withCuts(2, 'f2'), labels: ['A-01', 'A-02-1', 'A-02-2', 'B-01', 'B-02'] },
    { name: 'an empty second film still makes the project multi-film', fixture: makeProject().withFilms(2).withCuts(2, 'f1'), labels: ['A-01', 'A-02'] },
    { name: 'more than 99 groups get three digits', fixture: makeProject().withCuts(100), labels: null },
  ])('$name', ({ fixture, labels }) => {
    const project = fixture.build();
    if (labels) expect(labelsOf(project)).toEqual(labels);
    else expect(labelsOf(project).slice(-2)).toEqual(['99', '100']);
  });

  it('reports sub positions and group sizes', () => {
    const project = makeProject().withCuts(4).grouped(2, 3, 4).hidden(3).build();
    const labels = cutLabels(project.cuts, project.films);
    expect(labels.get('c1')).toEqual({ main: '01', sub: null, label: '01', groupSize: 1 });
    expect(labels.get('c2')).toEqual({ main: '02', sub: 1, label: '02-1', groupSize: 2 });
    expect(labels.get('c3')).toEqual({ main: '—', sub: null, label: '隱藏', groupSize: 1 });
    expect(labels.get('c4')).toEqual({ main: '02', sub: 2, label: '02-2', groupSize: 2 });
  });

  it('numbers cuts of a film missing from the film list after the listed films', () => {
    const project = makeProject().withCuts(1).build();
    const cuts = [...project.cuts, { ...project.cuts[0], id: 'x1', groupId: 'gx', filmId: 'lost' }];
    const labels = cutLabels(cuts, project.films);
    expect([labels.get('c1')!.label, labels.get('x1')!.label]).toEqual(['A-01', 'B-01']);
  });

  it('labels every cut even when the order is a fresh regroup away', () => {
    const project = makeProject().withCuts(5).grouped(2, 5).build();
    expect(cutOrder(project)).toEqual(['c1', 'c2', 'c3', 'c4', 'c5']);
    expect(labelsOf(project)).toEqual(['01', '02-1', '03', '04', '02-2']);
  });
});

describe('storyboard pages', () => {
  it.each([
    { count: 0, aspect: undefined, pages: 1 },
    { count: 8, aspect: '16:9', pages: 1 },
    { count: 9, aspect: '16:9', pages: 2 },
    { count: 9, aspect: '21:9', pages: 2 },
    { count: 12, aspect: '9:16', pages: 1 },
    { count: 13, aspect: '9:16', pages: 2 },
    { count: 13, aspect: '1:1', pages: 2 },
  ])('$count cuts at $aspect fill $pages page(s)', ({ count, aspect, pages }) => {
    expect(pageCount(count, aspect)).toBe(pages);
  });

  it('puts 12 portrait and 8 landscape cuts on a page', () => {
    expect([cutsPerPage('9:16'), cutsPerPage('4:3'), cutsPerPage(undefined)]).toEqual([12, 8, 8]);
  });
});

// Bars of the production-schedule chart.

import { addDaysToDate } from '../clock';
import { tr } from '../i18n';
import { newId, type Milestone, type Project } from '../model';
import { edit, inRange, setField, yielding, type Edit } from './edit';

export type MilestoneDateKey = 'start' | 'end';
export type ShiftMode = 'move' | 'end' | 'start';

function findMilestone(project: Project, id: string): Milestone | undefined {
  return project.milestones.find((m) => m.id === id);
}

/** Starts where the last bar ends, else on the first shoot day. */
export function addMilestone(project: Project): Edit<string> {
  const last = project.milestones[project.milestones.length - 1];
  const date = last?.end || project.days[0]?.date || '';
  const milestone: Milestone = { id: newId('m'), label: tr('新事項'), start: date, end: date };
  return yielding(milestone.id, (p) => {
    p.milestones.push(milestone);
  });
}

export function deleteMilestone(project: Project, id: string): Edit | null {
  const milestone = findMilestone(project, id);
  if (!milestone) return null;
  return edit((p) => {
    p.milestones = p.milestones.filter((m) => m !== milestone);
  });
}

function setDates(milestone: Milestone, start: string, end: string): Edit | null {
  if (start === milestone.start && end === milestone.end) return null;
  return edit(() => {
    milestone.start = start;
    milestone.end = end;
  });
}

/** The end never falls before the start. */
export function setMilestoneDate(project: Project, id: string, key: MilestoneDateKey, date: string): Edit | null {
  const milestone = findMilestone(project, id);
  if (!milestone || (key !== 'start' && key !== 'end')) return null;
  const next = { start: milestone.start, end: milestone.end, [key]: date };
  if (next.start && next.end && next.end < next.start) next.end = next.start;
  return setDates(milestone, next.start, next.end);
}

export function editMilestoneLabel(project: Project, id: string, label: string): Edit | null {
  return setField(findMilestone(project, id), 'label', label);
}

/** Swaps with the bar delta places away. */
export function moveMilestone(project: Project, id: string, delta: number): Edit | null {
  const list = project.milestones;
  const from = list.findIndex((m) => m.id === id);
  const to = from + delta;
  if (from < 0 || to === from || !inRange(list, to)) return null;
  return edit(() => {
    [list[from], list[to]] = [list[to], list[from]];
  });
}

/** Null takes the colour off. */
export function setMilestoneColor(project: Project, id: string, color: string | null): Edit | null {
  const milestone = findMilestone(project, id);
  if (!milestone || (milestone.color ?? null) === color) return null;
  return edit(() => {
    if (color === null) delete milestone.color;
    else milestone.color = color;
  });
}

/** Drags a bar on the chart: "move" shifts both ends, "end" and any other
 *  mode (the start) shift one end without crossing the other. */
export function shiftMilestone(project: Project, id: string, days: number, mode: ShiftMode | string): Edit | null {
  if (days === 0) return null;
  const milestone = findMilestone(project, id);
  if (!milestone || !milestone.start || !milestone.end) return null;
  let { start, end } = milestone;
  if (mode === 'move') {
    start = addDaysToDate(start, days);
    end = addDaysToDate(end, days);
  } else if (mode === 'end') {
    end = addDaysToDate(end, days);
    if (end < start) end = start;
  } else {
    start = addDaysToDate(start, days);
    if (start > end) start = end;
  }
  return setDates(milestone, start, end);
}

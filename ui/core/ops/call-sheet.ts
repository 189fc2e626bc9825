// The call sheet of a shoot day: call groups, vehicles and free notes.

import { newId, type CallGroup, type Project, type ShootDay, type Vehicle } from '../model';
import { edit, inRange, sameList, setField, type Edit } from './edit';
import { findDay } from './days';

export type CallGroupKey = keyof CallGroup;
export type VehicleKey = 'label' | 'plate' | 'driver' | 'driverPhone' | 'passengers';
const callGroupKeys: readonly string[] = ['label', 'time', 'loc'];
const vehicleTextKeys: readonly string[] = ['label', 'plate', 'driver', 'driverPhone'];

/** Passenger names typed as one text: split at commas (ASCII or full-width),
 *  ideographic commas and white space. */
export function splitPassengers(text: string): string[] {
  return String(text)
    .split(/[,，、\s]+/)
    .map((name) => name.trim())
    .filter((name) => name !== '');
}

export function addCallGroup(project: Project, dayId: string): Edit | null {
  const day = findDay(project, dayId);
  if (!day) return null;
  return edit(() => {
    day.callGroups.push({ label: '', time: '', loc: '' });
  });
}

export function deleteCallGroup(project: Project, dayId: string, index: number): Edit | null {
  const day = findDay(project, dayId);
  if (!day || !inRange(day.callGroups, index)) return null;
  return edit(() => {
    day.callGroups.splice(index, 1);
  });
}

export function moveCallGroup(project: Project, dayId: string, from: number, to: number): Edit | null {
  if (from === to) return null;
  const day = findDay(project, dayId);
  if (!day || !inRange(day.callGroups, from) || !inRange(day.callGroups, to)) return null;
  return edit(() => {
    const [group] = day.callGroups.splice(from, 1);
    day.callGroups.splice(to, 0, group);
  });
}

export function editCallGroup(project: Project, dayId: string, index: number, key: CallGroupKey, value: string): Edit | null {
  const day = findDay(project, dayId);
  if (!day || !inRange(day.callGroups, index) || !callGroupKeys.includes(key)) return null;
  return setField(day.callGroups[index], key, value);
}

export function addVehicle(project: Project, dayId: string): Edit | null {
  const day = findDay(project, dayId);
  if (!day) return null;
  return edit(() => {
    const vehicle: Vehicle = { id: newId('v'), label: '', plate: '', driver: '', driverPhone: '', passengers: [] };
    if (Array.isArray(day.vehicles)) day.vehicles.push(vehicle);
    else day.vehicles = [vehicle];
  });
}

/** Removes the list's key with its last entry: an absent list is the default. */
function removeFromOptionalList(day: ShootDay, key: 'vehicles' | 'notes', index: number): Edit | null {
  const items = day[key];
  if (!Array.isArray(items) || !inRange(items, index)) return null;
  return edit(() => {
    items.splice(index, 1);
    if (items.length === 0) delete day[key];
  });
}

export function deleteVehicle(project: Project, dayId: string, index: number): Edit | null {
  const day = findDay(project, dayId);
  return day ? removeFromOptionalList(day, 'vehicles', index) : null;
}

/** Passengers are typed as one text and kept as a list of names. */
export function editVehicle(project: Project, dayId: string, index: number, key: VehicleKey, value: string): Edit | null {
  const day = findDay(project, dayId);
  if (!day || !day.vehicles || !inRange(day.vehicles, index)) return null;
  const vehicle = day.vehicles[index];
  if (key === 'passengers') {
    const names = splitPassengers(value);
    if (Array.isArray(vehicle.passengers) && sameList(vehicle.passengers, names)) return null;
    return edit(() => {
      vehicle.passengers = names;
    });
  }
  return vehicleTextKeys.includes(key) ? setField(vehicle, key, value) : null;
}

export function addNote(project: Project, dayId: string): Edit | null {
  const day = findDay(project, dayId);
  if (!day) return null;
  return edit(() => {
    if (Array.isArray(day.notes)) day.notes.push('');
    else day.notes = [''];
  });
}

export function deleteNote(project: Project, dayId: string, index: number): Edit | null {
  const day = findDay(project, dayId);
  return day ? removeFromOptionalList(day, 'notes', index) : null;
}

export function editNote(project: Project, dayId: string, index: number, text: string): Edit | null {
  const day = findDay(project, dayId);
  if (!day || !day.notes || !inRange(day.notes, index)) return null;
  return setField(day.notes, String(index), text);
}

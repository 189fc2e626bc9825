// Record builders for the sample documents. Each writes its keys in the
// order the page's loader builds them and leaves optional keys out when they
// hold their default, so a sample reads back unchanged after loading.

export function project({ meta, contacts, films, cuts, days = [], milestones = [], refPages = {}, hiddenChapters = [], mode = 'ppm', aspect, staffInDeck = false }) {
  const out = { meta, contacts, films, cuts, days, milestones, refPages, hiddenChapters, mode };
  if (aspect && aspect !== '16:9') out.aspect = aspect;
  if (staffInDeck) out.staffInDeck = true;
  return out;
}

export function meta({ title, client = '', taxId = '', version = 1, logo = null }) {
  const out = { title, client };
  if (taxId) out.taxId = taxId;
  out.version = version;
  out.logo = logo;
  return out;
}

/** [role, name, phone, { ig, offCall }] */
export function contact([role, name, phone = '', extra = {}]) {
  const out = { role, name, phone };
  if (extra.ig) out.ig = extra.ig;
  if (extra.offCall) out.onCall = false;
  return out;
}

export function film(id, name) {
  return { id, name };
}

export function cut({ id, groupId, filmId, shot = '', desc = '', vo = '', sup = '', imageRef = null, note = '', sec, hidden = false }) {
  const out = { id, groupId, filmId, shot, desc, vo, sup, imageRef, sketch: null, prompt: '', props: '', note };
  if (typeof sec === 'number' && sec > 0) out.sec = sec;
  if (hidden) out.hidden = true;
  return out;
}

export function day({ id, date, callTime, callGroups = [], rundown = [], vehicles = [], notes = [] }) {
  const out = { id, date, callTime, callGroups, rundown };
  if (vehicles.length) out.vehicles = vehicles;
  if (notes.length) out.notes = notes;
  return out;
}

/** [label, time, loc] */
export function callGroup([label, time, loc = '']) {
  return { label, time, loc };
}

export function block({ id, durMin, type, title, loc = '', mapUrl = '', park = '', parkImage = null, props = '', cutIds = [], note = '' }) {
  if (!(durMin >= 5)) throw new Error(`block ${id}: a block lasts at least 5 minutes`);
  return { id, durMin, type, title, loc, mapUrl, park, parkImage, props, cutIds, note };
}

export function vehicle({ id, label, plate = '', driver = '', driverPhone = '', passengers = [] }) {
  return { id, label, plate, driver, driverPhone, passengers };
}

export function milestone({ id, label, start, end = start, color }) {
  const out = { id, label, start, end };
  if (color) out.color = color;
  return out;
}

export function refItem({ id, imageRef = null, title = '', note = '', portrait, cutRefs, videoUrl }) {
  const out = { id, imageRef, title, note };
  if (portrait !== undefined) out.portrait = portrait;
  if (cutRefs && cutRefs.length) out.cutRefs = cutRefs;
  if (videoUrl) out.videoUrl = videoUrl;
  return out;
}


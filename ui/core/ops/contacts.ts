// The crew list shared by the call sheets and the staff page.

import type { Contact, Project } from '../model';
import { edit, inRange, setField, type Edit } from './edit';

export type ContactKey = 'role' | 'name' | 'phone' | 'ig';
const contactTextKeys: readonly string[] = ['role', 'name', 'phone'];

function contactAt(project: Project, index: number): Contact | undefined {
  return inRange(project.contacts, index) ? project.contacts[index] : undefined;
}

export function addContact(_project: Project, role = '', onCall = true): Edit {
  return edit((p) => {
    const contact: Contact = { role, name: '', phone: '' };
    if (onCall === false) contact.onCall = false;
    p.contacts.push(contact);
  });
}

export function deleteContact(project: Project, index: number): Edit | null {
  if (!inRange(project.contacts, index)) return null;
  return edit((p) => {
    p.contacts.splice(index, 1);
  });
}

/** Handles are kept without at-signs; an empty handle removes the key. */
export function editContact(project: Project, index: number, key: ContactKey, value: string): Edit | null {
  const contact = contactAt(project, index);
  if (!contact) return null;
  if (key !== 'ig') return contactTextKeys.includes(key) ? setField(contact, key, value) : null;
  const handle = String(value).trim().replace(/^@+/, '').trim();
  if ((contact.ig ?? '') === handle) return null;
  return edit(() => {
    if (handle === '') delete contact.ig;
    else contact.ig = handle;
  });
}

/** On is the default and is stored by leaving the key out. */
export function setContactOnCall(project: Project, index: number, on: boolean): Edit | null {
  const contact = contactAt(project, index);
  if (!contact || (contact.onCall !== false) === on) return null;
  return edit(() => {
    if (on) delete contact.onCall;
    else contact.onCall = false;
  });
}

export function setStaffInDeck(project: Project, on: boolean): Edit | null {
  if ((project.staffInDeck === true) === on) return null;
  return edit((p) => {
    if (on) p.staffInDeck = true;
    else delete p.staffInDeck;
  });
}

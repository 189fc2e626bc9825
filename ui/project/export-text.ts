// Writing a text file the user names, e.g. the crew credits.
import { tr } from '../core';
import { invokeCommand, saveDialog } from '../kit/bridge';

export function utf8Base64(text: string): string {
  const bytes = new TextEncoder().encode(text);
  let binary = '';
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) binary += String.fromCharCode(...bytes.subarray(i, i + chunk));
  return btoa(binary);
}

/** Answers false when the user cancelled the dialog. */
export async function exportTextFile(text: string, proposedName: string): Promise<boolean> {
  const path = await saveDialog({ defaultPath: proposedName, title: tr('匯出') });
  if (typeof path !== 'string') return false;
  await invokeCommand('save_file', { path, b64: utf8Base64(text) });
  return true;
}

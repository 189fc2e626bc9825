// Writing a text file the user names, e.g. the crew credits.
import { tr } from '../core';
import { utf8Base64 } from '../kit/base64';
import { invokeCommand, saveDialog } from '../kit/bridge';

/** Answers false when the user cancelled the dialog. */
export async function exportTextFile(text: string, proposedName: string): Promise<boolean> {
  const path = await saveDialog({ defaultPath: proposedName, title: tr('匯出') });
  if (typeof path !== 'string') return false;
  await invokeCommand('save_file', { path, b64: utf8Base64(text) });
  return true;
}

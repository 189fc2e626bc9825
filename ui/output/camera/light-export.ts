// Sending the storyboard to the phone: a light package the camera app opens.
import { tr, trFormat, type ProjectStore } from '../../core';
import { appCacheDir, invokeCommand, saveDialog } from '../../kit/bridge';
import { bytesToBase64 } from '../../kit/base64';
import { isTouchTablet } from '../../kit/device';
import { withoutTrailingSlashes } from '../../kit/paths';
import { lightPackageDocument, lightPackageFileName } from './light-package';
import { writeStoredZip } from './zip';

/** Builds the light package and hands it over: the share sheet on a tablet,
 *  a save dialog on the desktop. Failures propagate to the caller. */
export async function exportLightPackage(store: ProjectStore): Promise<void> {
  const project = store.get();
  const doc = lightPackageDocument(project);
  const bytes = writeStoredZip('project.json', new TextEncoder().encode(JSON.stringify(doc, null, 2)));
  const fileName = lightPackageFileName(project.meta.title);
  if (isTouchTablet()) {
    const path = `${withoutTrailingSlashes(await appCacheDir())}/${fileName}`;
    await invokeCommand('save_file', { path, b64: bytesToBase64(bytes) });
    await invokeCommand('share_path', { path });
    return;
  }
  const path = await saveDialog({
    title: tr('匯出分鏡 for ZODI（輕量 .nuv，只含分鏡章）'),
    defaultPath: fileName,
    filters: [{ name: tr('NUV 分鏡包'), extensions: ['nuv'] }],
  });
  if (!path) return;
  await invokeCommand('save_file', { path, b64: bytesToBase64(bytes) });
  window.alert(trFormat('已匯出分鏡包（{n} 顆，{size} MB）——AirDrop 給手機的 NUV Camera 開始場勘。', { n: doc.cuts.length, size: (bytes.length / 1048576).toFixed(1) }));
}

import { defineConfig } from 'vite';

// The update notice's addresses are settings of the build. A release build
// sets all three (NUV_UPDATE_MANIFEST_URL, NUV_RELEASE_PAGE_URL,
// NUV_SOURCE_PAGE_URL); an empty manifest address turns the check off, and the
// page then never makes a request. The defaults sit under the reserved
// ".invalid" name, which never resolves: an unconfigured build can never be
// offered a "new version" by whoever happens to own some placeholder address.
const updateSettings = {
  manifest: process.env.NUV_UPDATE_MANIFEST_URL ?? 'https://updates.nuv.invalid/update.json',
  releasePage: process.env.NUV_RELEASE_PAGE_URL ?? 'https://releases.nuv.invalid/latest',
  sourcePage: process.env.NUV_SOURCE_PAGE_URL ?? 'https://source.nuv.invalid/',
};

// The page is built into build/ui, from where the host's generator embeds it
// into the executable; ui/demo is served beside it under /demo/.
export default defineConfig({
  root: 'ui',
  publicDir: false,
  base: '/',
  define: {
    __NUV_UPDATE_SETTINGS__: JSON.stringify(updateSettings),
  },
  build: {
    outDir: '../build/ui',
    emptyOutDir: true,
    target: 'es2022',
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 4096,
  },
});

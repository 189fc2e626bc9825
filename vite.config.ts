import { defineConfig } from 'vite';

// The update notice's addresses are settings of the build. An empty manifest
// address (NUV_UPDATE_MANIFEST_URL= npx vite build) turns the check off: the
// page then never makes a request.
const updateSettings = {
  manifest: process.env.NUV_UPDATE_MANIFEST_URL ?? 'https://raw.githubusercontent.com/nuv-app/nuv/main/update.json',
  releasePage: process.env.NUV_RELEASE_PAGE_URL ?? 'https://github.com/nuv-app/nuv/releases/latest',
  sourcePage: process.env.NUV_SOURCE_PAGE_URL ?? 'https://github.com/nuv-app/nuv',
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

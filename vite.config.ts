import { defineConfig } from 'vite';

// The page is built into build/ui, from where the host's generator embeds it
// into the executable; ui/demo is served beside it under /demo/.
export default defineConfig({
  root: 'ui',
  publicDir: false,
  base: '/',
  build: {
    outDir: '../build/ui',
    emptyOutDir: true,
    target: 'es2022',
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 4096,
  },
});

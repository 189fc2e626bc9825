import { defineConfig } from 'vitest/config';

// Page tests drive the built page (npx vite build) in Debian's Chromium. One
// browser per file and files one after another: a 2-core CI machine cannot
// run several Chromium instances side by side without timeouts.
export default defineConfig({
  test: {
    include: ['e2e/page/**/*.test.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 60_000,
    globalSetup: ['e2e/page/global-setup.ts'],
  },
});

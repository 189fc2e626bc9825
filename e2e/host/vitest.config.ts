import { defineConfig } from 'vitest/config';

// The real host under Xvfb: one window at a time, generous timeouts for a
// software-rendered web view on a small machine.
export default defineConfig({
  test: {
    include: ['e2e/host/**/*.e2e.ts'],
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 120_000,
  },
});

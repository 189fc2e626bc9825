import { defineConfig } from 'vitest/config';

// Measurements in the real window that take minutes and depend on how busy
// the machine is: run on demand (`make bench-host`), not with the tests.
export default defineConfig({
  test: {
    include: ['bench/**/*.e2e.ts'],
    fileParallelism: false,
    testTimeout: 600_000,
    hookTimeout: 600_000,
  },
});

import { describe, expect, it } from 'vitest';
import { externalAddress } from './bridge';

describe('externalAddress', () => {
  it.each([
    ['example.com/a', 'https://example.com/a'],
    ['HTTP://Example.com', 'HTTP://Example.com'],
    ['https://x.test', 'https://x.test'],
    ['ftp://x.test', 'https://ftp://x.test'],
    ['httpsfoo.com', 'https://httpsfoo.com'],
  ])('%s opens %s', (text, url) => {
    expect(externalAddress(text)).toBe(url);
  });
});

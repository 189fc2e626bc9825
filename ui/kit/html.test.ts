import { describe, expect, test } from 'vitest';
import { escapeHtml, html, imageSrc, SafeHtml, trusted } from './html';

describe('html', () => {
  test('every interpolation is escaped, in text and in attributes', () => {
    const name = `"><script>alert('x')</script>&`;
    expect(html`<b title="${name}">${name}</b>`.markup).toBe(
      '<b title="&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;">&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;</b>',
    );
  });

  test('fragments made by html or trusted pass; lists join; empty values vanish', () => {
    const items = ['<a>', 'b'].map((t) => html`<li>${t}</li>`);
    expect(html`<ul>${items}</ul>${null}${undefined}${false}${0}`.markup).toBe('<ul><li>&lt;a&gt;</li><li>b</li></ul>0');
    expect(html`${trusted('<hr>')}`.markup).toBe('<hr>');
  });

  test('look-alike objects and strings are not trusted', () => {
    const fake = { markup: '<script>x</script>', toString: () => '<script>x</script>' };
    expect(html`${fake}`.markup).toBe('&lt;script&gt;x&lt;/script&gt;');
    expect(() => new (SafeHtml as unknown as new (k: symbol, m: string) => SafeHtml)(Symbol('SafeHtml maker'), '<b>')).toThrow();
  });

  test('values of other types from a hand-edited document show as text', () => {
    expect(escapeHtml({ a: 1 })).toBe('[object Object]');
    expect(escapeHtml(12.5)).toBe('12.5');
    expect(escapeHtml(JSON.parse('{"toString": 1}'))).toBe('');
  });

  test.each([
    ['data:image/png;base64,AAAA', 'data:image/png;base64,AAAA'],
    ['DATA:IMAGE/JPEG;base64,AAAA', 'DATA:IMAGE/JPEG;base64,AAAA'],
    ['https://tracker.example/p.gif', ''],
    ['javascript:alert(1)', ''],
    ['data:text/html,<script>x</script>', ''],
    [42, ''],
    [null, ''],
  ])('image source %s', (ref, expected) => {
    expect(imageSrc(ref)).toBe(expected);
  });
});

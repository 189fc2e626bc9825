// The trim dialog: a muted preview of the clip over a track with an in and an
// out handle. It gives the chosen range, or nothing for the whole clip.
import { tr, trFormat } from '../../core';
import { html, htmlElement } from '../../kit/html';
import { openOverlay } from '../../kit/overlay';
import { appliedTrim, dragIn, dragOut, formatClipTime, handleLeft, knownDuration, trackTime, type TrimRange } from './clip-time';

export function trimVideo(url: string): Promise<TrimRange | null> {
  const element = htmlElement(html`<div class="vtrim-overlay">
    <div class="vtrim-panel" role="dialog" aria-modal="true">
      <video class="vtrim-video" muted playsinline preload="auto"></video>
      <div class="vtrim-track" data-track>
        <div class="vtrim-range"></div>
        <div class="vtrim-handle" data-h="s" title="${tr('起點')}"></div>
        <div class="vtrim-handle" data-h="e" title="${tr('終點')}"></div>
      </div>
      <div class="vtrim-bar">
        <span class="vtrim-label">${tr('載入中…')}</span>
        <span class="spacer"></span>
        <button type="button" data-trim="preview">${tr('▶ 預覽片段')}</button>
        <button type="button" data-trim="none">${tr('不裁切')}</button>
        <button type="button" class="primary" data-trim="apply">${tr('套用')}</button>
      </div>
    </div>
  </div>`);
  const video = element.querySelector<HTMLVideoElement>('video')!;
  const track = element.querySelector<HTMLElement>('[data-track]')!;
  const bar = element.querySelector<HTMLElement>('.vtrim-range')!;
  const inHandle = element.querySelector<HTMLElement>('[data-h="s"]')!;
  const outHandle = element.querySelector<HTMLElement>('[data-h="e"]')!;
  const label = element.querySelector<HTMLElement>('.vtrim-label')!;
  let duration = 0;
  const range: TrimRange = { start: 0, end: 0 };

  const show = () => {
    inHandle.style.left = handleLeft(range.start, duration);
    outHandle.style.left = handleLeft(range.end, duration);
    const from = duration > 0 ? (range.start / duration) * 100 : 0;
    const to = duration > 0 ? (range.end / duration) * 100 : 100;
    bar.style.left = `${from}%`;
    bar.style.width = `${Math.max(0, to - from)}%`;
    label.textContent = trFormat('{start} – {end}　（全長 {dur}）', {
      start: formatClipTime(range.start),
      end: formatClipTime(range.end),
      dur: formatClipTime(duration),
    });
  };

  return openOverlay<TrimRange | 'whole'>({
    key: 'video-trim',
    element,
    onClose: () => {
      video.pause();
      video.removeAttribute('src');
      video.load();
    },
    setup(session) {
      video.addEventListener('loadedmetadata', () => {
        duration = knownDuration(video.duration);
        range.start = 0;
        range.end = duration;
        element.classList.toggle('no-duration', duration === 0);
        show();
      });
      video.addEventListener('timeupdate', () => {
        if (!video.paused && duration > 0 && video.currentTime >= range.end) video.pause();
      });

      let dragging: { handle: 's' | 'e'; pointerId: number } | null = null;
      track.addEventListener('pointerdown', (event) => {
        const handle = (event.target as HTMLElement).closest<HTMLElement>('[data-h]')?.dataset.h;
        if ((handle !== 's' && handle !== 'e') || duration === 0) return;
        event.preventDefault();
        dragging = { handle, pointerId: event.pointerId };
        try {
          track.setPointerCapture(event.pointerId);
        } catch {
          // Without capture the drag still follows the pointer over the track.
        }
      });
      track.addEventListener('pointermove', (event) => {
        if (!dragging || event.pointerId !== dragging.pointerId) return;
        const box = track.getBoundingClientRect();
        const t = trackTime(event.clientX, box.left, box.width, duration);
        if (dragging.handle === 's') range.start = dragIn(t, range);
        else range.end = dragOut(t, range, duration);
        video.currentTime = dragging.handle === 's' ? range.start : range.end;
        show();
      });
      const endDrag = (event: PointerEvent) => {
        if (dragging && event.pointerId === dragging.pointerId) dragging = null;
      };
      track.addEventListener('pointerup', endDrag);
      track.addEventListener('pointercancel', endDrag);

      element.querySelector('.vtrim-bar')!.addEventListener('click', (event) => {
        const action = (event.target as HTMLElement).closest<HTMLElement>('[data-trim]')?.dataset.trim;
        if (action === 'preview') {
          video.currentTime = range.start;
          video.muted = false;
          void video.play().catch(() => {
            video.muted = true;
            void video.play().catch(() => undefined);
          });
        } else if (action === 'none') {
          session.close('whole');
        } else if (action === 'apply') {
          session.close(appliedTrim(range, duration) ?? 'whole');
        }
      });
      video.src = url;
    },
  }).then((result) => (result && result !== 'whole' ? result : null));
}

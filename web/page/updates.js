// Keeps the page for use without a network: registers the service worker
// (sw.js), which serves the page, the module and the chart library from
// what it stored at the first visit. A new version is fetched in the
// background and takes over at the next visit; the page says so both times.
const UPDATED = 'varno-updated';

export function watchForUpdates(notice) {
  const say = (text) => {
    notice.textContent = text;
    notice.hidden = false;
  };
  try {
    if (localStorage.getItem(UPDATED)) {
      localStorage.removeItem(UPDATED);
      say('Varno has been updated since your last visit.');
    }
  } catch {
    // No storage (a private window, say): no word of it, nothing else lost.
  }
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).then((registration) => {
    registration.addEventListener('updatefound', () => {
      const incoming = registration.installing;
      // The first version installed replaces nothing.
      if (!navigator.serviceWorker.controller || !incoming) return;
      incoming.addEventListener('statechange', () => {
        if (incoming.state !== 'installed') return;
        try {
          localStorage.setItem(UPDATED, '1');
        } catch {
          // storage refused: the next visit just does not say it was updated
        }
        say('A new version of Varno has been downloaded; it opens at your next visit.');
      });
    });
  }).catch(() => {});
}

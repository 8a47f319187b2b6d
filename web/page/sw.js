// The page's service worker: stores every file of the page at install and
// serves them from there, so that the page opens and computes with no
// network. The build writes the version (a digest of all the files) and
// their list; a changed file is a new version, installed beside the one in
// use and taking over when no page of the old one is open any more.
const VERSION = '@VARNO_VERSION@';
const FILES = [@VARNO_FILES@];
const STORE = `varno-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(STORE).then((store) => store.addAll(['./', ...FILES])));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== STORE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const stored = await (await caches.open(STORE)).match(request, {ignoreSearch: true});
    return stored || fetch(request);
  })());
});

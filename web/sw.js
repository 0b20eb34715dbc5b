// The page's service worker: keeps one build of the page (the files of one version, named in
// the build) and serves it, also with no network. A new build brings a new worker with a new
// list; it fills a cache of its own, takes over and deletes the old cache, so a page never mixes
// files of two builds. The player's data lives in the
// browser's IndexedDB, which this worker never opens.
const version = '@VERSION@';
const files = @FILES@;
const cacheName = `tessera-${version}`;

self.addEventListener('install', (event) => {
  // A new build takes over as soon as its cache is full: a page already running holds all its
  // files in memory and asks for none later, and a page still loading the old build would be
  // refused the new build's files under the old version (the server answers 404), say it could
  // not load and load the new build whole when told to try again. No mix either way.
  self.skipWaiting();
  // The versioned files are the page's own downloads, still in the browser's cache (the server
  // lets it keep them: one address, one content); the page and the manifest are asked again.
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: file.includes('?v=') ? 'default' : 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('tessera-') && name !== cacheName).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('message', (event) => {
  if (event.data === 'version') event.source.postMessage({ version });
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page at any query (the query is the game's command line) is this version's page.
  const key = request.mode === 'navigate' ? './' : request;
  event.respondWith(
    caches.open(cacheName).then((cache) => cache.match(key).then((hit) => hit || fetch(request))),
  );
});

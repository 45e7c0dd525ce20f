// Installs the site's service worker, which keeps the page playable offline once it has loaded.
'use strict';

if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service_worker.js').catch(() => {
      // Without it the page still plays; only offline play is lost.
    });
  });
}

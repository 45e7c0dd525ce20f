// Installs the site's service worker, which keeps the page playable offline once it has loaded.
'use strict';

// After the page's load, which may have come before this script did.
if ('serviceWorker' in navigator) {
  const register = () => {
    navigator.serviceWorker.register('service_worker.js').catch(() => {
      // Without it the page still plays; only offline play is lost.
    });
  };
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register);
}

// Installs the site's service worker, which keeps the page playable offline once it has loaded.

export function keep_offline() {
  if (!('serviceWorker' in navigator)) return;
  // After the page's load, which may have come before this module did.
  const register = () => {
    navigator.serviceWorker.register('service_worker.js').catch(() => {
      // Without it the page still plays; only offline play is lost.
    });
  };
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register);
}

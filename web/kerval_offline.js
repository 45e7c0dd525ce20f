// Installs the site's service worker, which keeps the page playable offline once it has loaded.

export function keep_offline() {
  if (!('serviceWorker' in navigator)) return;
  // After the page's load, which may have come before this module did.
  const register = () => {
    navigator.serviceWorker.register('service_worker.js').catch(() => {
      // Without it the page still plays; only offline play is lost.
    });
    // What the page fetched without the worker (before it took the page over: a picture of
    // How to play, say) is kept too, from the browser's own cache.
    const missed = new Set();
    const tell = () => {
      if (!navigator.serviceWorker.controller || missed.size === 0) return;
      navigator.serviceWorker.controller.postMessage({ keep: [...missed] });
      missed.clear();
    };
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries())
        if (entry.workerStart === 0 && new URL(entry.name).origin === location.origin)
          missed.add(entry.name);
      tell();
    }).observe({ type: 'resource', buffered: true });
    navigator.serviceWorker.addEventListener('controllerchange', tell);
  };
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register);
}

// Loaded on demand, in a plain browser only: keeps the interface's files for offline use.

// Registers ./sw.js at once; when a newer worker later takes over this page, whether this page
// or another tab installed it, the page reloads once to run the new files. The first worker the
// site ever gets changes nothing. A failed registration leaves the page working without it.
export function registerOfflineWorker(container: ServiceWorkerContainer = navigator.serviceWorker): void {
  // An earlier worker existed: the page is controlled, or (after a forced reload) not but the
  // site's registration already has an active worker.
  let earlier = container.controller !== null;
  let reloading = false;
  container.addEventListener('controllerchange', () => {
    if (!earlier) {
      earlier = true;
      return;
    }
    if (reloading) return;
    reloading = true;
    location.reload();
  });
  container
    .register('./sw.js', { scope: './', type: 'classic' })
    .then((registration) => {
      if (registration.active) earlier = true;
    })
    .catch(() => {});
}

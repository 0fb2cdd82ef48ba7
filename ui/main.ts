/**
 * The interface's entry: installs the shared globals while the bundle is
 * evaluated, opens the local store, then runs start-up.
 */
// The icon font of the command catalogue and menus (solid and brand icons).
import '@fortawesome/fontawesome-free/css/fontawesome.min.css';
import '@fortawesome/fontawesome-free/css/solid.min.css';
import '@fortawesome/fontawesome-free/css/brands.min.css';
import './static/styles/app.css';
import { installInterfaceGlobals } from './installGlobals';
import { openDocumentStore } from './documents/documentState';
import { startInkwarden } from './documents/startup/bootstrap';

installInterfaceGlobals();

async function boot(): Promise<void> {
  try {
    await openDocumentStore();
  } catch (error) {
    console.error('[startup] the local store could not be opened:', error);
    document.getElementById('loadingOverlay')?.setAttribute('data-error', String(error));
    return;
  }
  await startInkwarden();
}

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', () => void boot(), { once: true });
else void boot();

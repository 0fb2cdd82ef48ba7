/**
 * Builds the interface from ui/ into ui/dist/, which the desktop host embeds
 * and the web edition serves. Addresses are relative so the same output works
 * under the host's own origin and on any web path.
 */
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import { runtimeAssets } from './buildTools/runtimeAssets.ts';

const uiRoot = dirname(fileURLToPath(import.meta.url));

export default defineConfig({
  root: uiRoot,
  base: './',
  publicDir: 'static/public',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2020',
    chunkSizeWarningLimit: 2000,
  },
  plugins: [runtimeAssets({ repoRoot: resolve(uiRoot, '..') })],
  preview: { host: '127.0.0.1', strictPort: false },
});

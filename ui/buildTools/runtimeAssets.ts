/**
 * Vite plugin that places the files the interface loads at run time, outside
 * the bundle, into the build output: the editing component's distribution
 * (as vditor/dist, without type declarations) and the text engine's loader
 * and compiled module (as wasm_text_engine/).
 */
import { copyFileSync, cpSync, existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Plugin } from 'vite';

/** Where the plugin finds its inputs. */
export interface RuntimeAssetPaths {
  /** The repository root (node_modules and build/ live there). */
  repoRoot: string;
}

/** The text engine files the build ships, relative to build/wasm. */
export const TEXT_ENGINE_FILES = ['text_engine.js', 'text_engine.wasm'] as const;

/** Copies the runtime assets into `outDir`; returns the engine files that were missing. */
export function copyRuntimeAssets(repoRoot: string, outDir: string): string[] {
  const vditorDist = join(repoRoot, 'node_modules', 'vditor', 'dist');
  if (!existsSync(vditorDist)) throw new Error(`vditor is not installed (${vditorDist} missing): run npm ci`);
  cpSync(vditorDist, join(outDir, 'vditor', 'dist'), {
    recursive: true,
    filter: (source) => !source.endsWith('.d.ts'),
  });
  const engineOut = join(outDir, 'wasm_text_engine');
  mkdirSync(engineOut, { recursive: true });
  const missing: string[] = [];
  for (const name of TEXT_ENGINE_FILES) {
    const source = join(repoRoot, 'build', 'wasm', name);
    if (existsSync(source)) copyFileSync(source, join(engineOut, name));
    else missing.push(source);
  }
  return missing;
}

/** The plugin: copies after the bundle has been written. */
export function runtimeAssets(paths: RuntimeAssetPaths): Plugin {
  let outDir = '';
  return {
    name: 'inkwarden-runtime-assets',
    apply: 'build',
    configResolved(config) {
      outDir = join(config.root, config.build.outDir);
    },
    closeBundle() {
      const missing = copyRuntimeAssets(paths.repoRoot, outDir);
      if (missing.length) {
        this.warn(`text engine build missing (${missing.join(', ')}): run "make wasm"; the editor will start without it`);
      }
    },
  };
}

#!/usr/bin/env node
// Runs every Node test of the project (`*.test.ts` / `*.test.mjs` under ui/
// and tests/js/) with TypeScript loaded through tsx. Node 20's test runner has
// no glob support, so the files are collected here.
import { spawnSync } from 'node:child_process';
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';

const roots = ['ui', 'tests/js'];
const skip = new Set(['node_modules', 'dist', 'public']);
const files = [];
function walk(dir) {
  let entries;
  try { entries = readdirSync(dir); } catch { return; }
  for (const name of entries) {
    if (skip.has(name)) continue;
    const full = join(dir, name);
    if (statSync(full).isDirectory()) walk(full);
    else if (/\.test\.(ts|mjs)$/.test(name)) files.push(full);
  }
}
roots.forEach(walk);
files.sort();
if (files.length === 0) {
  console.error('no Node tests found');
  process.exit(1);
}
const filter = process.argv.slice(2);
const chosen = filter.length ? files.filter((f) => filter.some((p) => f.includes(p))) : files;
const result = spawnSync(process.execPath, ['--import', 'tsx', '--test', '--test-reporter=spec', ...chosen], {
  stdio: 'inherit',
});
process.exit(result.status ?? 1);

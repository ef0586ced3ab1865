// Read time per image of the WebAssembly module against the native library, in one run on the same images:
// the corpus PNG images (every STEP-th, default 4) are decoded once to luminance; each image is read REPS times
// (default 3) by both, keeping the best time of each. Prints the totals, the ratio and the symbol counts.
// Usage: node bench/wasm/speed.mjs [STEP] [REPS]  (after building the wasm and release presets)
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = resolve(fileURLToPath(import.meta.url), '../../..');
const step = Number(process.argv[2] ?? 4), reps = Number(process.argv[3] ?? 3);
const corpus = process.env.ORMIX_CORPUS ??
  ['../shared/corpus', '../../shared/corpus'].map((d) => resolve(root, d)).find((d) => existsSync(d));
const pkg = join(root, 'build/wasm/package');
const { readBarcodes, ready } = await import(pathToFileURL(join(pkg, 'ormix.mjs')));
const { decodePng } = await import(pathToFileURL(join(pkg, 'png.mjs')));

const manifest = readFileSync(join(corpus, 'manifest.jsonl'), 'utf8').trim().split('\n').map((l) => JSON.parse(l));
const files = manifest.map((m) => m.file).filter((f) => f.endsWith('.png')).filter((_, i) => i % step === 0);
const images = [];
for (const f of files) {
  const img = await decodePng(readFileSync(join(corpus, f)));
  if (img.channels !== 1) continue; // the corpus is grey; the native half reads luminance only
  images.push(img);
}

const dir = mkdtempSync(join(tmpdir(), 'ormix-speed-'));
try {
  const raw = join(dir, 'images.raw');
  writeFileSync(raw, Buffer.concat(images.flatMap(({ data, width, height }) => {
    const head = Buffer.alloc(8);
    head.writeUInt32LE(width, 0);
    head.writeUInt32LE(height, 4);
    return [head, Buffer.from(data.buffer, data.byteOffset, data.byteLength)];
  })));
  const exe = join(dir, 'native');
  execFileSync('g++', ['-std=c++20', '-O2', `-I${join(root, 'src')}`, join(root, 'bench/wasm/native_timer.cpp'),
    `-L${join(root, 'build/release/src')}`, `-Wl,-rpath,${join(root, 'build/release/src')}`, '-lormix', '-o', exe]);
  const native = execFileSync(exe, [raw, String(reps)], { encoding: 'utf8', maxBuffer: 1 << 26 })
    .trim().split('\n').map((l) => l.split(' ').map(Number));

  await ready();
  const wasm = [];
  for (const img of images) {
    let best = Infinity, symbols = 0;
    for (let r = 0; r < reps; ++r) {
      const t0 = performance.now();
      symbols = (await readBarcodes(img)).length;
      best = Math.min(best, performance.now() - t0);
    }
    wasm.push([best, symbols]);
  }
  const sum = (rows) => rows.reduce((s, [ms]) => s + ms, 0);
  const count = (rows) => rows.reduce((s, [, n]) => s + n, 0);
  const ratios = wasm.map(([ms], i) => ms / native[i][0]).sort((a, b) => a - b);
  console.log(`${images.length} images (every ${step}th PNG of the corpus), best of ${reps} reads each`);
  console.log(`native: ${sum(native).toFixed(0)} ms total, ${(sum(native) / images.length).toFixed(2)} ms/image, ` +
    `${count(native)} symbols`);
  console.log(`wasm:   ${sum(wasm).toFixed(0)} ms total, ${(sum(wasm) / images.length).toFixed(2)} ms/image, ` +
    `${count(wasm)} symbols`);
  console.log(`wasm/native: ${(sum(wasm) / sum(native)).toFixed(2)} on the totals, median per image ` +
    `${ratios[ratios.length >> 1].toFixed(2)}`);
} finally {
  rmSync(dir, { recursive: true, force: true });
}

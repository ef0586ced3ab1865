// The WebAssembly module under node's test runner: the clean corpus images read exactly as the native library
// reads them, the options and errors of the interface, writing and reading back, and the package's PNG decoder.
// Environment: ORMIX_WASM_PACKAGE (default build/wasm/package), ORMIX_CLI (default build/release/cli/ormix),
// ORMIX_CORPUS (default ../shared/corpus beside the project, or beside its worktree folder).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { deflateSync } from 'node:zlib';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = resolve(fileURLToPath(import.meta.url), '../../..');
const packageDir = process.env.ORMIX_WASM_PACKAGE ?? join(root, 'build/wasm/package');
const cli = process.env.ORMIX_CLI ?? join(root, 'build/release/cli/ormix');
const corpus = process.env.ORMIX_CORPUS ??
  ['../shared/corpus', '../../shared/corpus'].map((d) => resolve(root, d)).find((d) => existsSync(d));

const ormix = await import(pathToFileURL(join(packageDir, 'ormix.mjs')));
const ormixRead = await import(pathToFileURL(join(packageDir, 'ormix-read.mjs')));
const { decodePng } = await import(pathToFileURL(join(packageDir, 'png.mjs')));

const manifest = readFileSync(join(corpus, 'manifest.jsonl'), 'utf8').trim().split('\n').map((l) => JSON.parse(l));
const clean = manifest.filter((m) => m.level === 'clean');
const file = (m) => join(corpus, m.file);
const firstOf = (format) => clean.find((m) => m.symbols.every((s) => s.format === format) && m.symbols.length === 1);

const hex = (bytes) => Buffer.from(bytes).toString('hex');

// The fields that the native CLI's JSON lines hold, in the same shape.
function asNative(r) {
  const p = r.position;
  return {
    format: r.format, text: r.text, bytes: hex(r.bytes),
    position: [p.topLeft, p.topRight, p.bottomRight, p.bottomLeft], orientation: r.orientation,
    ecLevel: r.ecLevel, version: r.version, symbologyIdentifier: r.symbologyIdentifier, contentType: r.contentType,
    hasECI: r.hasECI, isMirrored: r.isMirrored, isInverted: r.isInverted, readerInit: r.readerInit,
    lineCount: r.lineCount, sequence: { index: r.sequenceIndex, size: r.sequenceSize, id: r.sequenceId },
  };
}

test('the clean corpus images of every symbology read as with the native library', async (t) => {
  const files = clean.map(file);
  let out = '';
  try {
    out = execFileSync(cli, ['read', '--json', ...files], { encoding: 'utf8', maxBuffer: 1 << 28 });
  } catch (e) {
    if (e.status !== 1) throw e; // 1: some image without a symbol
    out = e.stdout;
  }
  const native = new Map(files.map((f) => [f, []]));
  for (const line of out.trim().split('\n').filter(Boolean)) {
    const { file: f, eci, characterSet, error, errorLocation, ...fields } = JSON.parse(line);
    assert.equal(error, null, `${f}: the CLI reports errors only when asked`);
    native.get(f).push(fields);
  }
  const formats = new Set();
  let symbols = 0, expected = 0;
  for (const m of clean) {
    const results = await ormix.readBarcodes(readFileSync(file(m)));
    assert.deepEqual(results.map(asNative), native.get(file(m)), m.file);
    for (const r of results) formats.add(r.format);
    symbols += results.length;
    expected += m.symbols.filter((s) => results.some((r) => r.format === s.format && r.text === s.text)).length;
  }
  assert.ok(formats.size >= 10, 'the symbologies of the corpus are read');
  t.diagnostic(`${clean.length} clean images: ${symbols} symbols (${[...formats].sort().join(', ')}), ${expected} of ` +
    `${clean.reduce((n, m) => n + m.symbols.length, 0)} as in the manifest, identical to the native library`);
});

test('reader options reach the library', async () => {
  const qr = readFileSync(file(firstOf('QRCode')));
  const code39 = readFileSync(file(firstOf('Code39')));
  const plain = (await ormix.readBarcodes(qr))[0];
  const cases = [
    { input: qr, options: { formats: ['EAN-13', 'Code128'] }, check: (rs) => assert.equal(rs.length, 0) },
    { input: qr, options: { formats: 'QRCode' }, check: (rs) => assert.equal(rs[0].text, plain.text) },
    { input: qr, options: { textMode: 'Hex' }, check: (rs) => assert.equal(rs[0].text, [...plain.bytes].map(
      (b) => b.toString(16).toUpperCase().padStart(2, '0')).join(' ')) },
    { input: qr, options: { pureSymbol: true }, check: (rs) => assert.equal(rs[0].text, plain.text) },
    { input: qr, options: { binarizer: 'ThresholdZero', scanInverted: false, useDownscaling: false },
      check: (rs) => assert.ok(rs.length <= 1) },
    { input: code39, options: { code39CheckDigit: true, minLineMatches: 255, maxSymbols: 1, downscaleFactor: 2,
      downscaleLimit: 0, characterSet: 'ISO-8859-1', eanAddOn: 'Optional', thoroughSearch: false },
      check: (rs) => assert.ok(rs.length <= 1) },
  ];
  for (const { input, options, check } of cases) check(await ormix.readBarcodes(input, options));
});

test('a multi-symbol image with maxSymbols stops at the limit', async () => {
  const multi = clean.find((m) => m.symbols.length > 1) ?? manifest.find((m) => m.symbols.length > 2);
  const all = await ormix.readBarcodes(readFileSync(file(multi)));
  assert.ok(all.length > 1, multi.file);
  assert.equal((await ormix.readBarcodes(readFileSync(file(multi)), { maxSymbols: 1 })).length, 1);
});

test('invalid inputs and options are rejected with the library messages', async () => {
  const px = { data: new Uint8Array(16 * 16).fill(255), width: 16, height: 16 };
  const cases = [
    [px, { formats: 'Foo' }, RangeError, /not a valid barcode format/],
    [px, { downscaleFactor: 5 }, RangeError, /downscaleFactor/],
    [px, { binarizer: 'Otsu' }, RangeError, /binarizer/],
    [px, { maxSymbols: -1 }, RangeError, /maxSymbols/],
    [px, { characterSet: 'Klingon' }, RangeError, /characterSet/],
    [px, { tryHarder: true }, TypeError, /Unknown option tryHarder/],
    [px, { formats: 'QRCode\nmaxSymbols=1' }, TypeError, /Invalid option formats/],
    [{ data: new Uint8Array(0), width: 0, height: 0 }, {}, RangeError, /width nor height/],
    [{ data: new Uint8Array(10), width: 16, height: 16 }, {}, RangeError, /too short/],
    [{ data: new Uint8Array(70000), width: 70000, height: 1 }, {}, RangeError, /Maximum image width\/height/],
    [new Uint8Array([0xff, 0xd8, 0xff, 0xe0, 0, 0]), {}, TypeError, /only PNG/],
    [null, {}, TypeError, /no input/],
    [{ width: 1 }, {}, TypeError, /input must be/],
  ];
  for (const [input, options, type, message] of cases)
    await assert.rejects(ormix.readBarcodes(input, options), (e) => e instanceof type && message.test(e.message),
      JSON.stringify(options));
  // the module survives the failures
  assert.deepEqual(await ormix.readBarcodes(px), []);
});

test('luminance and RGBA pixels read alike', async () => {
  const { data, width, height } = await decodePng(readFileSync(file(firstOf('DataMatrix'))));
  const rgba = new Uint8ClampedArray(width * height * 4);
  data.forEach((v, i) => rgba.set([v, v, v, 255], 4 * i));
  const lum = await ormix.readBarcodes({ data, width, height });
  assert.equal(lum.length, 1);
  assert.deepEqual((await ormix.readBarcodes({ data: rgba, width, height })).map(asNative), lum.map(asNative));
});

test('written symbols read back, as SVG and pixels', async () => {
  const cases = [
    ['QRCode', 'Ormix ✓ 日本', { eccLevel: 8, characterSet: 'UTF-8' }],
    ['DataMatrix', 'DM 1234567890', {}],
    ['Aztec', 'Aztec text', { margin: 2 }],
    ['PDF417', 'PDF417 stacked', { width: 400, height: 120 }],
    ['Code128', 'CODE-128 x', { width: 300, height: 60 }],
    ['EAN-13', '590123412345', { width: 200, height: 60 }],
  ];
  for (const [format, text, options] of cases) {
    const w = await ormix.writeBarcode(format, text, options);
    assert.match(w.svg, /^<\?xml[^]*<svg [^]*<path /, format);
    assert.equal(w.image.data.length, w.width * w.height * 4);
    if (options.width) assert.ok(w.width > (await ormix.writeBarcode(format, text)).width, `${format}: sized`);
    // a quiet zone around the natural-size matrix symbols, which are 1 pixel per module: scale up to read them
    const scale = w.width < 100 ? 4 : 1;
    const big = new Uint8Array(w.width * scale * w.height * scale);
    for (let y = 0; y < w.height * scale; ++y)
      for (let x = 0; x < w.width * scale; ++x)
        big[y * w.width * scale + x] = w.image.data[4 * (Math.floor(y / scale) * w.width + Math.floor(x / scale))];
    const rs = await ormix.readBarcodes({ data: big, width: w.width * scale, height: w.height * scale }, { formats: format });
    const want = format === 'EAN-13' ? '5901234123457' : text;
    assert.deepEqual(rs.map((r) => r.text), [want], format);
  }
});

test('writer errors keep their messages', async () => {
  const cases = [
    ['DataBar', '0123', {}, RangeError, /Unsupported format: DataBar/],
    ['NoSuchFormat', 'x', {}, RangeError, /not a valid barcode format|Invalid format/],
    ['EAN-13', 'ABC', {}, RangeError, /./],
    ['QRCode', 'x', { eccLevel: 9 }, RangeError, /eccLevel/],
    ['QRCode', 'x', { scale: 2 }, TypeError, /Unknown option scale/],
  ];
  for (const [format, text, options, type, message] of cases)
    await assert.rejects(ormix.writeBarcode(format, text, options), (e) => e instanceof type && message.test(e.message),
      format);
});

test('the reading-only module reads and has no writer', async () => {
  const m = firstOf('Aztec');
  const [r] = await ormixRead.readBarcodes(readFileSync(file(m)));
  assert.equal(r.text, m.symbols[0].text);
  assert.equal(ormixRead.writeBarcode, undefined);
  assert.equal(await ormixRead.version(), await ormix.version());
});

// A PNG file with filter type 0 rows, for the decoder's colour types and bit depths.
function png(width, height, colorType, depth, rows, palette) {
  const chunk = (type, body) => {
    const b = Buffer.alloc(12 + body.length);
    b.writeUInt32BE(body.length, 0);
    b.write(type, 4, 'latin1');
    body.copy(b, 8);
    return b; // the decoder does not check the CRC
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([depth, colorType, 0, 0, 0], 8);
  const raw = Buffer.concat(rows.map((r) => Buffer.from([0, ...r])));
  return new Uint8Array(Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    ...(palette ? [chunk('PLTE', Buffer.from(palette))] : []), chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0))]));
}

test('the PNG decoder handles every colour type and bit depth', async () => {
  const cases = [
    // [colorType, depth, rows of 3 pixels, palette, expected pixels]
    [0, 1, [[0b10100000]], null, [255, 0, 255]],
    [0, 2, [[0b11010000]], null, [255, 85, 0]],
    [0, 4, [[0xf7, 0x00]], null, [255, 119, 0]],
    [0, 8, [[0, 128, 255]], null, [0, 128, 255]],
    [0, 16, [[0x12, 0x34, 0xab, 0xcd, 0xff, 0xff]], null, [0x12, 0xab, 0xff]],
    [4, 8, [[10, 255, 20, 0, 30, 7]], null, [10, 20, 30]],
    [2, 8, [[1, 2, 3, 4, 5, 6, 7, 8, 9]], null, [1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255]],
    [6, 8, [[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]], null, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]],
    [3, 2, [[0b00011000]], [9, 9, 9, 50, 60, 70, 200, 210, 220], [9, 9, 9, 255, 50, 60, 70, 255, 200, 210, 220, 255]],
  ];
  for (const [colorType, depth, rows, palette, want] of cases) {
    const img = await decodePng(png(3, 1, colorType, depth, rows, palette));
    assert.deepEqual([...img.data], want, `colour type ${colorType}, depth ${depth}`);
  }
  await assert.rejects(decodePng(png(3, 1, 0, 8, [[1, 2]], null)), /Truncated/);
  await assert.rejects(decodePng(png(3, 1, 3, 8, [[1, 2, 3]], null)), /palette/);
});

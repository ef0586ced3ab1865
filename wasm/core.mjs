// The JavaScript side of the Ormix WebAssembly module: loads the module once, turns the supported inputs into
// pixels, passes options and pixels to the C interface and turns its JSON answers into result objects.
import { decodePng, isPng } from './png.mjs';

const isNode = typeof process === 'object' && typeof process.versions?.node === 'string';

function hexToBytes(hex) {
  const out = new Uint8Array(hex.length >> 1);
  for (let i = 0; i < out.length; ++i) out[i] = parseInt(hex.substr(2 * i, 2), 16);
  return out;
}

// {name: value} as the "name=value" lines of the C interface; arrays of format names are joined.
function optionLines(options, allowed) {
  if (options == null) return '';
  if (typeof options !== 'object') throw new TypeError('options must be an object');
  let lines = '';
  for (const [name, value] of Object.entries(options)) {
    if (value === undefined) continue;
    if (!allowed.includes(name)) throw new TypeError(`Unknown option ${name}`);
    const v = typeof value === 'boolean' ? (value ? '1' : '0') : Array.isArray(value) ? value.join(',') : String(value);
    if (/[\n\0]/.test(v)) throw new TypeError(`Invalid option ${name}`);
    lines += `${name}=${v}\n`;
  }
  return lines;
}

export const READER_OPTIONS = [
  'formats', 'thoroughSearch', 'scanRotated', 'scanInverted', 'useDownscaling', 'pureSymbol', 'code39FullAscii',
  'code39CheckDigit', 'itfCheckDigit', 'codabarStartStop', 'reportErrors', 'downscaleFactor', 'downscaleLimit',
  'minLineMatches', 'maxSymbols', 'binarizer', 'eanAddOn', 'textMode', 'characterSet',
];
export const WRITER_OPTIONS = ['width', 'height', 'margin', 'eccLevel', 'characterSet'];

function throwAnswer(error) {
  throw error.type === 'RangeError' ? new RangeError(error.message) : new Error(error.message);
}

function canvasPixels(source, width, height) {
  const canvas = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(width, height)
    : Object.assign(document.createElement('canvas'), { width, height });
  const ctx = canvas.getContext('2d', { willReadFrequently: true });
  ctx.drawImage(source, 0, 0);
  return ctx.getImageData(0, 0, width, height);
}

// Any supported input as { data, width, height, channels }.
async function toPixels(input) {
  if (input == null) throw new TypeError('readBarcodes: no input');
  if (typeof Blob === 'function' && input instanceof Blob) input = new Uint8Array(await input.arrayBuffer());
  if (input instanceof ArrayBuffer) input = new Uint8Array(input);
  if (ArrayBuffer.isView(input)) {
    const bytes = new Uint8Array(input.buffer, input.byteOffset, input.byteLength);
    if (typeof createImageBitmap === 'function') {
      const bitmap = await createImageBitmap(new Blob([bytes]));
      try {
        return toPixels(canvasPixels(bitmap, bitmap.width, bitmap.height));
      } finally {
        bitmap.close();
      }
    }
    if (isPng(bytes)) return decodePng(bytes);
    throw new TypeError('readBarcodes: only PNG files can be decoded where createImageBitmap is missing');
  }
  if (typeof input.getContext === 'function') // HTMLCanvasElement or OffscreenCanvas
    return toPixels(input.getContext('2d', { willReadFrequently: true }).getImageData(0, 0, input.width, input.height));
  const w = input.videoWidth ?? input.naturalWidth ?? input.displayWidth;
  if (w !== undefined && typeof input.data === 'undefined') { // video, image or video frame
    const h = input.videoHeight ?? input.naturalHeight ?? input.displayHeight;
    return toPixels(canvasPixels(input, w, h));
  }
  if (typeof ImageBitmap === 'function' && input instanceof ImageBitmap)
    return toPixels(canvasPixels(input, input.width, input.height));
  // ImageData, or a plain { data, width, height } with 4 (RGBA) or 1 (luminance) bytes per pixel
  const { data, width, height } = input;
  if (!ArrayBuffer.isView(data) || !Number.isInteger(width) || !Number.isInteger(height))
    throw new TypeError('readBarcodes: input must be ImageData, a canvas, an image or the bytes of a PNG/JPEG file');
  const pixels = width * height;
  const channels = input.channels ?? (data.byteLength === pixels ? 1 : 4);
  if ((channels !== 1 && channels !== 4) || data.byteLength < pixels * channels)
    throw new RangeError('readBarcodes: pixel data too short for the image size');
  return { data: new Uint8Array(data.buffer, data.byteOffset, pixels * channels), width, height, channels };
}

function toResult(r) {
  return { ...r, bytes: hexToBytes(r.bytes), bytesECI: hexToBytes(r.bytesECI) };
}

export function makeApi(factory, wasmUrl) {
  let loading;
  const load = () => (loading ??= (async () => {
    const settings = {};
    if (isNode && wasmUrl.protocol === 'file:') {
      const { readFile } = await import('node:fs/promises');
      settings.wasmBinary = await readFile(wasmUrl);
    } else {
      settings.locateFile = () => wasmUrl.href;
    }
    return factory(settings);
  })());

  function withStrings(m, strings, f) {
    const ptrs = strings.map((s) => {
      const n = m.lengthBytesUTF8(s) + 1;
      const p = m._malloc(n);
      m.stringToUTF8(s, p, n);
      return p;
    });
    try {
      return JSON.parse(m.UTF8ToString(f(...ptrs)));
    } finally {
      ptrs.forEach((p) => m._free(p));
    }
  }

  async function readBarcodes(input, options = {}) {
    const lines = optionLines(options, READER_OPTIONS);
    const [m, px] = await Promise.all([load(), toPixels(input)]);
    const size = px.data.byteLength;
    const buffer = m._malloc(Math.max(1, size));
    if (!buffer) throw new RangeError('Out of memory');
    try {
      m.HEAPU8.set(px.data, buffer);
      const answer = withStrings(m, [lines], (opts) =>
        m._ormix_read(buffer, size, px.width, px.height, px.channels, px.width * px.channels, opts));
      if (answer.error) throwAnswer(answer.error);
      return answer.results.map(toResult);
    } finally {
      m._free(buffer);
    }
  }

  async function writeBarcode(format, text, options = {}) {
    if (typeof format !== 'string' || typeof text !== 'string')
      throw new TypeError('writeBarcode: format and text must be strings');
    const lines = optionLines(options, WRITER_OPTIONS);
    const m = await load();
    if (!m._ormix_write) throw new Error('writeBarcode: this build reads only');
    const answer = withStrings(m, [format, text, lines], (f, t, o) => m._ormix_write(f, t, o));
    if (answer.error) throwAnswer(answer.error);
    const { svg, width, height } = answer;
    const cells = m.HEAPU8.slice(m._ormix_cells(), m._ormix_cells() + width * height);
    const rgba = new Uint8ClampedArray(width * height * 4);
    for (let i = 0; i < cells.length; ++i) {
      const v = cells[i] ? 0 : 255;
      rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = v;
      rgba[4 * i + 3] = 255;
    }
    const image = typeof ImageData === 'function' ? new ImageData(rgba, width, height)
      : { data: rgba, width, height, colorSpace: 'srgb' };
    return { svg, image, width, height };
  }

  async function version() {
    const m = await load();
    return m.UTF8ToString(m._ormix_version());
  }

  return { readBarcodes, writeBarcode, version, ready: () => load().then(() => undefined) };
}

// A small PNG decoder for environments without createImageBitmap (node): every colour type and bit depth of
// non-interlaced images, inflated with the platform's DecompressionStream. Returns
// { data, width, height, channels } with channels 1 (grey, alpha dropped) or 4 (RGBA).

const SIGNATURE = [137, 80, 78, 71, 13, 10, 26, 10];

export function isPng(bytes) {
  return bytes.length >= 8 && SIGNATURE.every((b, i) => bytes[i] === b);
}

async function inflate(chunks) {
  const stream = new Blob(chunks).stream().pipeThrough(new DecompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

export async function decodePng(bytes) {
  if (!isPng(bytes)) throw new TypeError('Not a PNG file');
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let width = 0, height = 0, depth = 0, colorType = 0, interlace = 0, palette = null;
  const idat = [];
  for (let pos = 8; pos + 8 <= bytes.length;) {
    const length = view.getUint32(pos);
    const type = String.fromCharCode(...bytes.subarray(pos + 4, pos + 8));
    const body = bytes.subarray(pos + 8, pos + 8 + length);
    if (body.length !== length) throw new RangeError('Truncated PNG file');
    if (type === 'IHDR') {
      width = view.getUint32(pos + 8);
      height = view.getUint32(pos + 12);
      [depth, colorType, , , interlace] = body.subarray(8, 13);
    } else if (type === 'PLTE') palette = body;
    else if (type === 'IDAT') idat.push(body);
    else if (type === 'IEND') break;
    pos += 12 + length;
  }
  const samples = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[colorType];
  if (!width || !height || !samples || ![1, 2, 4, 8, 16].includes(depth)) throw new RangeError('Invalid PNG header');
  if (interlace) throw new RangeError('Interlaced PNG files are not supported');
  if (colorType === 3 && !palette) throw new RangeError('PNG palette missing');
  if (width * height > 1 << 28) throw new RangeError('PNG image too large');

  const raw = await inflate(idat);
  const bpp = Math.max(1, (samples * depth) >> 3); // bytes per complete pixel, for the filters
  const stride = Math.ceil((width * samples * depth) / 8);
  if (raw.length < height * (stride + 1)) throw new RangeError('Truncated PNG image data');
  let prev = new Uint8Array(stride), line = new Uint8Array(stride);

  const grey = colorType === 0 || colorType === 4;
  const channels = grey ? 1 : 4;
  const out = new Uint8Array(width * height * channels);
  const maxValue = (1 << depth) - 1;
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      const predictor = filter === 0 ? 0 : filter === 1 ? a : filter === 2 ? b : filter === 3 ? (a + b) >> 1
        : filter === 4 ? paeth(a, b, c) : -1;
      if (predictor < 0) throw new RangeError('Invalid PNG filter');
      line[i] = (src[i] + predictor) & 0xff;
    }
    // the i-th sample of the row, scaled to 8 bits
    const sample = depth === 8 ? (i) => line[i]
      : depth === 16 ? (i) => line[2 * i]
      : (i) => (line[(i * depth) >> 3] >> (8 - depth - ((i * depth) & 7))) & maxValue;
    const scale = colorType === 3 || depth >= 8 ? 1 : 255 / maxValue;
    for (let x = 0, o = y * width * channels; x < width; ++x, o += channels) {
      const s = x * samples;
      if (grey) {
        out[o] = sample(s) * scale;
      } else if (colorType === 3) {
        const p = 3 * sample(s);
        out[o] = palette[p] ?? 0;
        out[o + 1] = palette[p + 1] ?? 0;
        out[o + 2] = palette[p + 2] ?? 0;
        out[o + 3] = 255;
      } else {
        out[o] = sample(s);
        out[o + 1] = sample(s + 1);
        out[o + 2] = sample(s + 2);
        out[o + 3] = colorType === 6 ? sample(s + 3) : 255;
      }
    }
    [prev, line] = [line, prev];
  }
  return { data: out, width, height, channels };
}

// The scanning page in headless Chromium (the chromium on PATH), driven through its DevTools protocol over a pipe:
// the page gets corpus images through its file input; the listed texts, the outline drawn over each symbol and
// the absence of requests to other origins are checked, and a screenshot per image is kept as a test artifact.
// The camera path reads a corpus image played as Chromium's fake camera.
// Environment: ORMIX_WASM_SITE (default build/wasm/site), ORMIX_ARTIFACTS (default build/wasm/artifacts),
// ORMIX_CORPUS, CHROMIUM (default chromium).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = resolve(fileURLToPath(import.meta.url), '../../..');
const site = process.env.ORMIX_WASM_SITE ?? join(root, 'build/wasm/site');
const artifacts = process.env.ORMIX_ARTIFACTS ?? join(root, 'build/wasm/artifacts');
const corpus = process.env.ORMIX_CORPUS ??
  ['../shared/corpus', '../../shared/corpus'].map((d) => resolve(root, d)).find((d) => existsSync(d));
const manifest = readFileSync(join(corpus, 'manifest.jsonl'), 'utf8').trim().split('\n').map((l) => JSON.parse(l));

const types = { '.html': 'text/html', '.mjs': 'text/javascript', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json' };

// A static server for the site folder.
function serve() {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(site, path === '/' ? 'index.html' : path);
    if (!file.startsWith(site) || !existsSync(file)) return res.writeHead(404).end();
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    res.end(readFileSync(file));
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

// Chromium with its DevTools protocol on file descriptors 3 (commands) and 4 (answers and events).
class Browser {
  constructor(extraArgs) {
    this.profile = mkdtempSync(join(tmpdir(), 'ormix-chromium-'));
    const args = [...extraArgs, '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${this.profile}`, '--no-first-run',
      '--no-default-browser-check', '--disable-gpu', '--disable-dev-shm-usage', '--disable-extensions', '--mute-audio',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--hide-scrollbars'];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    this.proc = spawn(process.env.CHROMIUM ?? 'chromium', [...args, 'about:blank'],
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    this.stderr = '';
    this.proc.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-4000); });
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffer = '';
    this.proc.stdio[4].on('data', (data) => {
      buffer += data.toString('utf8');
      for (let end; (end = buffer.indexOf('\0')) >= 0; buffer = buffer.slice(end + 1)) {
        const msg = JSON.parse(buffer.slice(0, end));
        if (msg.id && this.pending.has(msg.id)) {
          const { ok, fail, method } = this.pending.get(msg.id);
          this.pending.delete(msg.id);
          msg.error ? fail(new Error(`${method}: ${msg.error.message}`)) : ok(msg.result);
        } else {
          this.listeners.forEach((l) => l(msg));
        }
      }
    });
    this.exited = new Promise((ok) => this.proc.on('exit', ok));
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    this.proc.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return new Promise((ok, fail) => this.pending.set(id, { ok, fail, method }));
  }

  async close() {
    await this.send('Browser.close').catch(() => {});
    await Promise.race([this.exited, new Promise((ok) => setTimeout(ok, 5000))]);
    this.proc.kill();
    rmSync(this.profile, { recursive: true, force: true });
  }
}

// A grey image as a one-frame YUV 4:2:0 video file (even size, padded with white) for the fake camera.
function y4m({ data, width, height }) {
  const w = width + (width & 1), h = height + (height & 1);
  const frame = Buffer.alloc(w * h * 3 / 2, 128);
  frame.fill(255, 0, w * h);
  for (let y = 0; y < height; ++y) frame.set(data.subarray(y * width, (y + 1) * width), y * w);
  return Buffer.concat([Buffer.from(`YUV4MPEG2 W${w} H${h} F10:1 Ip A1:1 C420jpeg\nFRAME\n`), frame]);
}

let server, origin, browser, page, camera, profileFiles;
const requests = [];

before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), `${site}: build the wasm preset first`);
  server = await serve();
  origin = `http://127.0.0.1:${server.address().port}`;
  const { decodePng } = await import(pathToFileURL(join(site, 'ormix/png.mjs')));
  camera = manifest.find((m) => m.level === 'clean' && m.file.includes('/qrcode/') && m.symbols.length === 1);
  profileFiles = mkdtempSync(join(tmpdir(), 'ormix-camera-'));
  const video = join(profileFiles, 'camera.y4m');
  writeFileSync(video, y4m(await decodePng(readFileSync(join(corpus, camera.file)))));
  browser = new Browser(['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream',
    `--use-file-for-fake-video-capture=${video}`]);
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  page = (method, params) => browser.send(method, params, sessionId);
  browser.listeners.push((m) => {
    if (m.sessionId === sessionId && m.method === 'Network.requestWillBeSent') requests.push(m.params.request.url);
  });
  await page('Network.enable');
  await page('Page.enable');
  await page('Emulation.setDeviceMetricsOverride', { width: 1400, height: 1000, deviceScaleFactor: 1, mobile: false });
  await page('Page.navigate', { url: `${origin}/index.html` });
  await waitFor('ready');
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profileFiles) rmSync(profileFiles, { recursive: true, force: true });
});

async function evaluate(expression) {
  const { result, exceptionDetails } = await page('Runtime.evaluate',
    { expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description}`);
  return result.value;
}

async function waitFor(state, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const now = await evaluate('document.body.dataset.state');
    if (now === state) return;
    if (now === 'failed' || Date.now() > end)
      throw new Error(`page state ${now}, waiting for ${state}: ${await evaluate("document.getElementById('status').textContent")}\n${browser.stderr}`);
    await new Promise((ok) => setTimeout(ok, 50));
  }
}

// What the page shows after reading the file: the listed results, and for each result the overlay's alpha and
// green near the middle of each edge of its outline and at its centre.
const inspect = `(async () => {
  const { readBarcodes } = await import('./ormix/ormix.mjs');
  const picture = document.getElementById('picture'), overlay = document.getElementById('overlay');
  const results = await readBarcodes(picture.getContext('2d').getImageData(0, 0, picture.width, picture.height));
  const ctx = overlay.getContext('2d');
  // the strongest pixel of the 3 x 3 around p (the line is antialiased)
  const px = (p) => {
    const d = ctx.getImageData(Math.round(p.x) - 1, Math.round(p.y) - 1, 3, 3).data;
    let best = [0, 0];
    for (let i = 0; i < d.length; i += 4) if (d[i + 3] > best[1]) best = [d[i + 1], d[i + 3]];
    return best;
  };
  const mid = (a, b) => ({ x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });
  return {
    listed: [...document.querySelectorAll('#results li')].map((li) =>
      ({ format: li.dataset.format, text: li.querySelector('.text').textContent })),
    outlines: results.map(({ position: { topLeft: a, topRight: b, bottomRight: c, bottomLeft: d } }) => ({
      edges: [mid(a, b), mid(b, c), mid(c, d), mid(d, a)].map(px),
      centre: px(mid(mid(a, b), mid(c, d))),
    })),
    size: [picture.width, picture.height],
  };
})()`;

const cases = [
  manifest.find((m) => m.level === 'clean' && m.file.includes('/qrcode/')),
  manifest.find((m) => m.level === 'clean' && m.file.includes('/ean13/')),
  manifest.find((m) => m.level === 'hard' && m.distortions.some((d) => /^rotation:(?!0\b)/.test(d)) &&
    m.file.includes('/datamatrix/') && m.symbols.length === 1),
].filter(Boolean);

test('the page reads image files, lists the texts and outlines the symbols', async () => {
  mkdirSync(artifacts, { recursive: true });
  const { root: doc } = await page('DOM.getDocument');
  const { nodeId } = await page('DOM.querySelector', { nodeId: doc.nodeId, selector: '#file' });
  for (const m of cases) {
    await evaluate(`document.body.dataset.state = 'waiting'`);
    await page('DOM.setFileInputFiles', { nodeId, files: [join(corpus, m.file)] });
    await waitFor('done');
    const seen = await evaluate(inspect);
    assert.deepEqual(seen.size, [m.width, m.height], m.file);
    const expected = m.symbols.map((s) => ({ format: s.format, text: s.text }));
    assert.deepEqual(seen.listed, expected, m.file);
    for (const { edges, centre } of seen.outlines) {
      for (const [green, alpha] of edges) assert.ok(green > 200 && alpha > 200, `${m.file}: outline drawn`);
      assert.equal(centre[1], 0, `${m.file}: nothing drawn inside the outline`);
    }
    const { data } = await page('Page.captureScreenshot', { format: 'png' });
    writeFileSync(join(artifacts, `scan-page-${m.file.replace(/[/.]/g, '-')}.png`), Buffer.from(data, 'base64'));
  }
  const foreign = requests.filter((u) => !u.startsWith(origin + '/') && !u.startsWith('data:') && !u.startsWith('blob:'));
  assert.deepEqual(foreign, [], 'the page loads nothing from elsewhere');
});

test('the page reads camera frames', async () => {
  await evaluate(`document.getElementById('camera').click()`);
  const end = Date.now() + 30000;
  let seen;
  for (;;) {
    await new Promise((ok) => setTimeout(ok, 200));
    // the status first: once it tells of a camera frame, the list shows that frame's results
    const status = await evaluate("document.getElementById('status').textContent");
    seen = await evaluate(inspect);
    if (/^camera: [1-9]/.test(status) || Date.now() > end) break;
  }
  assert.deepEqual(seen.listed, camera.symbols.map((s) => ({ format: s.format, text: s.text })),
    await evaluate("document.getElementById('status').textContent"));
  for (const [green, alpha] of seen.outlines[0].edges) assert.ok(green > 200 && alpha > 200, 'outline drawn');
  const { data } = await page('Page.captureScreenshot', { format: 'png' });
  writeFileSync(join(artifacts, 'scan-page-camera.png'), Buffer.from(data, 'base64'));
  await evaluate(`document.getElementById('camera').click()`);
  assert.equal(await evaluate(`document.getElementById('camera').textContent`), 'Start camera');
});

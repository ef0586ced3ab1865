// The scanning page: reads a chosen image file or camera frames, outlines each symbol over the picture and
// lists the results. The reader is the ormix/ package folder beside this page.
import { readBarcodes, ready } from './ormix/ormix.mjs';

const $ = (id) => document.getElementById(id);
const picture = $('picture'), overlay = $('overlay'), list = $('results'), status = $('status'), video = $('video');
const OUTLINE = '#00ff00', OUTLINE_ERROR = '#ff0000';

function readerOptions() {
  const formats = $('formats').value.trim();
  return { formats: formats || undefined, thoroughSearch: $('thorough').checked, reportErrors: $('errors').checked };
}

function setPicture(source, width, height) {
  if (picture.width !== width || picture.height !== height) {
    picture.width = overlay.width = width;
    picture.height = overlay.height = height;
  }
  picture.getContext('2d').drawImage(source, 0, 0);
}

function show(results) {
  const ctx = overlay.getContext('2d');
  ctx.clearRect(0, 0, overlay.width, overlay.height);
  ctx.lineWidth = Math.max(3, Math.round(Math.max(overlay.width, overlay.height) / 250));
  ctx.lineJoin = 'round';
  list.replaceChildren();
  for (const r of results) {
    const { topLeft, topRight, bottomRight, bottomLeft } = r.position;
    ctx.strokeStyle = r.isValid ? OUTLINE : OUTLINE_ERROR;
    ctx.beginPath();
    ctx.moveTo(topLeft.x, topLeft.y);
    for (const p of [topRight, bottomRight, bottomLeft]) ctx.lineTo(p.x, p.y);
    ctx.closePath();
    ctx.stroke();

    const li = document.createElement('li');
    li.dataset.format = r.format;
    const format = Object.assign(document.createElement('span'), { className: 'format', textContent: r.format });
    const text = Object.assign(document.createElement('div'), { className: 'text', textContent: r.text });
    const facts = [r.ecLevel && `EC ${r.ecLevel}`, r.version && `version ${r.version}`,
      `${r.orientation}°`, r.symbologyIdentifier].filter(Boolean).join(', ');
    li.append(format, ` (${facts})`, text);
    if (r.error) li.append(Object.assign(document.createElement('div'),
      { className: 'error', textContent: `${r.error.type}: ${r.error.message}` }));
    list.append(li);
  }
}

async function readPicture() {
  const ctx = picture.getContext('2d', { willReadFrequently: true });
  const t0 = performance.now();
  const results = await readBarcodes(ctx.getImageData(0, 0, picture.width, picture.height), readerOptions());
  const ms = performance.now() - t0;
  show(results);
  return { results, ms };
}

$('file').addEventListener('change', async (event) => {
  const file = event.target.files[0];
  if (!file) return;
  stopCamera();
  document.body.dataset.state = 'reading';
  try {
    const bitmap = await createImageBitmap(file);
    setPicture(bitmap, bitmap.width, bitmap.height);
    bitmap.close();
    const { results, ms } = await readPicture();
    status.textContent = `${file.name}: ${results.length} symbol(s) in ${ms.toFixed(1)} ms`;
  } catch (e) {
    status.textContent = `${file.name}: ${e.message}`;
    show([]);
  }
  document.body.dataset.state = 'done';
});

let stream = null;
function stopCamera() {
  if (!stream) return;
  stream.getTracks().forEach((t) => t.stop());
  stream = null;
  $('camera').textContent = 'Start camera';
}

async function scanFrames() {
  while (stream) {
    if (video.readyState >= 2 && video.videoWidth) {
      setPicture(video, video.videoWidth, video.videoHeight);
      const { results, ms } = await readPicture();
      status.textContent = `camera: ${results.length} symbol(s) in ${ms.toFixed(0)} ms`;
    }
    await new Promise((resolve) => requestAnimationFrame(resolve));
  }
}

$('camera').addEventListener('click', async () => {
  if (stream) return stopCamera();
  try {
    stream = await navigator.mediaDevices.getUserMedia({ video: { facingMode: 'environment' }, audio: false });
    video.srcObject = stream;
    await video.play();
    $('camera').textContent = 'Stop camera';
    scanFrames();
  } catch (e) {
    status.textContent = `camera: ${e.message}`;
    stopCamera();
  }
});

ready().then(() => {
  status.textContent = 'Choose an image file or start the camera.';
  document.body.dataset.state = 'ready';
}, (e) => {
  status.textContent = `The reader could not be loaded: ${e.message}`;
  document.body.dataset.state = 'failed';
});

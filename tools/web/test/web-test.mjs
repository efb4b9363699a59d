// The browser build in headless Chromium, checked against the native program (make web-test):
// the bot's seeded game gives the same summary, a run shows the track, the stored game survives
// reloads, the page starts offline after its first visit, and a broken content file is caught.
//   NATIVE=path/to/unicorn-run OUT=folder node web-test.mjs http://127.0.0.1:PORT/
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const base = process.argv[2];
const native = process.env.NATIVE;
const out = process.env.OUT || '.';
const seed = 7;
const seconds = 30;  // game time: the loading screen, the menu, and the first run under way
const phone = { width: 540, height: 960 };
const desktop = { width: 1280, height: 720 };
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  ok ? passed++ : failed++;
}
const withoutWall = (summary) => summary && summary.replace(/"wall_seconds":[0-9.]+,/, '');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(page, test, timeoutMs, what) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(test);
    if (value) return value;
    const error = await page.evaluate(() => window.unicornError);
    if (error) throw new Error(`${what}: the page reported "${error}"`);
    if (Date.now() > end) throw new Error(`${what}: not within ${timeoutMs / 1000} s`);
    await sleep(250);
  }
}

// Distinct colours on a grid of the screenshot: a blank or flat screen has a handful.
function colourCount(png) {
  let offset = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset), type = png.toString('latin1', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
    } else if (type === 'IDAT') data.push(body);
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels, pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + x] = (line[x] + predictor) & 255;
    }
  }
  const seen = new Set();
  for (let y = 0; y < height; y += 4)
    for (let x = 0; x < width; x += 4) {
      const i = y * stride + x * channels;
      seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    }
  return seen.size;
}

// The data folder's files as the browser keeps them (emscripten's IndexedDB file system).
const storedFiles = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('/data');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const files = {};
    const store = open.result.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
    store.openCursor().onsuccess = (e) => {
      const cursor = e.target.result;
      if (!cursor) { open.result.close(); resolve(files); return; }
      if (cursor.value.contents) files[cursor.key] = Array.from(cursor.value.contents);
      cursor.continue();
    };
  };
}));
const storeFiles = (page, files) => page.evaluate((files) => new Promise((resolve, reject) => {
  const open = indexedDB.open('/data');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const transaction = open.result.transaction('FILE_DATA', 'readwrite');
    const store = transaction.objectStore('FILE_DATA');
    for (const [key, bytes] of Object.entries(files)) {
      if (bytes === null) store.delete(key);
      else store.put({ timestamp: new Date(), mode: 33206, contents: new Uint8Array(bytes) }, key);
    }
    transaction.oncomplete = () => { open.result.close(); resolve(); };
    transaction.onerror = () => reject(transaction.error);
  };
}), files);

// Reads or changes the stored settings with Python's sqlite3, on a copy of the stored files.
function settingsSql(files, sql) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'unicorn-web-test-'));
  for (const [key, bytes] of Object.entries(files))
    if (key.startsWith('/data/settings.sqlite')) fs.writeFileSync(path.join(folder, path.basename(key)), Buffer.from(bytes));
  const result = execFileSync('python3', ['-c', `
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
rows = db.execute(sys.argv[2]).fetchall()
db.commit()
db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
db.close()
print(rows[0][0] if rows else "")`, path.join(folder, 'settings.sqlite'), sql]).toString().trim();
  const db = Array.from(fs.readFileSync(path.join(folder, 'settings.sqlite')));
  fs.rmSync(folder, { recursive: true, force: true });
  return { result, db };
}

async function open(context, query, size) {
  const page = await context.newPage();
  await page.setViewportSize(size);
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(base + query);
  return { page, log };
}

const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const report = {};
try {
  // 1. The bot's game, seeded, against the native program's.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'unicorn-native-'));
  const nativeSummary = execFileSync(native, ['--headless', '--autoplay', '--seed', String(seed), '--seconds',
    String(seconds), '--data-dir', folder], { stdio: ['ignore', 'pipe', 'ignore'] }).toString().trim().split('\n').pop();
  fs.rmSync(folder, { recursive: true, force: true });

  const context = await browser.newContext();
  const loadStart = Date.now();
  const { page, log } = await open(context, `?autoplay&seed=${seed}&seconds=${seconds}`, phone);
  const firstFrame = await waitFor(page, () => window.unicornFirstFrameMs, 30000, 'first frame');
  report.firstFrameSeconds = +(firstFrame / 1000).toFixed(2);
  await waitFor(page, () => window.unicornShowing === 'in-run', 240000, 'a run');
  await sleep(4000);
  const shot = await page.screenshot({ path: path.join(out, 'run-540x960.png') });
  const colours = colourCount(shot);
  check('a run in the phone-sized page shows the track', colours > 300, `${colours} colours on the grid, run-540x960.png`);
  const summary = await waitFor(page, () => window.unicornSummary, 300000, 'the summary');
  check('the seeded autoplay summary equals the native program\'s', withoutWall(summary) === withoutWall(nativeSummary),
    `\n  browser ${summary}\n  native  ${nativeSummary}`);
  const runLine = log.find((l) => l.startsWith('in-run frames'));
  report.inRunFrames = runLine || 'no in-run frames';
  report.loadSeconds = (Date.now() - loadStart) / 1000;

  // 2. What the game committed reached the browser's storage, and what is stored comes back on reloads.
  await waitFor(page, () => window.unicornStopped && window.unicornLastSync, 10000, 'the storage sync');
  let files = await storedFiles(page);
  const accepted = settingsSql(files, "SELECT value FROM settings WHERE key = 'PrivacyAccept'").result;
  check('the game\'s commits are in the browser storage', accepted === '1', `PrivacyAccept = ${accepted}`);
  const balance = 4321;
  // Stored as an int, as the consent is.
  const changed = settingsSql(files, `INSERT OR REPLACE INTO settings (key, kind, value)
    SELECT 'TotalCoins', kind, ${balance} FROM settings WHERE key = 'PrivacyAccept'`);
  await storeFiles(page, { '/data/settings.sqlite': changed.db, '/data/settings.sqlite-wal': null, '/data/settings.sqlite-shm': null });
  for (const round of [1, 2]) {
    await page.goto(base + '?seconds=2');
    const after = await waitFor(page, () => window.unicornSummary, 60000, 'the summary after a reload');
    const coins = JSON.parse(after).balance_coins;
    check(`reload ${round} keeps the stored balance`, coins === balance, `balance_coins ${coins}`);
  }
  await page.close();

  // 3. After the first visit the page starts with no network at all.
  const offline = await context.newPage();
  await offline.goto(base + '?seconds=1');
  await offline.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(offline, () => caches.keys().then(async (names) => {
    const cache = await caches.open(names.find((n) => n.startsWith('unicorn-run-')));
    return (await cache.keys()).length >= 10;
  }).catch(() => false), 30000, 'the offline copy');
  await context.setOffline(true);
  await offline.reload();
  const started = await waitFor(offline, () => window.unicornFirstFrameMs, 30000, 'an offline start').catch((e) => e.message);
  check('the page starts offline after the first visit', typeof started === 'number', String(started));
  await context.setOffline(false);
  await context.close();

  // 4. A broken content file is caught and said, in the browser as on the desktop: the packed
  // first_scene.json gets a stray first byte on its way to the page.
  const script = await (await fetch(base + 'unicorn-run.js')).text();
  const entry = script.match(/"filename":\s*"\/assets\/first_scene\.json",\s*"start":\s*(\d+)/);
  const broken = await browser.newContext({ serviceWorkers: 'block' });
  await broken.route('**/unicorn-run.data', async (route) => {
    const response = await route.fetch();
    const body = Buffer.from(await response.body());
    body[Number(entry[1])] = '#'.charCodeAt(0);
    const headers = { ...response.headers() };
    delete headers['content-encoding'];
    delete headers['content-length'];
    await route.fulfill({ status: response.status(), headers, body });
  });
  const { page: brokenPage, log: brokenLog } = await open(broken, '?seconds=5', phone);
  const said = await waitFor(brokenPage, () => window.unicornError, 60000, 'the content error').catch((e) => e.message);
  const aborted = brokenLog.some((l) => /Aborted|RuntimeError|page error/.test(l));
  check('a broken content file is caught and named', /first_scene\.json/.test(String(said)) && !aborted, String(said));
  await broken.close();

  // Sizes: what a visit downloads, as sent gzip-compressed.
  const web = process.env.WEB;
  report.files = {};
  let compressed = 0;
  for (const name of ['index.html', 'page.js', 'page.css', 'manifest.webmanifest', 'service-worker.js', 'unicorn-run.js',
                      'unicorn-run.wasm', 'unicorn-run.data']) {
    const bytes = fs.readFileSync(path.join(web, name));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    report.files[name] = { bytes: bytes.length, gzip: gz };
    compressed += gz;
  }
  report.downloadGzipBytes = compressed;

  // 5. The desktop-sized page.
  const wide = await browser.newContext();
  const { page: widePage } = await open(wide, `?autoplay&seed=${seed}`, desktop);
  await waitFor(widePage, () => window.unicornShowing === 'in-run', 240000, 'a run at desktop size');
  await sleep(4000);
  const wideShot = await widePage.screenshot({ path: path.join(out, 'run-1280x720.png') });
  check('a run in the desktop-sized page shows the track', colourCount(wideShot) > 300, 'run-1280x720.png');
  await wide.close();
} catch (e) {
  check('the browser test ran to its end', false, e.message);
} finally {
  await browser.close();
}
fs.writeFileSync(path.join(out, 'report.json'), JSON.stringify(report, null, 2) + '\n');
console.log('web-test:', JSON.stringify(report));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

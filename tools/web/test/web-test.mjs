// The browser build in headless Chromium, checked against the native program (make web-test):
// the bot's seeded game gives the same summary, a run shows the track, the stored game survives
// reloads, a player's first touch starts the sound and a hidden page pauses the run, the page
// starts offline after its first visit, a broken content file is caught, and the download keeps
// to its sizes.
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

// `page`: a page, or a function that evaluates in one (gestureFree).
async function waitFor(page, test, timeoutMs, what) {
  const evaluate = typeof page === 'function' ? page : (f) => page.evaluate(f);
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await evaluate(test);
    if (value) return value;
    const error = await evaluate(() => window.unicornError);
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

// Puts files in the browser's storage from a page of the site that runs no game, so that no game's
// own sync (as its page is hidden) writes over them.
async function replaceStoredFiles(page, files) {
  await page.goto(base + 'manifest.webmanifest');
  await storeFiles(page, files);
}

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

// Playwright's own evaluate counts as a gesture of the user, which would let the page start its
// sound at once: the player's page is read through the DevTools protocol without one.
async function gestureFree(context, page) {
  const session = await context.newCDPSession(page);
  return async (f, arg) => {
    const { result, exceptionDetails } = await session.send('Runtime.evaluate',
      { expression: `(${f})(${JSON.stringify(arg)})`, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(exceptionDetails.exception?.description || exceptionDetails.text);
    return result.value;
  };
}

// What the game says of itself through the page (page_query.h): a scenario's expression, or
// centre.PATH for where a tap reaches a button. `read` evaluates in the page (gestureFree).
const query = (read, expr) => read((expr) => {
  try { return window.unicornQuery(expr); } catch (e) { return 'error: ' + e.message; }
}, expr);
async function waitForQuery(read, expr, value, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const got = await query(read, expr);
    if (got === value) return got;
    if (Date.now() > end) throw new Error(`${expr} is ${got}, not ${value}, after ${ms / 1000} s`);
    await sleep(100);
  }
}

// A finger's tap on a button of the game, where the canvas shows it.
async function tapButton(page, read, path) {
  const centre = await query(read, 'centre.' + path);
  if (centre.startsWith('error')) throw new Error(`no tap on ${path}: ${centre}`);
  const [x, y] = centre.split(',').map(Number);
  const at = await read(([x, y]) => {
    const canvas = document.getElementById('canvas'), box = canvas.getBoundingClientRect();
    return [box.left + x * box.width / canvas.width, box.top + y * box.height / canvas.height];
  }, [x, y]);
  await page.touchscreen.tap(at[0], at[1]);
}

// A finger's swipe across the canvas, `dx` CSS pixels (a third of the phone's width) over a tenth
// of a second.
async function swipe(context, page, dx) {
  const session = await context.newCDPSession(page);
  const x = phone.width / 2, y = phone.height / 2;
  const touch = (type, x) => session.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  await touch('touchStart', x);
  for (let step = 1; step <= 5; step++) {
    await sleep(20);
    await touch('touchMove', x + dx * step / 5);
  }
  await touch('touchEnd', x + dx);
  await session.detach();
}

// The page's sound as the browser plays it: SDL's audio context, and what its script node
// hands the browser (blocks of samples, and the loudest of them since the last look).
const listenToSound = () => {
  window.unicornHeard = { blocks: 0, peak: 0 };
  const create = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', { get: () => handler, set: (h) => { handler = h; } });
    node.addEventListener('audioprocess', (e) => {
      if (handler) handler(e);
      window.unicornHeard.blocks++;
      for (let c = 0; c < e.outputBuffer.numberOfChannels; c++)
        for (const v of e.outputBuffer.getChannelData(c)) window.unicornHeard.peak = Math.max(window.unicornHeard.peak, Math.abs(v));
    });
    return node;
  };
};
const sound = (read) => read(() => {
  const context = window.Module && Module.SDL2 && Module.SDL2.audioContext;
  const heard = { ...window.unicornHeard };
  window.unicornHeard.peak = 0;
  return { state: context ? context.state : 'none', time: context ? context.currentTime : 0, ...heard };
});

// The page hidden and shown again as a phone does when the player leaves for another app.
const setHidden = (read, hidden) => read((hidden) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

async function open(context, search, size) {
  const page = await context.newPage();
  await page.setViewportSize(size);
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(base + search);
  return { page, log };
}

const browser = await chromium.launch({
  executablePath: chromiumPath,
  // Sound waits for the player's first touch or key, as on a phone.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--autoplay-policy=document-user-activation-required'],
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
  check('the first frame comes within 3 s of the page load', report.firstFrameSeconds <= 3, `${report.firstFrameSeconds} s`);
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
  await replaceStoredFiles(page, { '/data/settings.sqlite': changed.db, '/data/settings.sqlite-wal': null, '/data/settings.sqlite-shm': null });
  for (const round of [1, 2]) {
    await page.goto(base + '?seconds=2');
    const after = await waitFor(page, () => window.unicornSummary, 60000, 'the summary after a reload');
    const coins = JSON.parse(after).balance_coins;
    check(`reload ${round} keeps the stored balance`, coins === balance, `balance_coins ${coins}`);
  }
  // What the next section starts from: consent given and the tutorial done.
  const tutorialDone = settingsSql(await storedFiles(page), `INSERT OR REPLACE INTO settings (key, kind, value)
    SELECT 'Tutorial', kind, 1 FROM settings WHERE key = 'PrivacyAccept'`).db;
  await page.close();

  // 3. A player on a phone: the sound starts with the first touch, and a run pauses when the page
  // is hidden and waits for Resume when it is shown again. The game's remote configuration comes
  // through the browser's fetch from another origin that allows the page's (answered by the
  // driver, which sees no request that a service worker handles: nothing leaves the browser).
  const phoneContext = await browser.newContext({ hasTouch: true, isMobile: true, viewport: phone, serviceWorkers: 'block' });
  await phoneContext.addInitScript(listenToSound);
  const remoteConfig = '{"webTest": "fetched through the browser"}';
  const remoteAddress = base.replace('127.0.0.1', 'localhost') + 'remote-config.json';
  await phoneContext.route(remoteAddress, (route) => route.fulfill({
    status: 200, contentType: 'application/json', headers: { 'Access-Control-Allow-Origin': '*' }, body: remoteConfig }));
  const setup = await phoneContext.newPage();
  await setup.goto(base + '?seconds=1');
  await waitFor(setup, () => window.unicornStopped && window.unicornLastSync, 60000, 'a first visit');
  await replaceStoredFiles(setup, { '/data/settings.sqlite': tutorialDone, '/data/settings.sqlite-wal': null, '/data/settings.sqlite-shm': null,
    '/data/addresses.json': Array.from(Buffer.from(JSON.stringify({ remote_config: remoteAddress }))) });
  await setup.close();
  const { page: player, log: playerLog } = await open(phoneContext, '?ads=off&seed=' + seed, phone);
  const read = await gestureFree(phoneContext, player);
  try {
    await waitFor(read, () => window.Module && Module.SDL2 && Module.SDL2.audioContext, 30000, 'the sound');
    await waitForQuery(read, 'interactable.Canvas/MainMenu/Menu/TapToPlay', '1', 60000);
    const before = await sound(read);
    check('no sound before the first touch', before.state === 'suspended' && before.blocks === 0,
      `audio context ${before.state}, ${before.blocks} blocks played`);
    await tapButton(player, read, 'Canvas/MainMenu/Menu/TapToPlay');
    await waitForQuery(read, 'state.IsGameStarted', '1', 5000);
    await sleep(2000);
    const after = await sound(read);
    check('the first touch starts the run and its sound', after.state === 'running' && after.blocks > 10 && after.peak > 0.01,
      `audio context ${after.state} at ${after.time.toFixed(2)} s, ${after.blocks} blocks played, peak ${after.peak.toFixed(3)}`);

    await setHidden(read, true);
    await sleep(1000);
    const hidden = { started: await query(read, 'state.IsGameStarted'), dialogue: await query(read, 'active.Canvas/PauseDialogue'),
                     sound: (await sound(read)).state };
    check('hiding the page pauses the run and its sound', hidden.started === '0' && hidden.dialogue === '1' &&
      hidden.sound === 'suspended', JSON.stringify(hidden));
    const score = await query(read, 'state.CurrentScore');
    await setHidden(read, false);
    await sleep(2000);
    const shown = { started: await query(read, 'state.IsGameStarted'), dialogue: await query(read, 'active.Canvas/PauseDialogue'),
                    score: await query(read, 'state.CurrentScore'), sound: (await sound(read)).state };
    check('shown again, the run waits for Resume', shown.started === '0' && shown.dialogue === '1' &&
      shown.score === score && shown.sound === 'running', JSON.stringify(shown));
    await tapButton(player, read, 'Canvas/PauseDialogue/Resume');
    await waitForQuery(read, 'active.Canvas/PauseDialogue', '0', 2000);
    const counting = await query(read, 'state.IsGameStarted');
    await waitForQuery(read, 'state.IsGameStarted', '1', 6000);
    check('Resume counts down, then the run goes on', counting === '0', `running during the count-down: ${counting}`);
    const lane = Number(await query(read, 'runner.targetLane'));
    const toward = lane > 0 ? -1 : 1;
    await swipe(phoneContext, player, toward * phone.width / 3);
    await sleep(500);
    const swiped = Number(await query(read, 'runner.targetLane'));
    check('a finger\'s swipe changes lane', swiped === lane + toward, `lane ${lane}, then ${swiped}`);
    await player.screenshot({ path: path.join(out, 'resumed-540x960.png') });
  } catch (e) {
    check('a player\'s run in the phone-sized page', false, e.message);
    await player.screenshot({ path: path.join(out, 'player-540x960.png') }).catch(() => {});
    fs.writeFileSync(path.join(out, 'player.log'), playerLog.join('\n') + '\n');
  }
  const kept = (await storedFiles(player))['/data/remote_config.json'];
  const keptText = kept ? Buffer.from(kept).toString() : 'nothing';
  check('the remote configuration comes through the browser\'s fetch', keptText === remoteConfig, `kept ${keptText}`);
  await phoneContext.close();

  // A commit made just before the tab is closed is kept: the consent, closed at once.
  const closing = await browser.newContext({ hasTouch: true, viewport: phone, serviceWorkers: 'block' });
  const consenting = await closing.newPage();
  await consenting.goto(base + '?ads=off');
  const consentRead = (f, arg) => consenting.evaluate(f, arg);
  await waitForQuery(consentRead, 'interactable.Canvas/LoadingScreen/PrivacyPanel/Accept', '1', 60000);
  await tapButton(consenting, consentRead, 'Canvas/LoadingScreen/PrivacyPanel/Accept');
  await waitForQuery(consentRead, 'setting.int.PrivacyAccept', '1', 2000);
  await consenting.close({ runBeforeUnload: true });
  const reopened = await closing.newPage();
  await reopened.goto(base + 'manifest.webmanifest');
  const consent = settingsSql(await storedFiles(reopened), "SELECT value FROM settings WHERE key = 'PrivacyAccept'").result;
  check('a commit just before the tab is closed is kept', consent === '1', `PrivacyAccept = ${consent || 'not stored'}`);
  await closing.close();

  // 4. After the first visit the page starts with no network at all.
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

  // 5. A broken content file is caught and said, in the browser as on the desktop: the packed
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
  const module = report.files['unicorn-run.wasm'], mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
  check('the module is at most 5 MB, 2 MB compressed', module.bytes <= 5e6 && module.gzip <= 2e6,
    `${mb(module.bytes)}, ${mb(module.gzip)} gzip`);
  check('the whole download is at most 4 MB compressed', compressed <= 4e6, `${mb(compressed)} gzip`);

  // 6. The desktop-sized page.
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

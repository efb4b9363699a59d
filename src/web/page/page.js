'use strict';
// The page around the game's module: it passes the options of the address to the program, keeps
// the data folder on the browser's persistent storage, has the browser draw the SVG icons while
// the content files unpack, and tells what happens on the status line.
//
//   index.html?autoplay&seed=7&seconds=30&ads=off     the bot plays 30 s of game time with seed 7

(function () {
  const status = document.getElementById('status');
  const summary = document.getElementById('summary');
  // Only these options reach the program from an address (the others are the desktop's).
  const fromAddress = {autoplay: false, seed: true, seconds: true, fps: true, ads: true};
  const iconSize = 128;  // the icon atlas's cell (src/scenes/icon_drawing.h)

  function argumentsOf(search) {
    const args = [];
    for (const [name, value] of new URLSearchParams(search)) {
      if (!(name in fromAddress)) continue;
      args.push('--' + name);
      if (fromAddress[name]) args.push(value);
    }
    return args;
  }

  function say(text) { status.textContent = text; }

  // The data folder lives in IndexedDB: read in before the program starts, written back after
  // the program's commits (storage_sync.cpp) and whenever the page is hidden or closed.
  let syncing = false, again = false;
  let syncedUpTo = 0;  // files changed before this time (ms) are in the browser storage
  function syncStorage() {
    if (typeof FS === 'undefined' || !window.unicornStorageReady) return;
    if (syncing) { again = true; return; }
    syncing = true;
    const started = Date.now();
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.warn('The stored game could not be written to the browser storage:', error);
      else syncedUpTo = started;
      window.unicornLastSync = performance.now();
      if (again) { again = false; syncStorage(); }
    });
  }

  // A hidden page may be closed or dropped before a sync has read the storage's list of files,
  // so what changed since the last sync goes in one transaction started at once, which the
  // browser finishes even as the page goes.
  function storeChangesNow() {
    const db = typeof IDBFS !== 'undefined' && IDBFS.dbs['/data'];
    if (!db) return;
    const changed = [];
    const walk = (folder) => {
      for (const name of FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const path = folder + '/' + name, stat = FS.stat(path);
        if (FS.isDir(stat.mode)) walk(path);
        else if (FS.isFile(stat.mode) && stat.mtime.getTime() >= syncedUpTo) changed.push(path);
      }
    };
    try {
      walk('/data');
      if (!changed.length) return;
      const transaction = db.transaction(['FILE_DATA'], 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      for (const path of changed) IDBFS.loadLocalEntry(path, (error, entry) => { if (!error) store.put(entry, path); });
      if (transaction.commit) transaction.commit();
    } catch (error) {
      console.warn('The stored game could not be written to the browser storage:', error);
    }
  }

  function storeOnLeaving() {
    if (typeof FS === 'undefined' || !window.unicornStorageReady) return;
    storeChangesNow();
    syncStorage();
  }

  function mountStorage() {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('storage');
    FS.syncfs(true, (error) => {
      if (error) console.warn('The stored game could not be read from the browser storage:', error);
      window.unicornStorageReady = true;
      removeRunDependency('storage');
    });
  }

  // Each icons/NAME.svg of the content is drawn by the browser into NAME.svg.rgba beside it, on
  // one canvas kept in memory (read back from a GPU canvas, each icon would wait for the GPU).
  let iconCanvas = null;
  function iconContext() {
    if (!iconCanvas) {
      iconCanvas = document.createElement('canvas');
      iconCanvas.width = iconCanvas.height = iconSize;
    }
    return iconCanvas.getContext('2d', {willReadFrequently: true});
  }
  const svgIcons = {
    canHandle: (name) => /\/icons\/[^/]+\.svg$/.test(name),
    handle: (bytes, name, onload) => {
      const url = URL.createObjectURL(new Blob([bytes], {type: 'image/svg+xml'}));
      const image = new Image();
      const done = () => { URL.revokeObjectURL(url); onload(bytes); };
      image.onload = () => {
        const context = iconContext();
        context.clearRect(0, 0, iconSize, iconSize);
        context.drawImage(image, 0, 0, iconSize, iconSize);
        FS.writeFile(name + '.rgba', context.getImageData(0, 0, iconSize, iconSize).data);
        done();
      };
      image.onerror = done;  // the game logs the icon as missing and shows the others
      image.src = url;
    },
  };

  window.Module = {
    arguments: argumentsOf(location.search),
    canvas: document.getElementById('canvas'),
    noImageDecoding: true,
    noAudioDecoding: true,
    preloadPlugins: [svgIcons],
    preRun: [mountStorage],
    syncStorage,
    print: (text) => {
      console.log(text);
      if (text.startsWith('{"seed"')) {
        window.unicornSummary = text;
        summary.textContent = text;
      }
    },
    printErr: (text) => console.warn(text),
    onGameReport: (what, text) => {
      if (what === 'first-frame') {
        window.unicornFirstFrameMs = performance.now();
        say('');
      } else if (what === 'error') {
        window.unicornError = text;
        say(text);
      } else if (what === 'showing') {
        window.unicornShowing = text;
      } else if (what === 'stopped') {
        window.unicornStopped = text;
      }
    },
    setStatus: (text) => { if (!window.unicornFirstFrameMs) say(text ? 'Loading…' : ''); },
    onAbort: (what) => {
      window.unicornError = String(what);
      say('The game stopped: ' + what);
    },
  };

  // Reads the running game as a scenario's checks do (page_query.h): unicornQuery('state.IsGameStarted').
  window.unicornQuery = (expr) => {
    const answer = JSON.parse(Module.ccall('unicorn_query', 'string', ['string'], [expr]));
    if ('error' in answer) throw new Error(answer.error);
    return answer.value;
  };

  // Sound: browsers start SDL's audio context (made once the first screen is up) only from a
  // touch's end, a click or a key (a touch's start does not count, and the module listens for that
  // one only), and the page holds it while hidden, as a phone's app goes quiet in the background.
  const audioContext = () => Module.SDL2 && Module.SDL2.audioContext;
  let soundWhenShown = false;
  function startSound() {
    const context = audioContext();
    if (context && context.state === 'suspended' && !document.hidden) context.resume();
  }
  for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown'])
    document.addEventListener(type, startSound, {capture: true});

  document.addEventListener('visibilitychange', () => {
    const context = audioContext();
    if (document.visibilityState === 'hidden') {
      storeOnLeaving();
      soundWhenShown = !!context && context.state === 'running';
      if (soundWhenShown) context.suspend();
    } else if (soundWhenShown) {
      soundWhenShown = false;
      context.resume();
    }
  });
  window.addEventListener('pagehide', storeOnLeaving);
  // The game's own fingers: no page scrolling, zooming or long-press menus over it.
  for (const type of ['touchstart', 'touchmove', 'gesturestart'])
    document.addEventListener(type, (e) => { if (e.target === Module.canvas) e.preventDefault(); }, {passive: false});

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service-worker.js').catch((error) => console.warn('No offline copy:', error));
  }
})();

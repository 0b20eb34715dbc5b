// The page's side of the game, run before it starts: the sound clips the page decoded, the data
// folder on the browser's storage (copied back after every frame that wrote to it, and kept
// synchronously beside that copy so a move is never lost while the copy runs), sound woken by
// the first touch and put to sleep while the page is hidden, and the figures and printed lines
// the browser tests read.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.TESSERA_ASSETS = '/assets';
  if (Module.tesseraRenderer) ENV.TESSERA_RENDERER = Module.tesseraRenderer;
  // The clips come after the first frame (see tesseraClipArrived): until then each is an empty
  // WAV file, so the game knows it and plays silence.
  FS.createPath('/', 'assets/sounds', true, true);
  (Module.tesseraLateClips || []).forEach(function (name) { FS.writeFile('/assets/sounds/' + name + '.wav', Module.tesseraEmptyClip); });
  // The game's data folder is $XDG_DATA_HOME/tessera, kept in the browser's IndexedDB.
  ENV.XDG_DATA_HOME = '/data';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('tessera-data');
  FS.syncfs(true, function (error) {
    if (error) console.error('tessera: stored data could not be read: ' + error);
    reconcileQuickCopy();
    // Reading the store back wrote every file once: nothing new, unless the quick copy brought
    // newer files, which IndexedDB then takes at the first frame.
    tesseraData.dirty = tesseraData.restored;
    tesseraData.quickStale = false;
    removeRunDependency('tessera-data');
  });
  watchDataWrites();
});

var tesseraData = { dirty: false, quickStale: false, syncing: false, flushes: 0, lastFlushMs: 0, waiters: [], seq: 0, quickMs: 0, restored: false };
Module.tesseraData = tesseraData;

// Marks the data folder changed whenever a file in it is written, truncated, made, renamed or removed.
function watchDataWrites() {
  var inData = function (path) { return typeof path === 'string' && path.indexOf('/data/') === 0; };
  var wrap = function (name, touches) {
    var original = FS[name];
    FS[name] = function () {
      if (touches.apply(null, arguments)) tesseraData.dirty = tesseraData.quickStale = true;
      return original.apply(FS, arguments);
    };
  };
  wrap('write', function (stream) { return inData(stream && stream.path); });
  wrap('truncate', function (path) { return typeof path !== 'string' || inData(path); });
  wrap('ftruncate', function () { return true; });
  wrap('mknod', inData);
  wrap('mkdir', inData);
  wrap('unlink', inData);
  wrap('rmdir', inData);
  wrap('rename', function (from, to) { return inData(from) || inData(to); });
}

// The quick copy: the whole data folder as it stands at the end of a frame that wrote to it,
// put in the page's localStorage, which is written synchronously, while the IndexedDB copy runs
// on its own time. Each copy has a number; the IndexedDB copy carries the number it was made
// at (in /data/copy-number), so at the next start the newer of the two wins. The folder is a
// few tens of kilobytes; past the limit below only the IndexedDB copy is made.
var quickKey = 'tessera-data-copy';
var quickLimit = 2 * 1024 * 1024;
var seqFile = '/data/copy-number';

function filesUnder(dir, out) {
  FS.readdir(dir).forEach(function (name) {
    if (name === '.' || name === '..') return;
    var path = dir + '/' + name;
    var mode = FS.stat(path).mode;
    if (FS.isDir(mode)) filesUnder(path, out);
    else if (FS.isFile(mode)) out.push(path);
  });
  return out;
}

function toBase64(bytes) {
  var text = '';
  for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

function fromBase64(text) {
  var raw = atob(text);
  var bytes = new Uint8Array(raw.length);
  for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

function writeQuickCopy() {
  var started = performance.now();
  try {
    var files = {};
    var size = 0;
    if (FS.analyzePath('/data/tessera').exists) {
      filesUnder('/data/tessera', []).forEach(function (path) {
        files[path] = toBase64(FS.readFile(path));
        size += files[path].length;
      });
    }
    if (size > quickLimit) {
      if (!tesseraData.quickTooLarge) console.warn('tessera: the data folder is too large for the quick copy; only IndexedDB keeps it');
      tesseraData.quickTooLarge = true;
      localStorage.removeItem(quickKey);
      return;
    }
    localStorage.setItem(quickKey, JSON.stringify({ seq: tesseraData.seq, files: files }));
  } catch (error) {
    if (!tesseraData.quickFailed) console.warn('tessera: no quick copy of the data (' + error.message + '); only IndexedDB keeps it');
    tesseraData.quickFailed = true;
  } finally {
    tesseraData.quickMs = performance.now() - started;
  }
}

// At start, after IndexedDB was read back: a quick copy newer than it (the page went away while
// it was being written) replaces the folder's files.
function reconcileQuickCopy() {
  var stored = 0;
  try {
    if (FS.analyzePath(seqFile).exists) stored = Number(FS.readFile(seqFile, { encoding: 'utf8' })) || 0;
  } catch (error) {
    stored = 0;
  }
  var quick = null;
  try {
    quick = JSON.parse(localStorage.getItem(quickKey) || 'null');
  } catch (error) {
    console.warn('tessera: the quick copy of the data is unreadable; IndexedDB\'s stands');
  }
  tesseraData.seq = stored;
  if (!quick || typeof quick.seq !== 'number' || typeof quick.files !== 'object' || quick.seq <= stored) return;
  var existing = FS.analyzePath('/data/tessera').exists ? filesUnder('/data/tessera', []) : [];
  existing.forEach(function (path) { if (!(path in quick.files)) FS.unlink(path); });
  Object.keys(quick.files).forEach(function (path) {
    if (path.indexOf('/data/tessera/') !== 0 || path.indexOf('/../') >= 0) return;
    FS.createPath('/', path.slice(1, path.lastIndexOf('/')), true, true);
    FS.writeFile(path, fromBase64(quick.files[path]));
  });
  tesseraData.seq = quick.seq;
  tesseraData.restored = true;
  console.log('tessera: the last moves came back from the quick copy (' + (quick.seq - stored) + ' newer than IndexedDB\'s: ' +
              Object.keys(quick.files).map(function (path) { return path.slice(14) + ' ' + Math.round(quick.files[path].length * 3 / 4); }).join(', ') + ')');
}

// One copy at a time; a change made while a copy runs is copied right after it. A change is
// durable in IndexedDB once the copy that started after it has finished, and in the quick copy
// at once.
Module.tesseraFlushData = function () {
  if (tesseraData.quickStale) {
    tesseraData.quickStale = false;
    tesseraData.seq++;
    writeQuickCopy();
  }
  if (!tesseraData.dirty || tesseraData.syncing) return;
  tesseraData.syncing = true;
  FS.writeFile(seqFile, String(tesseraData.seq));
  tesseraData.dirty = false;
  tesseraData.quickStale = false;  // the number's own write is no change of the game's
  var started = performance.now();
  FS.syncfs(false, function (error) {
    tesseraData.syncing = false;
    tesseraData.flushes++;
    tesseraData.lastFlushMs = performance.now() - started;
    if (error) console.error('tessera: data could not be stored: ' + error);
    if (tesseraData.dirty) return Module.tesseraFlushData();
    var waiters = tesseraData.waiters;
    tesseraData.waiters = [];
    waiters.forEach(function (resolve) { resolve(); });
  });
};

// Resolves once every change so far is in the browser's storage.
Module.tesseraDataStored = function () {
  Module.tesseraFlushData();
  if (!tesseraData.dirty && !tesseraData.syncing) return Promise.resolve();
  return new Promise(function (resolve) { tesseraData.waiters.push(resolve); });
};

// A clip decoded by the page after the game started: it replaces the empty file, and the game
// reads it again at its next frame (WebFrames.cpp), woken for it if it slept.
Module.tesseraArrivedClips = [];
Module.tesseraClipArrived = function (name, wav) {
  FS.writeFile('/assets/sounds/' + name + '.wav', wav);
  Module.tesseraArrivedClips.push(name);
  if (Module._tessera_page_wake) Module._tessera_page_wake();
};

// Called once the game drew its first frame: the page then fetches what that frame did not need.
Module.tesseraFirstFrame = function () {
  Module.tesseraFigures.firstFrameMs = performance.now();
  if (Module.tesseraAfterFirstFrame) setTimeout(Module.tesseraAfterFirstFrame, 0);
};

Module.tesseraFigures = { levelShownMs: null, ended: false, exitCode: null, workP50: null, workP99: null };
Module.tesseraLevelShown = function (ms) { Module.tesseraFigures.levelShownMs = ms; };
Module.tesseraEnded = function (code, p50, p99) {
  Object.assign(Module.tesseraFigures, { ended: true, exitCode: code, workP50: p50, workP99: p99 });
};

// Browsers keep sound off until the person first touches the page; a hidden page is silent.
(function () {
  var context = function () { return Module.SDL2 && Module.SDL2.audioContext; };
  var wake = function () {
    var audio = context();
    if (document.hidden) return;
    if (audio && audio.state === 'suspended') audio.resume();
    if (audio && audio.state === 'running') {
      ['pointerdown', 'touchend', 'keydown'].forEach(function (type) { window.removeEventListener(type, wake, true); });
    }
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) { window.addEventListener(type, wake, true); });
  document.addEventListener('visibilitychange', function () {
    var audio = context();
    if (!audio) return;
    if (document.hidden) {
      Module.tesseraAudioWasOn = audio.state === 'running';
      if (audio.state === 'running') audio.suspend();
    } else if (Module.tesseraAudioWasOn) {
      audio.resume();
    }
  });
})();

// The game's loop sleeps while nothing moves (see WebFrames.cpp); whatever the person does, or a
// change of the window's size, wakes it for the frame that answers.
['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'touchstart', 'touchmove', 'touchend', 'touchcancel',
 'mousedown', 'mousemove', 'mouseup', 'wheel', 'keydown', 'keyup', 'resize', 'focus', 'blur', 'orientationchange'].forEach(function (type) {
  window.addEventListener(type, function () { if (Module._tessera_page_wake) Module._tessera_page_wake(); }, { capture: true, passive: true });
});

// Whatever happens last on a page going away, the data is copied once more.
window.addEventListener('pagehide', function () { Module.tesseraFlushData(); });

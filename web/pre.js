// The page's side of the game, run before it starts: the data folder on the browser's storage,
// copied back after every frame that wrote to it; sound woken by the first touch; the figures
// and the printed lines the browser tests read.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.TESSERA_ASSETS = '/assets';
  if (Module.tesseraRenderer) ENV.TESSERA_RENDERER = Module.tesseraRenderer;
  // The game's data folder is $XDG_DATA_HOME/tessera, kept in the browser's IndexedDB.
  ENV.XDG_DATA_HOME = '/data';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('tessera-data');
  FS.syncfs(true, function (error) {
    if (error) console.error('tessera: stored data could not be read: ' + error);
    tesseraData.dirty = false;  // reading the store back wrote every file once: nothing new
    removeRunDependency('tessera-data');
  });
  watchDataWrites();
});

var tesseraData = { dirty: false, syncing: false, flushes: 0, lastFlushMs: 0, waiters: [] };
Module.tesseraData = tesseraData;

// Marks the data folder changed whenever a file in it is written, truncated, made, renamed or removed.
function watchDataWrites() {
  var inData = function (path) { return typeof path === 'string' && path.indexOf('/data/') === 0; };
  var wrap = function (name, touches) {
    var original = FS[name];
    FS[name] = function () {
      if (touches.apply(null, arguments)) tesseraData.dirty = true;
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

// One copy at a time; a change made while a copy runs is copied right after it. A change is
// durable once the copy that started after it has finished.
Module.tesseraFlushData = function () {
  if (!tesseraData.dirty || tesseraData.syncing) return;
  tesseraData.dirty = false;
  tesseraData.syncing = true;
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

Module.tesseraFigures = { levelShownMs: null, ended: false, exitCode: null, workP50: null, workP99: null };
Module.tesseraLevelShown = function (ms) { Module.tesseraFigures.levelShownMs = ms; };
Module.tesseraEnded = function (code, p50, p99) {
  Object.assign(Module.tesseraFigures, { ended: true, exitCode: code, workP50: p50, workP99: p99 });
};

// Browsers keep sound off until the person first touches the page.
(function () {
  var wake = function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
    if (context && context.state === 'running') {
      ['pointerdown', 'touchend', 'keydown'].forEach(function (type) { window.removeEventListener(type, wake, true); });
    }
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) { window.addEventListener(type, wake, true); });
})();

// Whatever happens last on a page going away, the data is copied once more.
window.addEventListener('pagehide', function () { Module.tesseraFlushData(); });

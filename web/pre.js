// The page's side of the app, run before the program starts: the preference folder kept in the
// browser's storage, window.flashcards (commands, dump, readiness), and the back gesture.

// The data folder lives on IndexedDB; the program starts only once what was stored is loaded.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('flashcards-storage');
  function load() {
    FS.syncfs(true, function(e) {
      if (e)
        err('prefs: the browser\'s storage could not be read (' + e + '); starting with an empty store');
      removeRunDependency('flashcards-storage');
    });
  }
  // The page opened the folder's database while the program downloaded (index.html); it is used
  // when it has the layout this file system gives it and the file system has none open yet.
  // Otherwise it is closed (an open connection would block the file system's own opening at
  // another version, and an unused one is nobody's) and the file system opens its own.
  var early = Module['earlyStorage'];
  if (!early) {
    load();
    return;
  }
  var fits = early.version === IDBFS.DB_VERSION && early.store === IDBFS.DB_STORE_NAME;
  early.opened.then(function(db) {
    if (db && fits && !IDBFS.dbs['/data'])
      IDBFS.dbs['/data'] = db;
    else if (db)
      db.close();
    load();
  });
});

(function() {
  // Writes go through to IndexedDB one at a time; a write asked for meanwhile follows it.
  var syncing = false, again = false, idle = [];
  function synced() {
    while (idle.length) idle.shift()();
  }
  Module['flashcardsSyncData'] = function() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function(e) {
      syncing = false;
      if (e)
        err('prefs: the browser did not store the preferences (' + e + '); they are kept for this visit');
      if (again) {
        again = false;
        Module['flashcardsSyncData']();
      } else {
        synced();
      }
    });
  };

  // Each command gets exactly one reply, in order.
  var waiting = [];
  Module['flashcardsReply'] = function(line) {
    var resolve = waiting.shift();
    if (resolve) resolve(line);
  };
  function send(line, resolve) {
    waiting.push(resolve);
    Module['ccall']('flashcards_command', null, ['string'], [line]);
  }

  var markReady;
  var ready = new Promise(function(resolve) { markReady = resolve; });
  Module['flashcardsFirstFrame'] = function() {
    var api = window['flashcards'];
    api['firstFrameMs'] = performance.now();
    var loading = document.getElementById('loading');
    if (loading) loading.remove();
    markReady();
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  };

  // When the program and its files are in, just before main() (a figure for the load's parts).
  Module['onRuntimeInitialized'] = function() {
    window['flashcards']['runtimeMs'] = performance.now();
  };

  Module['flashcardsStartFailed'] = function(why) {
    if (Module['onAbort']) Module['onAbort'](why);
  };

  window['flashcards'] = {
    // Resolves once the first frame is drawn.
    'ready': ready,
    // Runs one automation command (the desktop's automation lines: "dump", "tap PATH", "prefs",
    // "frames N", ...) and resolves with its parsed reply.
    'command': function(line) {
      line = String(line);
      if (/[\r\n]/.test(line))
        return Promise.reject(new Error('one command per call'));
      return ready.then(function() {
        return new Promise(function(resolve) {
          send(line, function(reply) { resolve(JSON.parse(reply)); });
        });
      });
    },
    'dump': function() { return window['flashcards']['command']('dump'); },
    // Resolves once every preference written so far is in the browser's storage.
    'synced': function() {
      return new Promise(function(resolve) {
        if (!syncing) resolve();
        else idle.push(resolve);
      });
    },
    'firstFrameMs': null,
    'runtimeMs': null
  };

  // The browser's back gesture is the app's back key. The page keeps one entry of its own in
  // the history to catch it; each back puts it there again, so a back with nothing in the app
  // to close stays on the page.
  if (window.history && history.pushState) {
    history.replaceState({'flashcards': 'app'}, '');
    history.pushState({'flashcards': 'back'}, '');
    window.addEventListener('popstate', function() {
      history.pushState({'flashcards': 'back'}, '');
      ready.then(function() { send('key escape', function() {}); });
    });
  }
})();

// The data folder (/data, the preferences) kept in the browser's storage, run before the program
// starts.
//
// The folder lives in memory while the program runs. What was stored is read into it before the
// program starts, and each file the program writes is stored right after, in a database of the
// layout the page has always used (a store of files keyed by their path, each {timestamp, mode,
// contents}, with an index on the timestamp, at version 21), so what earlier visits stored is
// read as before.
//
// The page keeps working whatever the storage does: a browser with no IndexedDB, or one that never
// answers, starts the app with the preferences in memory after a few seconds; a write the browser
// refuses (the site's quota, a private window) keeps the values in memory and is tried again
// until it is stored; and pages of the app open in several tabs never undo each other's changes.
// A preference file (prefs.json, in the program's folder under /data) is merged key by key with
// what the other tabs stored, inside the one transaction that writes it (transactions that write the same store run one after another, in
// every tab), and each tab brings only the keys it changed itself: of two changes to one key, the
// later write wins. Each fault is one line in the log, and one more when the values are stored
// again.
(function() {
  var FOLDER = '/data';
  var PREFS_NAME = 'prefs.json';
  var DB_NAME = '/data', DB_VERSION = 21, DB_STORE = 'FILE_DATA';
  // How long the browser's storage is given to open (at the start, and for a write), and a write
  // to finish once it runs (a write is cancelled or finished by the browser well before that; this
  // only catches one that never is).
  var ANSWER_MS = 4000, WRITE_MS = 20000;
  // The waits before a refused write is tried again (the last one repeats).
  var RETRY_MS = [2000, 5000, 15000, 30000];
  var REMOVED = {};  // a key the program deleted, among the changes
  var DIR = {};      // a folder, among the files

  var db = null;       // the open connection, once there is one
  var opening = null;  // the connection being opened
  var early = Module['earlyStorage'];
  var absent = false;  // the browser gives the page no IndexedDB at all

  // What the data folder held at the last look (path -> bytes, or DIR), and each preference file
  // as the program last wrote it (path -> values): a write's changes are what differs from those.
  var seen = {};
  var written = {};
  // Changes not stored yet: each preference file's keys (path -> key -> value, or REMOVED), and
  // other files and folders (path -> bytes or DIR, or null once removed).
  var keys = {}, files = {};

  var writing = false, failing = false, retries = 0, retryTimer = null, waiting = [];
  // The program started without what was stored (the storage answered too late, or not at all):
  // what it writes before its first frame are its own first-run values, not changes of the
  // visit, and they must not overwrite the stored ones once the storage answers.
  var unread = false;

  function firstFrameShown() {
    var api = window['flashcards'];
    return !!(api && api['firstFrameMs'] != null);
  }

  function indexedDBOf() {
    try {
      return typeof indexedDB != 'undefined' && indexedDB ? indexedDB : null;
    } catch (e) {
      return null;  // a page the browser refuses storage to can throw on the mere look
    }
  }

  function report(line) {
    if (!failing) err('prefs: ' + line);
    failing = true;
  }

  function isEmpty(map) {
    for (var k in map)
      return false;
    return true;
  }

  function isPrefs(path) {
    return path.slice(-PREFS_NAME.length - 1) == '/' + PREFS_NAME;
  }

  function sameBytes(a, b) {
    if (!a || !b || a.length != b.length) return false;
    for (var i = 0; i < a.length; i++)
      if (a[i] != b[i]) return false;
    return true;
  }

  // The preferences in a file's bytes, or null when they are not a JSON object.
  function valuesOf(bytes) {
    if (!bytes) return null;
    try {
      var values = JSON.parse(new TextDecoder().decode(bytes));
      return values && typeof values == 'object' && !Array.isArray(values) ? values : null;
    } catch (e) {
      return null;
    }
  }

  // Written as the program writes the file: keys in order, two spaces, a newline at the end.
  function bytesOf(values) {
    var sorted = {};
    Object.keys(values).sort().forEach(function(k) { sorted[k] = values[k]; });
    return new TextEncoder().encode(JSON.stringify(sorted, null, 2) + '\n');
  }

  // Settles with what the promise gives, or fails once the storage has had its time.
  function within(promise, what, ms) {
    return new Promise(function(resolve, reject) {
      var timer = setTimeout(function() {
        reject(new Error(what + ' did not answer within ' + ms / 1000 + ' s'));
      }, ms);
      promise.then(function(value) { clearTimeout(timer); resolve(value); },
                   function(e) { clearTimeout(timer); reject(e); });
    });
  }

  function openOwn() {
    return new Promise(function(resolve, reject) {
      var request = indexedDBOf().open(DB_NAME, DB_VERSION);
      request.onupgradeneeded = function() {
        var store = request.result.objectStoreNames.contains(DB_STORE)
          ? request.transaction.objectStore(DB_STORE) : request.result.createObjectStore(DB_STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
      };
      request.onsuccess = function() { resolve(request.result); };
      request.onerror = function(e) {
        e.preventDefault();
        reject(request.error || new Error('the database could not be opened'));
      };
    });
  }

  // The connection, opened once and again after the browser closed it. The page opened one while
  // the program downloaded (index.html); it is taken when it has this layout, else closed.
  function database() {
    if (db) return Promise.resolve(db);
    if (!opening) {
      var first = early;
      early = null;
      var fits = first && first.version === DB_VERSION && first.store === DB_STORE;
      opening = (first ? first.opened : Promise.resolve(null)).then(function(given) {
        if (given && fits) return given;
        if (given) given.close();
        return openOwn();
      }).then(function(connection) {
        opening = null;
        // Another tab's newer page asking for another version, or the storage cleared: this
        // connection goes, and the next write opens a new one.
        connection.onversionchange = function() {
          connection.close();
          if (db === connection) db = null;
        };
        connection.onclose = function() {
          if (db === connection) db = null;
        };
        db = connection;
        return connection;
      }, function(e) {
        opening = null;
        throw e;
      });
    }
    return opening;
  }

  function transactionDone(transaction) {
    return new Promise(function(resolve, reject) {
      transaction.oncomplete = function() { resolve(); };
      transaction.onabort = function() {
        reject(transaction.error || new Error('the write was cancelled'));
      };
    });
  }

  function readStored(connection) {
    var transaction = connection.transaction([DB_STORE], 'readonly');
    var found = {};
    transaction.objectStore(DB_STORE).openCursor().onsuccess = function(event) {
      var cursor = event.target.result;
      if (!cursor) return;
      if (typeof cursor.key == 'string' && cursor.key.indexOf(FOLDER + '/') == 0) found[cursor.key] = cursor.value;
      cursor.continue();
    };
    return transactionDone(transaction).then(function() { return found; });
  }

  // An entry as the store has always held them: a folder is its mode, a file its bytes too.
  function record(bytes, path) {
    var folder = bytes === DIR;
    var mode = folder ? 16895 : 33206;  // rwxrwxrwx folder, rw-rw-rw- file
    try {
      mode = FS.stat(path).mode;
    } catch (e) {
    }
    return folder ? {'timestamp': new Date(), 'mode': mode} : {'timestamp': new Date(), 'mode': mode, 'contents': bytes};
  }

  // Each preference file as stored now with these keys changed.
  function merge(table, path, changed) {
    var request = table.get(path);
    request.onsuccess = function() {
      var stored = request.result && valuesOf(request.result['contents']) || {};
      for (var k in changed) {
        if (changed[k] === REMOVED) delete stored[k];
        else stored[k] = changed[k];
      }
      table.put(record(bytesOf(stored), path), path);
    };
  }

  // Stores the changes in one transaction: the preference files merged, and the other files and
  // folders as they are.
  function store(connection, changedKeys, changedFiles) {
    var transaction = connection.transaction([DB_STORE], 'readwrite');
    var done = transactionDone(transaction);
    var table = transaction.objectStore(DB_STORE);
    for (var path in changedFiles) {
      if (changedFiles[path]) table.put(record(changedFiles[path], path), path);
      else table.delete(path);
    }
    for (var path in changedKeys)
      merge(table, path, changedKeys[path]);
    return {done: done, cancel: function() {
      try {
        transaction.abort();
      } catch (e) {
      }
    }};
  }

  // The folders and regular files under a folder (path -> bytes, or DIR).
  function walk(folder, found) {
    FS.readdir(folder).forEach(function(name) {
      if (name == '.' || name == '..') return;
      var path = folder + '/' + name;
      try {
        var mode = FS.lstat(path).mode;
        if (FS.isDir(mode)) {
          found[path] = DIR;
          walk(path, found);
        } else if (FS.isFile(mode)) {
          found[path] = FS.readFile(path);
        }
      } catch (e) {
      }
    });
    return found;
  }

  // Takes in what the program wrote since the last look.
  function look() {
    var now = walk(FOLDER, {});
    for (var path in now) {
      if (now[path] === DIR ? seen[path] === DIR : sameBytes(now[path], seen[path])) continue;
      var values = now[path] !== DIR && isPrefs(path) && valuesOf(now[path]);
      if (values && unread && !firstFrameShown()) {
        // Values the program gave itself for want of the stored ones: never written, only the
        // ground the visit's own changes are measured from.
        written[path] = values;
        delete files[path];
      } else if (values) {
        // Only the keys this page changed: the others are as another tab may have stored them.
        var before = written[path] || {}, changed = keys[path] || {};
        for (var k in values)
          if (!(k in before) || JSON.stringify(values[k]) !== JSON.stringify(before[k])) changed[k] = values[k];
        for (var k in before)
          if (!(k in values)) changed[k] = REMOVED;
        keys[path] = changed;
        written[path] = values;
        delete files[path];
      } else {
        // Anything else (a preference file that is not one, too) is stored whole.
        files[path] = now[path];
        delete keys[path];
        if (isPrefs(path)) written[path] = {};
      }
    }
    for (var path in seen) {
      if (path in now) continue;
      files[path] = null;
      delete keys[path];
      delete written[path];
    }
    seen = now;
  }

  function settle(stored) {
    while (waiting.length) waiting.shift()(stored);
  }

  // Stores what is waiting, one write at a time; a change made meanwhile follows it.
  function write() {
    if (writing) return;
    if (retryTimer) {
      clearTimeout(retryTimer);
      retryTimer = null;
    }
    if (isEmpty(keys) && isEmpty(files)) return settle(true);
    if (absent) return settle(false);
    writing = true;
    var changedKeys = {}, changedFiles = Object.assign({}, files);
    for (var path in keys)
      changedKeys[path] = Object.assign({}, keys[path]);
    var attempt = null;
    within(database(), 'the browser\'s storage', ANSWER_MS).then(function(connection) {
      try {
        attempt = store(connection, changedKeys, changedFiles);
      } catch (e) {
        if (db === connection) db = null;  // closed under the page: the next write opens anew
        throw e;
      }
      return within(attempt.done, 'the browser\'s write', WRITE_MS);
    }).then(function() {
      writing = false;
      retries = 0;
      for (var path in changedKeys) {
        for (var k in changedKeys[path])
          if (keys[path] && keys[path][k] === changedKeys[path][k]) delete keys[path][k];
        if (keys[path] && isEmpty(keys[path])) delete keys[path];
      }
      for (var path in changedFiles)
        if (files[path] === changedFiles[path]) delete files[path];
      if (failing) err('prefs: the browser stored the preferences again');
      failing = false;
      write();
    }, function(e) {
      writing = false;
      if (attempt) attempt.cancel();
      report('the browser did not store the preferences (' + e + '); they are kept for this visit, ' +
             'and stored again once the browser takes them');
      retryTimer = setTimeout(write, RETRY_MS[Math.min(retries++, RETRY_MS.length - 1)]);
      settle(false);
    });
  }

  Module['flashcardsSyncData'] = function() {
    look();
    write();
  };

  // Resolves with true once every change written so far is stored, or false once the browser did
  // not take them (they stay in memory and are tried again).
  Module['flashcardsStored'] = function() {
    return new Promise(function(resolve) {
      waiting.push(resolve);
      if (!writing) write();
    });
  };

  // A page being left, or put in the background, stores what it can while it still runs.
  addEventListener('pagehide', function() { write(); });
  addEventListener('visibilitychange', function() {
    if (document.visibilityState == 'hidden') write();
  });

  // The program starts once what was stored is in its folder, or once the storage has had its
  // time; whatever it answers after that is left alone (the program has read its folder by then).
  // What is stored is kept all the same: the values the program then gives itself at its start
  // are never written, and only the keys changed after are merged with what is stored.
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    FS.mkdir(FOLDER);
    if (!indexedDBOf()) {
      absent = true;
      if (early) early.opened.then(function(given) { if (given) given.close(); });
      report('the browser gives this page no storage (no IndexedDB); the preferences are kept for this visit');
      return;
    }
    addRunDependency('flashcards-storage');
    within(database().then(readStored), 'the browser\'s storage', ANSWER_MS).then(function(found) {
      Object.keys(found).sort().forEach(function(path) {
        var entry = found[path];
        try {
          if (FS.isDir(entry['mode'])) {
            FS.mkdirTree(path);
            seen[path] = DIR;
          } else if (entry['contents']) {
            FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
            FS.writeFile(path, entry['contents']);
            seen[path] = FS.readFile(path);
            if (isPrefs(path)) written[path] = valuesOf(seen[path]) || {};
          }
        } catch (e) {
          err('prefs: ' + path + ' could not be read back from the browser\'s storage (' + e + ')');
        }
      });
    }, function(e) {
      unread = true;
      report('the browser\'s storage could not be read (' + e + '); starting with the preferences in memory, ' +
             'kept for this visit and stored once the browser takes them');
    }).then(function() {
      removeRunDependency('flashcards-storage');
    });
  });
})();

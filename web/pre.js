// The page's side of the app, run before the program starts: window.flashcards (commands, dump,
// readiness), and the back gesture. The preference folder's storage is web/storage.js.

(function() {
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
    // Resolves with true once every preference written so far is in the browser's storage, or
    // with false once the browser did not take them (web/storage.js).
    'synced': function() { return Module['flashcardsStored'](); },
    'firstFrameMs': null,
    'runtimeMs': null
  };

  // A press acts where its own event says. The program's input takes a mouse button's place
  // from the last movement it was told of, so a press with no movement before it (a click
  // replayed at a new spot, a screen reader's click) would act where the pointer was before:
  // such a press is first told to the program as a movement to its own spot.
  var pointerAt = null;
  window.addEventListener('mousemove', function(e) {
    pointerAt = {x: e.clientX, y: e.clientY};
  }, true);
  function placePointer(e) {
    var canvas = Module['canvas'];
    if (e.target !== canvas || (pointerAt && pointerAt.x === e.clientX && pointerAt.y === e.clientY))
      return;
    canvas.dispatchEvent(new MouseEvent('mousemove', {
      bubbles: true, cancelable: true, clientX: e.clientX, clientY: e.clientY, screenX: e.screenX,
      screenY: e.screenY, buttons: e.type === 'mouseup' ? 1 : 0
    }));
  }
  window.addEventListener('mousedown', placePointer, true);
  window.addEventListener('mouseup', placePointer, true);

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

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

  // The screen for screen readers: the canvas is hidden from them, and over it stand plain page
  // elements, one for each thing on the screen (buttons, headings, texts, pictures that say
  // something, panels), at its place, with its role, name and state. The program hands over
  // its tree as a list each time it changes; activating an element taps its object, and a text
  // that tells how an answer went is also said through a polite live region.
  var mirror = null, live = null, rows = [], shown = {}, heard = {};
  function mirrorElements() {
    if (mirror) return mirror;
    Module['canvas'].setAttribute('aria-hidden', 'true');
    mirror = document.createElement('div');
    mirror.id = 'screen-reader';
    mirror.style.cssText = 'position:absolute;inset:0;overflow:hidden;pointer-events:none;color:transparent;';
    // Return and Space on a focused element reach the program as keys (it taps the focused
    // object itself): the browser must not also click the element.
    mirror.addEventListener('keydown', function(e) {
      if (e.key === 'Enter' || e.key === ' ') e.preventDefault();
    });
    mirror.addEventListener('keyup', function(e) {
      if (e.key === ' ') e.preventDefault();
    });
    live = document.createElement('div');
    live.id = 'screen-reader-live';
    live.setAttribute('role', 'status');
    live.setAttribute('aria-live', 'polite');
    live.style.cssText = 'position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);';
    document.body.appendChild(mirror);
    document.body.appendChild(live);
    window.addEventListener('resize', showMirror);
    return mirror;
  }
  function elementFor(row) {
    var role = row[1], el;
    if (role === 'push button' || role === 'toggle button') {
      el = document.createElement('button');
      el.type = 'button';
      el.addEventListener('click', function(e) {
        e.preventDefault();
        Module['ccall']('flashcards_access_activate', null, ['string'], [el.dataset.path]);
      });
    } else if (role === 'heading') {
      el = document.createElement('h1');
    } else {
      el = document.createElement('div');
      var roles = {'image': 'img', 'dialog': 'dialog', 'panel': 'region'};
      if (roles[role]) el.setAttribute('role', roles[role]);
      if (role === 'dialog') el.setAttribute('aria-modal', 'true');
    }
    el.tabIndex = -1;
    el.style.cssText = 'position:absolute;margin:0;padding:0;border:0;background:none;color:inherit;' +
                       'font-size:1px;overflow:hidden;box-sizing:border-box;';
    return el;
  }
  function setAttribute(el, name, value) {
    if (value === null) el.removeAttribute(name);
    else if (el.getAttribute(name) !== value) el.setAttribute(name, value);
  }
  function showMirror() {
    var root = mirrorElements(), canvas = Module['canvas'];
    var box = canvas.getBoundingClientRect();
    var sx = canvas.width ? box.width / canvas.width : 1, sy = canvas.height ? box.height / canvas.height : 1;
    var kept = {}, elements = [root], focused = null;
    for (var i = 1; i < rows.length; ++i) {
      var row = rows[i], path = row[0], role = row[1], name = row[2], flags = row[8];
      var key = role + '|' + path, el = shown[key] || elementFor(row);
      kept[key] = el;
      elements[i] = el;
      el.dataset.path = path;
      var parent = rows[row[9]], px = row[9] ? parent[4] : 0, py = row[9] ? parent[5] : 0;
      el.style.left = ((row[4] - px) * sx) + 'px';
      el.style.top = ((row[5] - py) * sy) + 'px';
      el.style.width = (row[6] * sx) + 'px';
      el.style.height = (row[7] * sy) + 'px';
      var labelled = role === 'image' || role === 'dialog' || role === 'panel';
      if (labelled) setAttribute(el, 'aria-label', name);
      else if (el.textContent !== name) el.textContent = name;
      setAttribute(el, 'aria-description', row[3] ? row[3] : null);
      setAttribute(el, 'aria-pressed', role === 'toggle button' ? String(flags.indexOf('c') >= 0) : null);
      setAttribute(el, 'aria-disabled', flags.indexOf('d') >= 0 ? 'true' : null);
      if (el.parentNode !== elements[row[9]] || el.previousSibling !== elements[i - 1] && row[9] === rows[i - 1][9])
        elements[row[9]].appendChild(el);
      if (flags.indexOf('F') >= 0) focused = el;
      if (flags.indexOf('l') >= 0 && name && heard[path] !== name) {
        // Emptied first, so that the same words said again are said again.
        live.textContent = '';
        setTimeout(function(words) { live.textContent = words; }.bind(null, name), 50);
      }
    }
    heard = {};
    for (var j = 1; j < rows.length; ++j)
      if (rows[j][8].indexOf('l') >= 0) heard[rows[j][0]] = rows[j][2];
    for (var k in shown)
      if (!kept[k] && shown[k].parentNode) shown[k].parentNode.removeChild(shown[k]);
    shown = kept;
    // The screen reader's focus follows the keyboard's: the ring's object has the page's focus,
    // unless the page's focus is somewhere else of the user's choosing.
    var active = document.activeElement;
    var ours = !active || active === document.body || active === canvas || root.contains(active);
    if (focused && ours && active !== focused) focused.focus({preventScroll: true});
  }
  Module['flashcardsAccessTree'] = function(compact) {
    rows = JSON.parse(compact);
    showMirror();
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

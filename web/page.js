// The page around the game: its command line, its saved files, and the gestures a browser wants.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const dataDir = '/frostpeak';

  // Query parameters that pass on to the game's own options, e.g. ?scene=1&seed=7.
  const passed = ['scene', 'seed', 'ads', 'start-floor'];
  const args = ['--data-dir', dataDir];
  const query = new URLSearchParams(location.search);
  for (const name of passed) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  }
  // A player whose system asks for less motion gets no shake (the pause panel's switch can still
  // turn it on).
  if (window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches) {
    args.push('--reduced-motion');
  }

  // The data directory lives in the page's IndexedDB. It is read in before the game starts, and
  // copied out after each write of the save or the store: one copy at a time, and one more after
  // it for writes made while it ran.
  let copying = false;
  let again = false;
  let idle = [];
  function persist() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    Module.FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.error('frostpeak: could not keep the saved files: ' + err);
      if (again) {
        again = false;
        persist();
        return;
      }
      const waiting = idle;
      idle = [];
      waiting.forEach((resolve) => resolve());
    });
  }

  function show(id, text) {
    const el = document.getElementById(id);
    if (text !== undefined) el.textContent = text;
    el.style.display = 'flex';
  }

  // A frame run at once inside the player's gesture: a button that opens a page (PRIVACY) does so
  // while the browser still counts the touch as the player's, so no popup blocker stops it.
  function frameNow() {
    if (started) Module._frostpeak_frame();
  }

  // On a phone a tap makes the game fullscreen and, where the browser lets a page, holds the
  // screen in landscape; once that has worked it is not asked again (a player who leaves
  // fullscreen stays out). A tap that opened a page (PRIVACY) has spent the browser's leave to go
  // fullscreen, so the next one asks again.
  let started = false;
  let fullscreenDone = false;
  let fullscreenAsking = false;
  function tapped() {
    if (fullscreenDone || fullscreenAsking || !matchMedia('(pointer: coarse)').matches) return;
    const root = document.documentElement;
    const ask = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!ask) return;
    fullscreenAsking = true;
    Promise.resolve(ask.call(root, { navigationUI: 'hide' }))
      .then(() => {
        fullscreenDone = true;
        return screen.orientation && screen.orientation.lock('landscape');
      })
      .catch(() => {})
      .finally(() => { fullscreenAsking = false; });
  }

  // A browser starts a page's sound only after a gesture that counts as the player's: a key, a
  // click, a finger lifted (not one put down, which is what the sound library waits for). The
  // game's sound is woken on each of those until it runs.
  function wakeSound() {
    const sound = Module.SDL2 && Module.SDL2.audioContext;
    if (sound && sound.state === 'suspended') sound.resume().catch(() => {});
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [function () {
      const FS = Module.FS;
      FS.mkdir(dataDir);
      FS.mount(Module.IDBFS, {}, dataDir);
      Module.addRunDependency('saved files');
      FS.syncfs(true, function (err) {
        if (err) console.error('frostpeak: could not read the saved files: ' + err);
        Module.removeRunDependency('saved files');
      });
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    frostpeakPersist: persist,
    frostpeakStarted: function () {
      started = true;
      document.getElementById('loading').style.display = 'none';
      // Registered after the game's own listeners, so the event is already in its queue.
      canvas.addEventListener('touchend', frameNow);
      canvas.addEventListener('mouseup', frameNow);
      window.addEventListener('keydown', frameNow);
      window.addEventListener('keyup', frameNow);
      canvas.addEventListener('touchend', tapped);
      for (const gesture of ['touchend', 'mouseup', 'keydown'])
        window.addEventListener(gesture, wakeSound);
    },
    frostpeakStopped: function () {
      show('stopped', 'The game has stopped. Reload the page to play again.');
    },
    onAbort: function (what) {
      show('stopped', 'The game could not run here: ' + what);
    },
  };

  // One game at a time on the saved files, as on the desktop (there a lock file): two tabs would
  // each keep their own copy and the last to write would win. A second tab shows a note instead;
  // the lock goes with the tab that holds it.
  function startGame() {
    const script = document.createElement('script');
    script.src = 'frostpeak.js';
    document.body.appendChild(script);
  }
  if (navigator.locks) {
    navigator.locks.request('frostpeak saved files', { ifAvailable: true }, (lock) => {
      if (!lock) {
        document.getElementById('loading').style.display = 'none';
        show('elsewhere');
        return undefined;
      }
      startGame();
      return new Promise(() => {});  // held while the page lives
    });
  } else {
    startGame();
  }

  // For tests and curious players: the game's state as the desktop game's --dump writes it, and
  // a promise that the saved files are copied out.
  window.frostpeakDump = function () {
    if (!started) return null;
    return JSON.parse(Module.UTF8ToString(Module._frostpeak_dump()));
  };
  window.frostpeakSaved = function () {
    return copying ? new Promise((resolve) => idle.push(resolve)) : Promise.resolve();
  };
})();

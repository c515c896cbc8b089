// The page around the game: its command line, its saved files, and the gestures a browser wants.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const dataDir = '/frostpeak';
  // The build's versioned names and sizes, written by tools/web/make-site.js; null in the build
  // folder itself, which serves the files under their plain names, with no service worker.
  const site = null;  // @site@
  const files = site ? site.files
                     : { script: 'frostpeak.js', wasm: 'frostpeak.wasm', data: 'frostpeak.data' };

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
    if (sound && sound.state === 'suspended' && !away.size) sound.resume().catch(() => {});
  }

  // Put away, the game goes quiet at once and to the background (paused where it may pause,
  // held otherwise), as a phone's app does; so it does while held upright under the note to turn
  // the phone. Back, it comes back as from a lost focus, its sound as it was.
  const away = new Set();
  let soundWasOn = false;

  // The sound library makes the game's AudioContext when the game opens its sound device (after
  // its first frame), and wakes it at the first touch anywhere, the note to turn the phone
  // included; a browser that lets a home-screen app sound without a gesture starts it running at
  // once. Made or woken while the page is away, it is held silent until the page is back, when it
  // sounds if it would have by then.
  function holdSoundWhileAway() {
    const name = window.AudioContext ? 'AudioContext' : 'webkitAudioContext';
    const Native = window[name];
    if (!Native) return;
    window[name] = class extends Native {
      constructor(...options) {
        super(...options);
        if (!away.size) return;
        soundWasOn = this.state === 'running';
        this.suspend().catch(() => {});
      }
      resume() {
        if (!away.size) return super.resume();
        soundWasOn = true;
        return Promise.resolve();
      }
    };
  }
  holdSoundWhileAway();

  function setAway(why, on) {
    const was = away.size > 0;
    if (on) away.add(why);
    else away.delete(why);
    if (!started || was === away.size > 0) return;
    const sound = Module.SDL2 && Module.SDL2.audioContext;
    if (away.size) {
      soundWasOn = !!sound && (sound.state === 'running' || soundHeld);
      soundHeld = false;
      if (sound) sound.suspend().catch(() => {});
      Module._frostpeak_away(1);
    } else {
      Module._frostpeak_away(0);
      if (sound && soundWasOn) sound.resume().catch(() => {});
    }
  }
  function followAway() {
    const upright = matchMedia('(orientation: portrait) and (pointer: coarse)');
    const look = () => {
      setAway('hidden', document.hidden);
      setAway('upright', upright.matches);
    };
    document.addEventListener('visibilitychange', look);
    upright.addEventListener('change', look);
    look();  // a page opened in the background, or a phone held upright as the game starts
  }

  // For the load bench and the curious: when the game's first frame had been drawn, on the
  // page's clock (the next frame after the one that ran it; the game's loop starts after this).
  function markFirstFrame() {
    requestAnimationFrame(() => requestAnimationFrame(() => performance.mark('frostpeak-first-frame')));
  }

  // The canvas's pixels per CSS pixel, which SDL sizes it by (page-library.js). Each of its pixels
  // costs the browser filling and compositing in every frame, and the game's art is pixel art
  // enlarged several times over, whose edges stay as sharp when the browser enlarges the canvas
  // by a whole number without smoothing (image-rendering: pixelated in index.html). So a device
  // ratio above 2 is divided by the smallest whole number that brings it to 2 or below: at 3 the
  // canvas is drawn at 1.5, and each of its pixels is two by two of the screen's.
  function pixelRatio() {
    const device = window.devicePixelRatio || 1;
    return device / Math.max(1, Math.ceil(device / 2 - 1e-9));
  }

  // SDL's renderer asks whether a render target is complete each time it starts drawing into one,
  // and a browser answers that only once its GPU process has done everything asked before: the
  // page waits for it in every frame. A framebuffer stays complete while the same texture is
  // attached to it as it was made, so that answer is kept for the framebuffer and texture, and
  // asked again after any texture or framebuffer is made anew, redefined or deleted. The renderer
  // also attaches the target's texture again at every switch, to a framebuffer that has it
  // already: a call the browser checks and forwards for nothing, left out.
  function keepFramebufferAnswers(gl) {
    if (!gl) return;
    const real = {};
    for (const name of ['bindFramebuffer', 'framebufferTexture2D', 'checkFramebufferStatus'])
      real[name] = gl[name].bind(gl);
    let bound = null;
    const attached = new Map();  // framebuffer -> its colour texture
    const complete = new Map();  // framebuffer -> the texture it was found complete with
    gl.bindFramebuffer = (target, framebuffer) => {
      bound = target === gl.FRAMEBUFFER ? framebuffer : null;
      real.bindFramebuffer(target, framebuffer);
    };
    gl.framebufferTexture2D = (target, attachment, textarget, texture, level) => {
      const colour = target === gl.FRAMEBUFFER && attachment === gl.COLOR_ATTACHMENT0 &&
                     textarget === gl.TEXTURE_2D && level === 0;
      if (bound && colour && texture && attached.get(bound) === texture) return;
      if (bound) attached.set(bound, colour ? texture : null);
      real.framebufferTexture2D(target, attachment, textarget, texture, level);
    };
    gl.checkFramebufferStatus = (target) => {
      const texture = bound && attached.get(bound);
      if (texture && complete.get(bound) === texture) return gl.FRAMEBUFFER_COMPLETE;
      const status = real.checkFramebufferStatus(target);
      if (texture && status === gl.FRAMEBUFFER_COMPLETE) complete.set(bound, texture);
      return status;
    };
    for (const name of ['texImage2D', 'texStorage2D', 'copyTexImage2D', 'compressedTexImage2D',
                        'deleteTexture', 'deleteFramebuffer', 'framebufferRenderbuffer',
                        'renderbufferStorage']) {
      const f = gl[name];
      if (typeof f !== 'function') continue;
      const detaches = name.startsWith('delete') || name === 'framebufferRenderbuffer';
      gl[name] = function () {
        complete.clear();
        if (detaches) attached.clear();  // what is attached where is no longer known
        return f.apply(gl, arguments);
      };
    }
  }

  // The game at rest with nothing to hear holds the sound, whose callbacks would go on filling
  // silence on this thread, and lets it go on when it wakes. A sound the browser has not let start
  // yet (no gesture so far) is left to wakeSound, and one put away to setAway.
  let soundHeld = false;
  function holdSound(hold) {
    const sound = Module.SDL2 && Module.SDL2.audioContext;
    if (!sound || away.size) return;
    if (hold && !soundHeld && sound.state === 'running') {
      soundHeld = true;
      sound.suspend().catch(() => {});
    } else if (!hold && soundHeld) {
      soundHeld = false;
      sound.resume().catch(() => {});
    }
  }

  // A game at rest stops asking for frames (its loop waits for a timer); whatever the player does
  // to the page starts them again at once.
  function wakeOnInput() {
    const wake = () => Module._frostpeak_wake();
    const events = ['keydown', 'keyup', 'pointerdown', 'pointerup', 'pointermove', 'touchstart',
                    'touchmove', 'touchend', 'touchcancel', 'mousedown', 'mouseup', 'mousemove',
                    'wheel', 'resize', 'focus', 'blur', 'orientationchange', 'gamepadconnected',
                    'gamepaddisconnected'];
    for (const name of events) window.addEventListener(name, wake, { capture: true, passive: true });
    for (const name of ['visibilitychange', 'fullscreenchange'])
      document.addEventListener(name, wake, { capture: true, passive: true });
  }

  window.Module = {
    canvas: canvas,
    frostpeakHoldSound: holdSound,
    frostpeakPixelRatio: pixelRatio,
    arguments: args,
    locateFile: (name) => ({ 'frostpeak.wasm': files.wasm, 'frostpeak.data': files.data })[name] || name,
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
      keepFramebufferAnswers(Module.ctx);
      wakeOnInput();
      document.getElementById('loading').style.display = 'none';
      markFirstFrame();
      followAway();
      keepForOffline();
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
  // The wasm and the data are fetched at once, beside the script (index.html preloads all three
  // on a versioned site), with a bar of the bytes come so far; the wasm is compiled as it comes.
  // The script runs once the data is here: it asks for the data as it starts.
  function startGame() {
    const bar = loadingBar();
    const wasm = fetchCounted(files.wasm, site && site.sizes.wasm, bar)
      .then((response) => (WebAssembly.compileStreaming
        ? WebAssembly.compileStreaming(response)
        : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes))));
    const data = fetchCounted(files.data, site && site.sizes.data, bar)
      .then((response) => response.arrayBuffer());
    Module.instantiateWasm = function (imports, receive) {
      wasm.then((module) => WebAssembly.instantiate(module, imports)
        .then((instance) => receive(instance, module)))
        .catch((e) => Module.onAbort(String(e)));
      return {};  // filled in when it is ready
    };
    data.then((bytes) => {
      Module.getPreloadedPackage = () => bytes;
      const script = document.createElement('script');
      script.src = files.script;
      script.onerror = () => Module.onAbort(files.script + ' did not load');
      document.body.appendChild(script);
    });
    Promise.all([wasm, data]).catch((e) => Module.onAbort(String(e)));
  }

  // A fetch whose body counts its bytes into `bar` as they arrive. `size` is the file's size
  // before any compression (the server's length is of what it sends).
  function fetchCounted(url, size, bar) {
    return fetch(url).then((response) => {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      const headers = response.headers;
      const sent = headers.get('Content-Encoding') ? 0 : Number(headers.get('Content-Length'));
      const count = bar.add(size || sent || 0);
      if (!response.body) return response;
      const reader = response.body.getReader();
      const body = new ReadableStream({
        pull: (out) => reader.read().then(({ done, value }) => {
          if (done) return out.close();
          count(value.byteLength);
          return out.enqueue(value);
        }),
      });
      return new Response(body, { headers: response.headers });
    });
  }

  // The loading note's bar: the share of the bytes of every counted file come so far.
  function loadingBar() {
    const note = document.getElementById('loading');
    const fill = note.querySelector('#bar > div');
    const count = note.querySelector('.count');
    let total = 0, done = 0;
    const show = () => {
      const share = total ? Math.min(1, done / total) : 0;
      fill.style.width = (100 * share).toFixed(1) + '%';
      note.setAttribute('aria-valuenow', Math.round(100 * share));
      const mb = (n) => (n / 1e6).toFixed(1);
      count.textContent = total ? mb(done) + ' / ' + mb(total) + ' MB' : '';
    };
    return {
      add(size) {
        total += size;
        show();
        return (bytes) => {
          done += bytes;
          show();
        };
      },
    };
  }

  // Once the game runs, the service worker is asked to keep this build for the next visits; its
  // own fetches then come from the browser's cache, not the network again.
  function keepForOffline() {
    if (site && navigator.serviceWorker) navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  // A newer build that a service worker has kept since the last visit takes over before this one
  // starts: the page is loaded again, from it. Never once the game runs, so no page mixes two;
  // and only by the page that holds the saved files, so a second tab cannot pull the cache from
  // under a game that is still loading its files in the first.
  function newerBuild() {
    const workers = navigator.serviceWorker;
    if (!site || !workers || !workers.controller) return Promise.resolve(false);
    return workers.getRegistration().then((registration) => {
      const waiting = registration && registration.waiting;
      if (!waiting) return false;
      workers.addEventListener('controllerchange', () => location.reload());
      waiting.postMessage('take-over');
      return true;
    }, () => false);
  }

  function startUnlessNewer() {
    newerBuild().then((reloading) => {
      if (!reloading) startGame();
    });
  }

  function startAlone() {
    if (!navigator.locks) {
      startUnlessNewer();
      return;
    }
    navigator.locks.request('frostpeak saved files', { ifAvailable: true }, (lock) => {
      if (!lock) {
        document.getElementById('loading').style.display = 'none';
        show('elsewhere');
        return undefined;
      }
      startUnlessNewer();
      return new Promise(() => {});  // held while the page lives
    });
  }
  startAlone();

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

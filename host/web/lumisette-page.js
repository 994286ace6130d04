// The web host: runs the game's wasm module in the page. It owns the frame loop, the canvas,
// input, sound, the stored settings, the network and the stand-in for the phone's host; the
// module owns the game. The calls it makes on the module are the C functions of
// lumisette-abi.h, and nothing else.
//
// Page options (the runner's): ?seed=N  ?promo=URL  ?trace=1 (collects window.lumisette.trace)
// ?parental-gate=1 (links out of the game wait for a grown-up's answer; stored)
// and the stand-in host's: ?banner-height=PX (frame pixels, 0: no banner)
// ?interstitial-close=SECONDS (negative: only its Close button closes it).
//
// Test hooks: window.lumisette.trace (the trace events, as the runner writes them, with
// ?trace=1), window.lumisette.box(name) (the box of a shown node in CSS pixels of the
// viewport, else null), window.lumisette.ready (true once the first frame is drawn),
// window.lumisette.time() (the game clock, the trace's "t"), window.lumisette.ended (true once
// the player has left the game), window.lumisette.soundState() ("off" until the first gesture,
// then "starting", "on" or "failed").
'use strict';

const lumisettePage = (() => {
  const TOUCH_DOWN = 0, TOUCH_MOVE = 1, TOUCH_UP = 2, TOUCH_CANCEL = 3;
  const KEY_BACK = 1;
  const SAMPLE_RATE = 44100;     // the mixer's rate
  const MAX_STEP = 0.25;          // seconds: a longer gap (a stall) is stepped as this
  const LINK_CARD_SECONDS = 4;    // as long as the desktop host shows its card
  const DB_NAME = 'lumisette', DB_STORE = 'files';
  const DATA = '/data', ASSETS = '/assets';

  const params = new URLSearchParams(location.search);
  const api = { trace: [], ready: false, ended: false, box: () => null, time: () => 0, soundState: () => 'off' };
  window.lumisette = api;

  let m = null;            // the module
  let canvas, ctx, offscreen, offCtx;
  let frameW = 0, frameH = 0;
  let paused = false, last = null;

  // ---- small helpers ------------------------------------------------------------------------
  const text = (ptr) => (ptr ? m.UTF8ToString(ptr) : null);
  function withText(s, fn) {
    const size = m.lengthBytesUTF8(s) + 1;
    const ptr = m._malloc(size);
    try {
      m.stringToUTF8(s, ptr, size);
      return fn(ptr);
    } finally {
      m._free(ptr);
    }
  }
  const status = (s) => {
    const el = document.getElementById('status');
    el.textContent = s || '';
    el.hidden = !s;
  };
  function optionNumber(name, fallback, check) {
    const raw = params.get(name);
    if (raw === null) return fallback;
    const v = Number(raw);
    if (raw.trim() === '' || !Number.isFinite(v) || !check(v)) {
      console.warn(`lumisette: ignoring ?${name}=${raw} (not a valid number)`);
      return fallback;
    }
    return v;
  }

  // ---- stored files (IndexedDB) -------------------------------------------------------------
  // The game's settings file lives in the module's memory file system; after each write the
  // page keeps a copy in IndexedDB, and at start writes the kept copies back before the game
  // opens them. Without IndexedDB (private modes) the game runs, and forgets at reload.
  const files = {
    db: null,
    chain: Promise.resolve(),
    async open() {
      if (!window.indexedDB) return;
      try {
        this.db = await new Promise((resolve, reject) => {
          const req = indexedDB.open(DB_NAME, 1);
          req.onupgradeneeded = () => req.result.createObjectStore(DB_STORE);
          req.onsuccess = () => resolve(req.result);
          req.onerror = () => reject(req.error);
        });
      } catch (e) {
        console.warn('lumisette: no stored settings (IndexedDB refused):', e && e.message);
      }
    },
    async readAll() {
      if (!this.db) return [];
      return new Promise((resolve) => {
        const out = [];
        const req = this.db.transaction(DB_STORE).objectStore(DB_STORE).openCursor();
        req.onsuccess = () => {
          const c = req.result;
          if (!c) return resolve(out);
          if (typeof c.key === 'string' && c.value instanceof Uint8Array) out.push([c.key, c.value]);
          c.continue();
        };
        req.onerror = () => {
          console.warn('lumisette: could not read the stored settings:', req.error && req.error.message);
          resolve(out);
        };
      });
    },
    // Writes run one after another, so the last one stored is the last one made. bytes null:
    // the file is gone, and so is its copy.
    keep(name, bytes) {
      if (!this.db) return;
      this.chain = this.chain.then(() => new Promise((resolve) => {
        const tx = this.db.transaction(DB_STORE, 'readwrite');
        if (bytes) tx.objectStore(DB_STORE).put(bytes, name);
        else tx.objectStore(DB_STORE).delete(name);
        tx.oncomplete = () => resolve();
        tx.onerror = tx.onabort = () => {
          console.warn('lumisette: could not store the settings:', tx.error && tx.error.message);
          resolve();
        };
      }));
    },
  };

  function restoreFiles(stored) {
    m.FS.mkdirTree(DATA);
    for (const [name, bytes] of stored) {
      // Only plain names inside the data folder, as the page stored them.
      if (!/^[A-Za-z0-9._-]+$/.test(name) || name.startsWith('.')) continue;
      m.FS.writeFile(`${DATA}/${name}`, bytes);
    }
  }

  // The settings file and its write-ahead log (while it has one) are copied together, as they
  // stand after the write: read back together, they hold every value written.
  function persistStore() {
    if (!m._lumi_store_dirty()) return;
    const path = text(m._lumi_store_path());
    if (!path || !path.startsWith(`${DATA}/`)) return;
    for (const file of [path, `${path}-wal`]) {
      let bytes = null;
      try {
        if (m.FS.analyzePath(file).exists) bytes = m.FS.readFile(file);
      } catch (e) {
        console.warn('lumisette: could not read the settings file to store it:', e && e.message);
        return;
      }
      if (!bytes && file === path) return;
      files.keep(file.slice(DATA.length + 1), bytes);
    }
  }

  // ---- sound ----------------------------------------------------------------------------------
  // Web Audio starts on the first gesture, as browsers require. Until then the mixer's samples
  // are pulled and dropped, so the sound starts in step with the picture.
  const audio = {
    ctx: null, node: null, state: 'off', ptr: 0,
    async start() {
      if (this.state !== 'off') return;
      this.state = 'starting';
      try {
        this.ctx = new AudioContext({ sampleRate: SAMPLE_RATE, latencyHint: 'interactive' });
        await this.ctx.audioWorklet.addModule('audio-worklet.js');
        this.node = new AudioWorkletNode(this.ctx, 'lumisette-audio', { numberOfInputs: 0, outputChannelCount: [2] });
        this.node.connect(this.ctx.destination);
        await this.ctx.resume();
        this.state = 'on';
      } catch (e) {
        console.warn('lumisette: no sound (Web Audio refused):', e && e.message);
        this.state = 'failed';
      }
    },
    pull() {
      const most = SAMPLE_RATE / 4;
      if (!this.ptr) this.ptr = m._malloc(most * 2 * 4);
      const got = m._lumi_audio_pull(this.ptr, most);
      if (got <= 0 || this.state !== 'on') return;
      const samples = new Float32Array(m.HEAPF32.buffer, this.ptr, got * 2).slice();
      this.node.port.postMessage(samples, [samples.buffer]);
    },
    suspend() { if (this.state === 'on') this.ctx.suspend(); },
    resume() { if (this.state === 'on') this.ctx.resume(); },
  };

  // ---- the stand-in host ----------------------------------------------------------------------
  // Answers the game as the desktop host does: the banner strip, the interstitial card, the
  // links the game opens as cards, the saved photo offered as a download.
  const host = {
    bannerHeight: 100,
    interstitialClose: 1,
    photos: 0,
    answers: [],    // [due time, wire text]
    clock: 0,
    send(method, paramsObj) {
      const message = { calling_method_name: method };
      if (paramsObj) message.calling_method_params = paramsObj;
      return JSON.stringify(message);
    },
    answer(wire, after = 0) { this.answers.push([this.clock + after, wire]); },
    tick(dt) {
      this.clock += dt;
      const due = this.answers.filter(([t]) => t <= this.clock + 1e-6);
      this.answers = this.answers.filter(([t]) => t > this.clock + 1e-6);
      for (const [, wire] of due) withText(wire, (p) => m._lumi_bridge_in(p));
    },
    hear(wire) {
      let message;
      try {
        message = JSON.parse(wire);
      } catch (e) {
        console.warn('lumisette host: not JSON from the game:', wire);
        return;
      }
      const method = message && message.calling_method_name;
      if (method === 'loadAdMobBanner') {
        if (this.bannerHeight > 0) this.answer(this.send('returnFromBanner', { bundleid: String(this.bannerHeight) }));
      } else if (method === 'loadAdMobInterstitial') {
        this.showInterstitial();
      } else if (method === 'showAd') {
        this.banner(true);
      } else if (method === 'hideAd') {
        this.banner(false);
      } else if (method === 'savePhoto') {
        this.savePhoto();
      }
      // Other messages ("requestAdMobInterstitial", ...) need no answer.
    },
    banner(shown) {
      const el = document.getElementById('banner');
      el.hidden = !shown || this.bannerHeight <= 0;
      el.style.height = `${(100 * this.bannerHeight) / Math.max(frameH, 1)}%`;
    },
    showInterstitial() {
      const el = document.getElementById('interstitial');
      const button = document.getElementById('interstitial-close');
      el.hidden = false;
      let closed = false;
      const close = () => {
        if (closed) return;
        closed = true;
        el.hidden = true;
        this.answer(this.send('onCloseReturn'));
      };
      button.onclick = close;
      if (this.interstitialClose >= 0) setTimeout(close, this.interstitialClose * 1000);
    },
    card(node, seconds) {
      const el = document.createElement('div');
      el.className = 'card';
      el.append(node);
      document.getElementById('cards').append(el);
      if (seconds) setTimeout(() => el.remove(), seconds * 1000);
      return el;
    },
    describe(url) {
      const page = 'market://details?id=', search = 'market://search?q=';
      if (url.startsWith(page)) return `would open the store page for ${url.slice(page.length)}`;
      if (url.startsWith(search)) return `would open the store search for ${url.slice(search.length)}`;
      if (/^https?:\/\//.test(url)) return `${url.includes('privacy') ? 'would open the privacy page' : 'would open the web page'} ${url}`;
      return `would open ${url}`;
    },
    openLink(url) {
      const line = document.createElement('span');
      line.textContent = this.describe(url);
      this.card(line, LINK_CARD_SECONDS);
    },
    savePhoto() {
      const folder = text(m._lumi_writable_path());
      const path = `${folder}/GalleryImageName.png`;
      let bytes;
      try {
        bytes = m.FS.readFile(path);
      } catch (e) {
        console.warn(`lumisette host: no photo to save at ${path}`);
        return;
      }
      const name = `photo-${String(++this.photos).padStart(4, '0')}.png`;
      const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      a.download = name;
      a.textContent = `Download the photo (${name})`;
      this.card(a, 0).addEventListener('click', () => setTimeout(() => a.parentElement.remove(), 0));
    },
  };

  // ---- the network ----------------------------------------------------------------------------
  // The engine's GETs go out as the page's fetches (the server must allow this page's origin).
  function fetchFor(request) {
    const { id, url, maxBytes, seconds } = request;
    const done = (status, body, error) => {
      const size = body ? body.length : 0;
      const ptr = size ? m._malloc(size) : 0;
      if (size) m.HEAPU8.set(body, ptr);
      try {
        if (error) withText(error, (e) => m._lumi_http_done(id, status, ptr, size, e));
        else m._lumi_http_done(id, status, ptr, size, 0);
      } finally {
        if (ptr) m._free(ptr);
      }
    };
    if (!/^https?:\/\//i.test(url)) return done(0, null, 'not an http or https address');
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), Math.max(1, seconds || 20) * 1000);
    fetch(url, { mode: 'cors', credentials: 'omit', redirect: 'follow', signal: abort.signal })
      .then(async (response) => {
        const body = new Uint8Array(await response.arrayBuffer());
        if (maxBytes && body.length > maxBytes) return done(response.status, null, `larger than ${maxBytes} bytes`);
        done(response.status, body, null);
      })
      .catch((e) => done(0, null, abort.signal.aborted ? 'timed out' : `no answer (${(e && e.message) || e})`))
      .finally(() => clearTimeout(timer));
  }

  // ---- input ----------------------------------------------------------------------------------
  const fingers = new Map();  // pointerId -> finger number (the lowest free one)
  function toFrame(e) {
    const r = canvas.getBoundingClientRect();
    return [((e.clientX - r.left) * frameW) / r.width, ((e.clientY - r.top) * frameH) / r.height];
  }
  function touch(phase, e) {
    const finger = fingers.get(e.pointerId);
    if (finger === undefined) return;
    const [x, y] = toFrame(e);
    m._lumi_touch(phase, finger, x, y);
    if (phase === TOUCH_UP || phase === TOUCH_CANCEL) fingers.delete(e.pointerId);
  }
  function listen() {
    canvas.addEventListener('pointerdown', (e) => {
      audio.start();
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      let n = 0;
      const taken = new Set(fingers.values());
      while (taken.has(n)) n++;
      fingers.set(e.pointerId, n);
      canvas.setPointerCapture(e.pointerId);
      canvas.focus();
      touch(TOUCH_DOWN, e);
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', (e) => touch(TOUCH_MOVE, e));
    canvas.addEventListener('pointerup', (e) => touch(TOUCH_UP, e));
    canvas.addEventListener('pointercancel', (e) => touch(TOUCH_CANCEL, e));
    canvas.addEventListener('lostpointercapture', (e) => touch(TOUCH_CANCEL, e));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('keydown', (e) => {
      audio.start();
      if ((e.key === 'Escape' || e.key === 'Backspace') && !e.repeat) {
        m._lumi_key(KEY_BACK);
        e.preventDefault();
      }
    });
    // The page hidden is the game's background; shown again, its foreground. The time away
    // is not stepped.
    document.addEventListener('visibilitychange', () => {
      if (document.hidden && !paused) {
        paused = true;
        for (const [id] of fingers) touch(TOUCH_CANCEL, { pointerId: id, clientX: 0, clientY: 0 });
        m._lumi_pause();
        audio.suspend();
      } else if (!document.hidden && paused) {
        paused = false;
        last = null;
        m._lumi_resume();
        audio.resume();
      }
    });
    window.addEventListener('resize', fitCanvas);
  }

  // ---- drawing --------------------------------------------------------------------------------
  // The canvas has the device's pixels of its CSS box; the frame is scaled into it once.
  function fitCanvas() {
    const r = canvas.getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      draw(true);
    }
  }
  function draw(force) {
    if (!m) return;
    const changed = m._lumi_frame_changed();
    if (!changed && !force) return;
    const w = m._lumi_frame_width(), h = m._lumi_frame_height();
    if (w <= 0 || h <= 0) return;
    if (changed || !offscreen) {
      if (!offscreen || offscreen.width !== w || offscreen.height !== h) {
        offscreen = document.createElement('canvas');
        offscreen.width = w;
        offscreen.height = h;
        offCtx = offscreen.getContext('2d');
      }
      const ptr = m._lumi_frame_pixels();
      offCtx.putImageData(new ImageData(new Uint8ClampedArray(m.HEAPU8.buffer, ptr, w * h * 4), w, h), 0, 0);
    }
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(offscreen, 0, 0, canvas.width, canvas.height);
  }

  // ---- the frame loop -------------------------------------------------------------------------
  const tracing = params.get('trace') === '1';
  function drain() {
    for (let p; (p = m._lumi_bridge_out());) host.hear(text(p));
    for (let p; (p = m._lumi_link_out());) host.openLink(text(p));
    for (let p; (p = m._lumi_http_next());) {
      try {
        fetchFor(JSON.parse(text(p)));
      } catch (e) {
        console.warn('lumisette: a bad transfer request from the game:', text(p));
      }
    }
    if (!tracing) return;
    for (let p; (p = m._lumi_trace_out());) {
      try {
        api.trace.push(JSON.parse(text(p)));
      } catch (e) {
        console.warn('lumisette: a trace event that is not JSON:', text(p));
      }
    }
  }
  function frame(now) {
    if (!paused) {
      const dt = last === null ? 0 : Math.min(Math.max((now - last) / 1000, 0), MAX_STEP);
      last = now;
      host.tick(dt);
      m._lumi_step(dt);
      drain();
      audio.pull();
      draw(false);
      persistStore();
      if (!api.ready) {
        api.ready = true;
        status('');
      }
      if (m._lumi_ended()) {
        // The player left the game (the exit dialog): the page stays, the game does not.
        api.ended = true;
        audio.suspend();
        status('The game has ended. Reload the page to play again.');
        return;
      }
    }
    requestAnimationFrame(frame);
  }

  function box(name) {
    if (!m || typeof name !== 'string') return null;
    const b = text(withText(name, (p) => m._lumi_box(p)));
    if (!b) return null;
    const f = JSON.parse(b);
    const r = canvas.getBoundingClientRect();
    const sx = r.width / frameW, sy = r.height / frameH;
    return { x: r.left + f.x * sx, y: r.top + f.y * sy, width: f.width * sx, height: f.height * sy };
  }

  // ---- start ----------------------------------------------------------------------------------
  async function start(factory) {
    canvas = document.getElementById('game');
    ctx = canvas.getContext('2d', { alpha: false });
    if (typeof factory !== 'function') {
      status('The game could not be loaded.');
      console.error('lumisette: lumisette.js did not define createLumisette');
      return;
    }
    host.bannerHeight = optionNumber('banner-height', 100, (v) => v >= 0 && v <= 1000 && Number.isInteger(v));
    host.interstitialClose = optionNumber('interstitial-close', 1, () => true);
    await files.open();
    const stored = await files.readAll();
    try {
      m = await factory({
        print: (s) => console.log(s),
        printErr: (s) => console.warn(s),
      });
    } catch (e) {
      status('The game could not be started.');
      console.error('lumisette: the module failed to load:', e);
      return;
    }
    restoreFiles(stored);

    // The frame: the device pixels of the 3:2 box, within what the game draws well.
    const r = canvas.getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    const width = Math.round(Math.min(2400, Math.max(480, r.width * dpr)));
    const config = {
      width, height: Math.round((width * 2) / 3), trace: tracing, sampleRate: SAMPLE_RATE,
      assets: ASSETS, data: DATA, bannerHeight: host.bannerHeight,
    };
    const seed = optionNumber('seed', null, (v) => Number.isSafeInteger(v) && v >= 0);
    config.seed = seed === null ? Math.floor(Math.random() * 2 ** 31) : seed;
    if (params.has('promo')) config.promo = params.get('promo');
    config.parentalGate = params.get('parental-gate') === '1';

    if (withText(JSON.stringify(config), (p) => m._lumi_create(p)) !== 0) {
      status('The game could not be started.');
      console.error('lumisette: the game did not start (see the log above)');
      return;
    }
    frameW = m._lumi_frame_width();
    frameH = m._lumi_frame_height();
    api.box = box;
    api.time = () => m._lumi_time();
    api.soundState = () => audio.state;
    api.composeTimes = () => JSON.parse(text(m._lumi_compose_times()));
    listen();
    fitCanvas();
    requestAnimationFrame(frame);
  }

  return { start };
})();

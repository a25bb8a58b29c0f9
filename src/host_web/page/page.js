// The page around the game: loading, the "click to play" gate (which also
// starts the sound, as browsers allow only after a gesture), the animation
// frame loop, the picture's place, mouse, touch and keyboard input, the
// "back" button, the sound output and the messages the page shows. The game
// itself runs in quobble.wasm (src/host_web); this script only speaks to it
// through its exported functions.
'use strict';

(function () {
  const kSourceRate = 44100;
  const kFrameWidth = 320;
  const kFrameHeight = 200;
  // A finger that stays this long, or moves this far (CSS pixels), is the
  // left button; a second finger before that makes the touch a right click.
  const kTouchDecideMs = 120;
  const kTouchSlop = 10;
  const kLeft = 1;
  const kRight = 2;

  const $ = (id) => document.getElementById(id);
  const stage = $('stage');
  const canvas = $('picture');
  const drawing = canvas.getContext('2d', { alpha: false });

  // What the page is doing, for the player's overlays and for tests and the benchmark.
  const state = {
    phase: 'loading',  // loading, gate, starting, playing, ended, fatal, failed
    errors: [],
    fatal: null,
    scene: null,  // the folder of the game's part on screen: intro, title, bangman, ...
    framesDrawn: 0,
    readyAt: null,       // ms since navigation: the gate can be passed
    passedAt: null,      // ms since navigation: the gate was passed
    startedAt: null,     // ms since navigation: the sound is set up and the first tick is due
    firstFrameAt: null,  // ms since navigation: the first frame of the game drawn
    audioOutput: 'none', // worklet, script-processor or none
    loudestSample: 0,    // of everything queued so far: whether anything audible was mixed
    audioState() { return audio ? audio.context.state : 'none'; },
  };
  window.quobbleState = state;

  let host = 0;
  let game = null;  // the program's exports, once it has started
  let audio = null;
  let heldButtons = 0;  // mouse buttons held, as last reported
  let touch = null;     // the touch gesture in progress

  function show(id) {
    for (const overlay of document.querySelectorAll('.overlay')) overlay.hidden = overlay.id !== id;
  }

  function fail(detail) {
    const text = String(detail && detail.stack ? detail.stack : detail);
    state.errors.push(text);
    if (state.phase === 'fatal') return;  // the game's own message stays
    state.phase = 'failed';
    $('failure-text').textContent = text;
    show('failure');
    stopAudio();
  }
  window.addEventListener('error', (event) => fail(event.error || event.message));
  window.addEventListener('unhandledrejection', (event) => fail(event.reason));

  // ---- what the program calls (src/host_web/page.h) ----
  const page = {
    attach(pointer) { host = pointer; },
    present(rgba) {
      const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
      drawing.putImageData(new ImageData(pixels, kFrameWidth, kFrameHeight), 0, 0);
      state.framesDrawn += 1;
      if (state.firstFrameAt === null) state.firstFrameAt = performance.now();
    },
    placeCanvas(left, top, width, height) {
      const ratio = window.devicePixelRatio || 1;
      canvas.style.left = `${left / ratio}px`;
      canvas.style.top = `${top / ratio}px`;
      canvas.style.width = `${width / ratio}px`;
      canvas.style.height = `${height / ratio}px`;
    },
    scene(folder) {
      state.scene = folder;
      document.body.dataset.scene = folder;
    },
    audioQueued() { return audio ? audio.queued() : -1; },
    audioPush(samples) {
      audio.push(samples);
      if (state.loudestSample < 32767) {
        for (const sample of samples) state.loudestSample = Math.max(state.loudestSample, Math.abs(sample));
      }
    },
    fatal(text) {
      state.phase = 'fatal';
      state.fatal = text;
      $('fatal-text').textContent = text;
      show('fatal');
      stopAudio();
    },
    ended() {
      state.phase = 'ended';
      show('ended');
      stopAudio();
    },
  };

  // ---- sound ----
  // An AudioWorklet plays the queue on the audio thread; where worklets are
  // missing (older browsers, pages not served over https) a ScriptProcessor
  // plays it on the main thread. Both are fed by the game's own mixer.
  function makeContext() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return null;
    try {
      return new Context({ sampleRate: kSourceRate, latencyHint: 'interactive' });
    } catch (error) {
      return new Context();  // this browser plays at its own rate: the queue steps through the samples
    }
  }

  async function workletOutput(context) {
    await context.audioWorklet.addModule('sample_queue.js');
    const node = new AudioWorkletNode(context, 'quobble-queue', {
      numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
      processorOptions: { sourceRate: kSourceRate },
    });
    node.connect(context.destination);
    let sent = 0;
    let played = 0;
    node.port.onmessage = (event) => { played = event.data; };
    return {
      context, kind: 'worklet',
      queued: () => sent - played,
      push(samples) {
        const copy = samples.slice();
        node.port.postMessage(copy, [copy.buffer]);
        sent += samples.length / 2;
      },
      close() { node.port.postMessage('close'); node.disconnect(); },
    };
  }

  function scriptProcessorOutput(context) {
    const node = context.createScriptProcessor(2048, 0, 2);
    const queue = new SampleQueue(kSourceRate, context.sampleRate);
    let sent = 0;
    node.onaudioprocess = (event) => {
      const output = event.outputBuffer;
      queue.read(output.getChannelData(0), output.getChannelData(1));
    };
    node.connect(context.destination);
    return {
      context, kind: 'script-processor',
      queued: () => sent - queue.played,
      push(samples) { queue.push(samples.slice()); sent += samples.length / 2; },
      close() { node.disconnect(); },
    };
  }

  // The output is set up while the page loads, so the gate's click only has
  // to resume the context (browsers let it run only after a gesture).
  const context = makeContext();
  const preparedAudio = (async () => {
    if (!context) return null;
    if (context.audioWorklet && window.AudioWorkletNode) {
      try {
        return await workletOutput(context);
      } catch (error) {
        console.warn('Quobble: no audio worklet, using a script processor', error);
      }
    }
    return scriptProcessorOutput(context);
  })();

  // Called inside the gate's click.
  async function startAudio() {
    if (!context) return null;
    const resumed = context.resume();
    const output = await preparedAudio;
    await resumed;
    return output;
  }

  function stopAudio() {
    if (!audio) return;
    const output = audio;
    audio = null;
    output.close();
    output.context.close();
  }

  // ---- the picture's place ----
  function resize() {
    if (!game) return;
    const ratio = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    game._quobble_resize(host, Math.round(box.width * ratio), Math.round(box.height * ratio));
  }
  new ResizeObserver(resize).observe(stage);
  window.addEventListener('resize', resize);  // also a change of zoom or screen density

  // A position on the picture's area in device pixels, where the letterbox lies.
  function stagePoint(clientX, clientY) {
    const ratio = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    return [Math.floor((clientX - box.left) * ratio), Math.floor((clientY - box.top) * ratio)];
  }

  // ---- the mouse (and a pen) ----
  // Pointer events report further buttons of a chord as moves, so every
  // event compares the buttons held with the ones last reported.
  function mouseButtons(event) {
    if (!game || event.pointerType === 'touch') return;
    const [x, y] = stagePoint(event.clientX, event.clientY);
    const held = event.buttons & (kLeft | kRight);
    for (const button of [kLeft, kRight]) {
      if ((held ^ heldButtons) & button) game._quobble_press(host, x, y, button, (held & button) !== 0);
    }
    heldButtons = held;
    game._quobble_move(host, x, y);
  }
  stage.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') return;
    stage.setPointerCapture(event.pointerId);  // a release outside the page still arrives
    mouseButtons(event);
    event.preventDefault();
  });
  stage.addEventListener('pointermove', mouseButtons);
  stage.addEventListener('pointerup', mouseButtons);
  stage.addEventListener('pointercancel', () => releaseAll());
  stage.addEventListener('contextmenu', (event) => event.preventDefault());

  // ---- fingers ----
  // One finger is the left button where it touches; two fingers together are
  // the right button. The left press waits a moment (kTouchDecideMs), so the
  // first finger of a two-finger tap does not click what it lands on.
  function commitTouch() {
    touch.kind = 'left';
    game._quobble_press(host, touch.x, touch.y, kLeft, true);
  }

  function onTouch(event) {
    event.preventDefault();  // no scrolling, zooming or mouse events made up from the touch
    if (!game) return;
    if (event.type === 'touchstart' && !touch) {
      const first = event.changedTouches[0];
      const [x, y] = stagePoint(first.clientX, first.clientY);
      touch = { kind: 'pending', id: first.identifier, x, y, startX: first.clientX, startY: first.clientY,
        since: performance.now() };
      game._quobble_move(host, x, y);
    }
    if (event.type === 'touchstart' && event.touches.length >= 2 && touch.kind === 'pending') {
      touch.kind = 'right';
      game._quobble_press(host, touch.x, touch.y, kRight, true);
    }
    if (event.type === 'touchmove' && touch) {
      for (const moved of event.changedTouches) {
        if (moved.identifier !== touch.id) continue;
        [touch.x, touch.y] = stagePoint(moved.clientX, moved.clientY);
        if (touch.kind === 'pending' &&
            Math.hypot(moved.clientX - touch.startX, moved.clientY - touch.startY) > kTouchSlop) commitTouch();
        if (touch.kind !== 'right') game._quobble_move(host, touch.x, touch.y);
      }
    }
    if ((event.type === 'touchend' || event.type === 'touchcancel') && touch && event.touches.length === 0) {
      if (touch.kind === 'pending') commitTouch();  // a quick tap: pressed and released before the next tick
      game._quobble_press(host, touch.x, touch.y, touch.kind === 'right' ? kRight : kLeft, false);
      touch = null;
    }
  }
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    stage.addEventListener(type, onTouch, { passive: false });
  }

  // ---- the keyboard ----
  // Only while the game plays: on the gate and the other overlays the keys
  // work their buttons.
  window.addEventListener('keydown', (event) => {
    if (state.phase !== 'playing' || event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.key === 'Escape') {
      game._quobble_escape(host, true);
    } else if (event.key === 'Enter') {
      if (!event.repeat) game._quobble_type(host, 13);
    } else if (event.key.length === 1) {
      game._quobble_type(host, event.key.charCodeAt(0));  // the game keeps printable ASCII only
    } else {
      return;
    }
    event.preventDefault();
  });
  window.addEventListener('keyup', (event) => {
    if (game && event.key === 'Escape') game._quobble_escape(host, false);
  });

  function releaseAll() {
    heldButtons = 0;
    touch = null;
    if (game) game._quobble_release_all(host);
  }
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => { if (document.hidden) releaseAll(); });

  // ---- the buttons beside the picture ----
  const back = $('back');
  back.addEventListener('pointerdown', (event) => {
    back.setPointerCapture(event.pointerId);
    if (game) game._quobble_back(host, true);
    event.preventDefault();
  });
  for (const type of ['pointerup', 'pointercancel']) {
    back.addEventListener(type, () => { if (game) game._quobble_back(host, false); });
  }
  back.addEventListener('contextmenu', (event) => event.preventDefault());

  const fullscreen = $('fullscreen');
  if (document.fullscreenEnabled) {
    fullscreen.hidden = false;
    fullscreen.addEventListener('click', () => {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen().catch(() => {});
    });
  }

  // ---- the frame loop ----
  function frame() {
    if (state.phase !== 'playing') return;
    if (touch && touch.kind === 'pending' && performance.now() - touch.since >= kTouchDecideMs) commitTouch();
    game._quobble_frame(host);
    requestAnimationFrame(frame);
  }

  // ---- the gate ----
  const play = $('play');
  play.addEventListener('click', () => {
    if (state.phase !== 'gate') return;
    state.phase = 'starting';
    state.passedAt = performance.now();
    startAudio().catch((error) => {
      console.warn('Quobble: no sound', error);
      return null;
    }).then((output) => {
      audio = output;
      state.audioOutput = output ? output.kind : 'none';
      if (state.phase !== 'starting') return;
      state.phase = 'playing';
      state.startedAt = performance.now();
      show(null);
      game._quobble_start(host);
      requestAnimationFrame(frame);
    });
  });
  $('again').addEventListener('click', () => location.reload());
  $('retry').addEventListener('click', () => location.reload());

  function setStatus(text) {
    // "Downloading data... (loaded/total)" while the data folder arrives.
    const progress = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (progress && Number(progress[2]) > 0) {
      $('status').textContent = `Loading… ${Math.floor((100 * Number(progress[1])) / Number(progress[2]))} %`;
    }
  }

  if (typeof WebAssembly !== 'object') {
    fail('This browser cannot run Quobble (no WebAssembly).');
    return;
  }

  window.Module = {
    quobblePage: page,
    setStatus,
    printErr: (text) => console.warn(text),
    onAbort: (what) => fail(`The game stopped: ${what}`),
    postRun: [() => {
      if (state.phase !== 'loading') return;  // a fatal error at start-up is on the page
      game = window.Module;
      resize();
      state.phase = 'gate';
      state.readyAt = performance.now();
      $('status').textContent = '';
      play.disabled = false;
      play.focus();
    }],
  };
  const program = document.createElement('script');
  program.src = 'quobble.js';
  program.onerror = () => fail('Could not load quobble.js');
  document.body.appendChild(program);

  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('service_worker.js').catch((error) => console.warn('Quobble: offline play unavailable', error));
  }
})();

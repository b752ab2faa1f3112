// The page's side of the game: checks what the browser can do, owns the progress store across tabs,
// loads the store, the fonts and a play script into the game's file system, then starts the game and
// serves what it asks of the page (its address's parameters, the safe area, writing the store through).
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const statusBox = document.getElementById('status');
  const statusText = document.getElementById('status-text');
  const resultBox = document.getElementById('result');
  const canvas = document.getElementById('canvas');
  const probe = document.getElementById('safe-area');
  const LOCK = 'vantorel-progress-store';
  const TAKE_OVER = 'vantorel-take-over';

  function say(text, buttonText, onButton) {
    statusBox.hidden = false;
    statusBox.replaceChildren();
    const line = document.createElement('div');
    line.textContent = text;
    statusBox.append(line);
    if (buttonText) {
      const button = document.createElement('button');
      button.textContent = buttonText;
      button.addEventListener('click', onButton);
      statusBox.append(button);
    }
  }

  // Every gesture over the page belongs to the game.
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'])
    document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), {passive: false});
  document.addEventListener('wheel', (e) => { if (e.ctrlKey) e.preventDefault(); }, {passive: false});

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    say('这个浏览器不支持 WebAssembly，试验场无法运行。请换用新版的 Chrome、Safari 或 Firefox。');
    return;
  }
  const gl = document.createElement('canvas').getContext('webgl');
  if (!gl) {
    say('这个浏览器没有可用的 WebGL，试验场无法绘制。请打开硬件加速，或换用新版的浏览器。');
    return;
  }

  // A script is a file served beside the page: a plain file name, nothing else.
  const scriptName = params.get('script');
  const scriptAllowed = scriptName === null || /^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(scriptName);
  const safeOverride = params.get('safe-area');
  let saved = 0;
  let syncing = false;
  let syncAgain = false;
  let storeStamp = '';
  let ownsStore = true;

  function gameArguments() {
    if (params.has('sim'))
      return ['sim', ...params.get('sim').split(/[\s,]+/).filter((word) => word)];
    const args = [];
    if (params.has('scene')) args.push('--scene', params.get('scene'));
    if (params.has('level')) args.push('--level', params.get('level'));
    // A friend's car: the editor opens on its level with the car loaded (or says why it cannot be).
    if (params.has('car')) args.push('--car', params.get('car'));
    if (safeOverride !== null) args.push('--safe-area', safeOverride);
    // A script's frames are fixed 1/60 s ones, as in a headless run (the canvas still shows them).
    if (scriptName !== null) args.push('--headless', '--script', '/game/script.txt');
    if (params.has('verbose')) args.push('--verbose');
    return args;
  }

  function safeArea() {
    const style = getComputedStyle(probe);
    const ratio = window.devicePixelRatio || 1;
    return ['paddingLeft', 'paddingTop', 'paddingRight', 'paddingBottom'].map(
      (side) => Math.round((parseFloat(style[side]) || 0) * ratio));
  }

  function stampOf(FS) {
    let stamp = '';
    for (const name of FS.readdir('/store')) {
      if (name === '.' || name === '..') continue;
      const stat = FS.stat('/store/' + name);
      stamp += name + ':' + stat.size + ':' + stat.mtime.getTime() + ';';
    }
    return stamp;
  }

  // Every save reaches the browser's storage before the page says it is saved.
  function syncStoreIfChanged() {
    if (!ownsStore) return;
    const stamp = stampOf(Module.FS);
    if (stamp === storeStamp) return;
    storeStamp = stamp;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        console.warn('vantorel: the progress could not be written to the browser storage', error);
      } else {
        ++saved;
        window.dispatchEvent(new CustomEvent('vantorel-saved', {detail: saved}));
      }
      if (syncAgain) { syncAgain = false; storeStamp = ''; syncStoreIfChanged(); }
    });
  }

  function scriptResult(code, text) {
    const report = 'vantorel: exit ' + code + (text ? '\n' + text : '');
    (code === 0 ? console.log : console.warn)(report);
    resultBox.textContent = report;
    resultBox.dataset.code = String(code);
    window.dispatchEvent(new CustomEvent('vantorel-result', {detail: {code, text}}));
  }

  function lostStore() {
    ownsStore = false;
    vantorel.storeTakenAway = true;
    say('试验场已在另一个标签页中打开，这里的进度不再保存，以免两边互相覆盖。', '回到这个标签页继续',
      () => { sessionStorage.setItem(TAKE_OVER, '1'); location.reload(); });
  }

  const vantorel = {
    arguments: gameArguments,
    safeArea,
    safeAreaOverridden: () => safeOverride !== null,
    syncStoreIfChanged,
    firstFrameShown() {
      statusBox.hidden = true;
      vantorel.firstFrameAt = performance.now();
      window.dispatchEvent(new Event('vantorel-first-frame'));
    },
    scriptResult,
    // The game's share of the last frames, in milliseconds (the benchmark reads them).
    frameWork: [],
    frameWorked(ms) {
      if (vantorel.frameWork.length >= 600) vantorel.frameWork.shift();
      vantorel.frameWork.push(ms);
    },
    started(game) { vantorel.game = game; },
    storeTakenAway: false,
    saves: () => saved,
    writing: () => syncing || (ownsStore && Module.FS !== undefined && stampOf(Module.FS) !== storeStamp),
    guiDump: () => vantorel.game ? Module.UTF8ToString(Module._vantorel_gui_dump(vantorel.game)) : '[]',
  };
  window.vantorel = vantorel;

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status);
    return new Uint8Array(await response.arrayBuffer());
  }

  function startGame() {
    const files = Promise.all([fetchBytes('fonts/game-regular.otf'), fetchBytes('fonts/game-bold.otf'),
      scriptName !== null ? fetchBytes(scriptName) : Promise.resolve(null)]);
    window.Module = {
      canvas,
      vantorel,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => say('试验场意外停止了：' + what + '。刷新页面可以重新开始，已保存的进度不会丢失。'),
      preRun: [() => {
        const FS = Module.FS;
        Module.addRunDependency('vantorel-files');
        FS.mkdir('/game');
        FS.mkdir('/game/fonts');
        FS.mkdir('/store');
        FS.mount(Module.IDBFS, {}, '/store');
        FS.syncfs(true, (error) => {
          if (error) console.warn('vantorel: the browser storage could not be read', error);
          storeStamp = stampOf(FS);
          files.then(([regular, bold, script]) => {
            FS.writeFile('/game/fonts/game-regular.otf', regular);
            FS.writeFile('/game/fonts/game-bold.otf', bold);
            if (script) FS.writeFile('/game/script.txt', script);
            Module.removeRunDependency('vantorel-files');
          }, (error) => say('试验场的文件没有载入：' + error.message + '。检查网络后刷新页面。'));
        });
      }],
    };
    const script = document.createElement('script');
    script.src = 'vantorel.js';
    script.onerror = () => say('试验场的文件没有载入。检查网络后刷新页面。');
    document.body.append(script);
  }

  // The page's hiding is the last moment the game can count on: a running test pauses and it saves.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden && vantorel.game && ownsStore) Module._vantorel_page_hidden();
  });
  window.addEventListener('pagehide', () => {
    if (vantorel.game && ownsStore) Module._vantorel_page_hidden();
  });

  // The phone's back gesture is the screen's own back (settings close, the editor returns to the levels,
  // a run to editing); only on the bare home page does it leave the page.
  history.replaceState({vantorel: 'base'}, '');
  history.pushState({vantorel: 'game'}, '');
  window.addEventListener('popstate', () => {
    if (vantorel.game && Module._vantorel_page_back(vantorel.game)) history.pushState({vantorel: 'game'}, '');
    else history.back();
  });

  if (!scriptAllowed) {
    scriptResult(2, 'script: a file name beside the page, letters, digits, "-", "_" and "." only');
    return;
  }
  if (navigator.storage && navigator.storage.persist)
    navigator.storage.persist().catch(() => {});
  if ('serviceWorker' in navigator && params.get('sim') === null && scriptName === null)
    navigator.serviceWorker.register('sw.js').catch(() => {});

  // One tab at a time owns the progress store: a second tab would overwrite the first one's saves.
  if (!navigator.locks || params.get('sim') !== null) {
    startGame();
    return;
  }
  const hold = (lock) => {
    if (!lock) return undefined;
    startGame();
    return new Promise(() => {}); // held while the page lives
  };
  const takeOver = sessionStorage.getItem(TAKE_OVER) === '1';
  sessionStorage.removeItem(TAKE_OVER);
  const request = takeOver ? navigator.locks.request(LOCK, {steal: true}, hold)
                           : navigator.locks.request(LOCK, {ifAvailable: true}, (lock) => {
                               if (lock) return hold(lock);
                               say('试验场已在另一个标签页中打开。同一时间只有一个标签页保存进度，以免互相覆盖。',
                                 '在这个标签页继续', () => {
                                   sessionStorage.setItem(TAKE_OVER, '1');
                                   location.reload();
                                 });
                               // The other tab closing hands the store over by itself.
                               navigator.locks.request(LOCK, hold).catch(lostStore);
                               return undefined;
                             });
  request.catch(lostStore);
})();

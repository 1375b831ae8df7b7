// The page's side of the game (linked before the game's script): the store folder kept in
// IndexedDB, the tab's life cycle, the sound output running only while it plays, and what the
// page shows around the canvas (loading, failures, the notice that progress will not be kept).
var Module = typeof Module != 'undefined' ? Module : {};

Module.velmoraPage = (function () {
  var store = { saved: {}, syncing: false, again: false, broken: false };
  var page = window.velmoraShell || { status: function () {}, fail: function () {}, notice: function () {} };

  function storeBroken(why) {
    if (store.broken) return;
    store.broken = true;
    console.error('[Store] IndexedDB is unavailable (' + why + '): this visit plays from memory');
    page.notice('Progress will not be kept in this browser.');
  }

  // Each entry of the store's folder by path: its time, size and mode. A change means a commit.
  function entries(path, out) {
    FS.readdir(path).forEach(function (name) {
      if (name == '.' || name == '..') return;
      var full = path + '/' + name;
      var st = FS.stat(full);
      out[full] = st.mtime.getTime() + ':' + st.size + ':' + st.mode;
      if (FS.isDir(st.mode)) entries(full, out);
    });
    return out;
  }

  // The changed entries go to IndexedDB at once, in one transaction asked to commit now, in the
  // form IDBFS loads them from: a page closed right after a win keeps it. Removed files need
  // IDBFS's whole comparison, which runs after (one at a time, another queued).
  function syncStore() {
    if (store.broken) return;
    var now = entries('/store', {});
    var changed = Object.keys(now).filter(function (p) { return store.saved[p] !== now[p]; }).sort();
    var removed = Object.keys(store.saved).some(function (p) { return !(p in now); });
    if (!changed.length && !removed) return;
    store.saved = now;
    var db = IDBFS.dbs['/store'];
    if (db && changed.length) {
      try {
        var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
        changed.forEach(function (p) {
          IDBFS.loadLocalEntry(p, function (err, entry) { if (!err) files.put(entry, p); });
        });
        transaction.onerror = function () { storeBroken(String(transaction.error)); };
        if (transaction.commit) transaction.commit();
      } catch (e) {
        return storeBroken(e.message || String(e));
      }
    }
    if (removed || !db) wholeSync();
  }

  function wholeSync() {
    if (store.syncing) {
      store.again = true;
      return;
    }
    store.syncing = true;
    FS.syncfs(false, function (err) {
      store.syncing = false;
      if (err) return storeBroken(err.message || String(err));
      if (store.again) {
        store.again = false;
        wholeSync();
      }
    });
  }

  // The sound output runs only while it has something to play: a running audio context costs a
  // few % of a core even when silent. A sound starts it, and so does every touch (a sound the
  // touch starts then plays at once, and browsers that let audio start only from a gesture get
  // one); it stops a little after the last sound ends, and while the tab is hidden.
  var audio = { hidden: false, idleTimer: 0 };
  var AudioIdleMs = 2000;
  var AL_PLAYING = 0x1012;

  function audioContext() {
    return typeof AL != 'undefined' ? AL.currentCtx : null;
  }

  function soundPlaying(ctx) {
    for (var id in ctx.sources) if (ctx.sources[id].state === AL_PLAYING) return true;
    return false;
  }

  // What emscripten's alcDevicePauseSOFT and alcDeviceResumeSOFT do: the context and the timer
  // that feeds it its sources' audio.
  function runOutput(ctx, running) {
    if (running) {
      if (!ctx.interval) ctx.interval = setInterval(function () { AL.scheduleContextAudio(ctx); }, AL.QUEUE_INTERVAL);
      if (ctx.audioCtx.state != 'running') ctx.audioCtx.resume();
    } else {
      clearInterval(ctx.interval);
      ctx.interval = null;
      if (ctx.audioCtx.state == 'running') ctx.audioCtx.suspend();
    }
  }

  function stopOutputLater() {
    clearTimeout(audio.idleTimer);
    audio.idleTimer = setTimeout(function () {
      var ctx = audioContext();
      if (ctx && !soundPlaying(ctx)) runOutput(ctx, false);
    }, AudioIdleMs);
  }

  function wakeOutput() {
    var ctx = audioContext();
    if (!ctx || audio.hidden) return;
    runOutput(ctx, true);
    if (soundPlaying(ctx)) clearTimeout(audio.idleTimer);
    else stopOutputLater();
  }

  function followSounds() {
    if (typeof AL == 'undefined') return;
    var setSourceState = AL.setSourceState;
    AL.setSourceState = function (src, state) {
      setSourceState(src, state);
      if (state === AL_PLAYING) wakeOutput();
      else if (!audio.hidden) stopOutputLater();
    };
    ['touchstart', 'mousedown', 'keydown'].forEach(function (type) {
      document.addEventListener(type, wakeOutput, { capture: true, passive: true });
    });
    stopOutputLater();
  }

  function setAudioRunning(running) {
    audio.hidden = !running;
    var ctx = audioContext();
    if (!ctx) return;
    clearTimeout(audio.idleTimer);
    if (running) {
      if (soundPlaying(ctx)) runOutput(ctx, true);
    } else {
      runOutput(ctx, false);
    }
  }

  // The address's options as the desktop's command-line words, one a line. Only names the page
  // knows become options; a store name keeps to letters, digits, '-' and '_'; the analytics
  // address is taken only when it points at this machine, so a link cannot send a player's
  // data elsewhere.
  function addressWords() {
    var params = new URLSearchParams(location.search);
    var words = ['velmora', '--resources', '/resources'];
    ['seed', 'autoplay', 'monkey'].forEach(function (name) {
      var value = params.get(name);
      if (value !== null) words.push('--' + name, value);
    });
    var store = (params.get('store') || '').replace(/[^A-Za-z0-9_-]/g, '').slice(0, 40) || 'default';
    words.push('--data-dir', '/store/' + store);
    var analytics = params.get('analytics');
    if (analytics) {
      var url = null;
      try {
        url = new URL(analytics);
      } catch (e) {}
      var loopback = url && ['127.0.0.1', 'localhost', '[::1]'].indexOf(url.hostname) >= 0;
      if (loopback && (url.protocol == 'http:' || url.protocol == 'https:'))
        words.push('--analytics-url', url.href.replace(/\/$/, ''));
      else console.warn('analytics address ignored: only an address on this machine is taken');
    }
    return words.join('\n');
  }

  return {
    addressWords: addressWords,
    // Loads the store's folder from IndexedDB before the game starts.
    loadStore: function () {
      FS.mkdir('/store');
      try {
        FS.mount(IDBFS, {}, '/store');
      } catch (e) {
        return storeBroken(e.message || String(e));
      }
      addRunDependency('velmora-store');
      FS.syncfs(true, function (err) {
        if (err) storeBroken(err.message || String(err));
        else store.saved = entries('/store', {});
        removeRunDependency('velmora-store');
      });
    },
    frameDone: function () {
      // For scripts/measure: the moment the first frame is drawn.
      if (!Module.velmoraFirstFrame) Module.velmoraFirstFrame = performance.timeOrigin + performance.now();
      syncStore();
    },
    syncStore: syncStore,
    setAudioRunning: setAudioRunning,
    followSounds: followSounds,
    runOver: function (code) {
      window.velmoraRunOver = { code: code };
    },
    failed: function (message) {
      page.fail(message);
    },
  };
})();

Module.preRun = (Module.preRun || []).concat([Module.velmoraPage.loadStore]);
Module.postRun = (Module.postRun || []).concat([
  function () {
    Module.velmoraPage.followSounds();
    document.addEventListener('visibilitychange', function () {
      Module._velmora_page_hidden(document.hidden ? 1 : 0);
    });
    // Leaving the page is quitting: the session ends and the store is written out.
    window.addEventListener('pagehide', function () {
      Module._velmora_page_leave();
    });
    // A page brought back from the browser's history cache starts again: its game has quit.
    window.addEventListener('pageshow', function (event) {
      if (event.persisted) location.reload();
    });
  },
]);

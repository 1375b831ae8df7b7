// The page's side of the game (linked before the game's script): the store folder kept in
// IndexedDB, the tab's life cycle, sound paused while hidden, and what the page shows around
// the canvas (loading, failures, the notice that progress will not be kept).
var Module = typeof Module != 'undefined' ? Module : {};

Module.velmoraPage = (function () {
  var store = { signature: '', syncing: false, again: false, broken: false };
  var page = window.velmoraShell || { status: function () {}, fail: function () {}, notice: function () {} };

  function storeBroken(why) {
    if (store.broken) return;
    store.broken = true;
    console.error('[Store] IndexedDB is unavailable (' + why + '): this visit plays from memory');
    page.notice('Progress will not be kept in this browser.');
  }

  // Paths, times and sizes of the store's files: a change means something was committed.
  function signature(path) {
    var out = '';
    FS.readdir(path).forEach(function (name) {
      if (name == '.' || name == '..') return;
      var full = path + '/' + name;
      var st = FS.stat(full);
      out += FS.isDir(st.mode) ? signature(full) : full + ':' + st.mtime.getTime() + ':' + st.size + ';';
    });
    return out;
  }

  function syncStore() {
    if (store.broken) return;
    var now = signature('/store');
    if (now == store.signature) return;
    if (store.syncing) {
      store.again = true;
      return;
    }
    store.syncing = true;
    FS.syncfs(false, function (err) {
      store.syncing = false;
      if (err) return storeBroken(err.message || String(err));
      store.signature = now;
      if (store.again) {
        store.again = false;
        syncStore();
      }
    });
  }

  function setAudioRunning(running) {
    if (typeof AL == 'undefined' || !AL.currentCtx) return;
    var context = AL.currentCtx.audioCtx;
    if (running) context.resume();
    else context.suspend();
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
        else store.signature = signature('/store');
        removeRunDependency('velmora-store');
      });
    },
    frameDone: syncStore,
    leaveDone: syncStore,
    setAudioRunning: setAudioRunning,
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

// The page's side of the program (prepended to bladeway.js): its command line from the URL, its
// log in the console, the loading bar, the save in IndexedDB, sound and the tab's visibility.
(function () {
  var page = typeof window != "undefined" && typeof document != "undefined";
  if (!page) return;
  var saveDir = "/save";

  // ?args=--headless%20--autoplay%20--levels%203: the desktop program's options.
  var args = [];
  var query = new URLSearchParams(window.location.search).get("args");
  if (query) args = query.split(" ").filter(function (a) { return a.length > 0; });
  Module["arguments"] = args;
  Module["print"] = function (line) { console.log(line); };
  Module["printErr"] = function (line) { console.error(line); };
  Module["canvas"] = document.getElementById("canvas");

  // The loading bar follows the content's download, then goes away at the first frame.
  var fill = document.getElementById("loading-fill");
  var text = document.getElementById("loading-text");
  Module["setStatus"] = function (status) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(status || "");
    if (m && fill) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
    if (!status && fill) fill.style.width = "100%";
  };
  function hideLoading() {
    var loading = document.getElementById("loading");
    if (loading) loading.style.display = "none";
  }

  // A notice of the page's own (the game shows its own banner from the same problems).
  function notice(message) {
    var n = document.getElementById("notice");
    if (!n) return;
    n.textContent = message;
    n.style.display = message ? "block" : "none";
  }

  // ---- the save: the data folder lives in IndexedDB ----
  var storageProblem = "";
  var storageOk = typeof indexedDB != "undefined";
  var syncing = false, syncAgain = false, syncWaiters = [];
  function reportStorage(problem) {
    storageProblem = problem;
    if (Module["bladewayRun"]) {
      var n = lengthBytesUTF8(problem) + 1, p = _malloc(n);
      stringToUTF8(problem, p, n);
      _bladeway_storage_problem(Module["bladewayRun"], p);
      _free(p);
    }
  }
  // Copies the data folder to IndexedDB; calls done() when this copy (or the next one, if one
  // was asked for meanwhile) is over.
  function flush(done) {
    if (done) syncWaiters.push(done);
    if (!storageOk) {
      var w = syncWaiters; syncWaiters = [];
      w.forEach(function (f) { f(); });
      return;
    }
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) reportStorage("the browser's storage did not take the save (" + (err.message || err.code || err) + ")");
      else if (storageProblem) reportStorage("");
      if (syncAgain) { syncAgain = false; flush(); return; }
      var w = syncWaiters; syncWaiters = [];
      w.forEach(function (f) { f(); });
    });
  }
  Module["bladewayFlush"] = flush;
  Module["bladewayCommitted"] = function () { flush(); };

  // Any other file the program writes into the data folder (the settings file the sound switch
  // writes, with no commit of the store around it) is copied to IndexedDB too: a file there closed
  // after writing, renamed or removed asks for a copy once the program's current step is over (by
  // then a file written beside its final name has been renamed to it, so the copy never meets a
  // file that is gone).
  function inSave(path) {
    return typeof path == "string" && (path == saveDir || path.indexOf(saveDir + "/") == 0);
  }
  var flushQueued = false;
  function flushSoon() {
    if (flushQueued) return;
    flushQueued = true;
    setTimeout(function () { flushQueued = false; flush(); }, 0);
  }
  function watchWrites() {
    var close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      var wrote = stream && (stream.flags & 3) != 0 /* not O_RDONLY */ && inSave(stream.path);
      var result = close.apply(FS, arguments);
      if (wrote) flushSoon();
      return result;
    };
    FS.rename = function (from, to) {
      var result = rename.apply(FS, arguments);
      if (inSave(from) || inSave(to)) flushSoon();
      return result;
    };
    FS.unlink = function (path) {
      var result = unlink.apply(FS, arguments);
      if (inSave(path)) flushSoon();
      return result;
    };
  }

  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    ENV["BLADEWAY_CONTENT"] = "/content/source:/content/generated";
    ENV["XDG_DATA_HOME"] = saveDir;
    FS.mkdir(saveDir);
    if (!storageOk) {
      storageProblem = "this browser has no storage for the save";
      return;
    }
    try {
      FS.mount(IDBFS, {}, saveDir);
    } catch (e) {
      storageOk = false;
      storageProblem = "the browser's storage cannot be opened (" + e + ")";
      return;
    }
    watchWrites();
    addRunDependency("bladeway-save");
    FS.syncfs(true, function (err) {
      if (err) {
        storageOk = false;
        storageProblem = "the browser's storage cannot be read (" + (err.message || err) + ")";
      }
      removeRunDependency("bladeway-save");
    });
    // Asks the browser to keep the save when it needs room; a no is not an error.
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (granted) {
        Module["bladewayPersistent"] = granted;
      }, function () { Module["bladewayPersistent"] = false; });
    }
  });

  Module["bladewayStarted"] = function (run) {
    hideLoading();
    if (storageProblem) reportStorage(storageProblem);
  };

  // The run is over: the save is flushed, then the exit code is logged and published.
  Module["bladewayEnd"] = function (code) {
    Module["bladewayRun"] = 0;
    hideLoading();
    flush(function () {
      console.log("exit " + code);
      window.bladewayExit = code;
    });
  };
  Module["onAbort"] = function (what) {
    console.error("bladeway: aborted: " + what);
    console.log("exit 1");
    window.bladewayExit = 1;
  };

  // ---- sound: WebAudio starts on the first tap; a hidden tab is silent ----
  var contexts = [];
  var Original = window.AudioContext || window.webkitAudioContext;
  if (Original) {
    var Tracked = function (options) {
      var c = new Original(options);
      contexts.push(c);
      return c;
    };
    Tracked.prototype = Original.prototype;
    window.AudioContext = Tracked;
    if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  }
  function resumeSound() {
    if (document.hidden) return;
    contexts.forEach(function (c) { if (c.state == "suspended") c.resume(); });
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (type) {
    window.addEventListener(type, resumeSound, { capture: true });
  });

  // ---- the tab hidden: pause, silence and save; shown: go on ----
  document.addEventListener("visibilitychange", function () {
    var hidden = document.hidden ? 1 : 0;
    if (Module["bladewayRun"]) _bladeway_page_hidden(Module["bladewayRun"], hidden);
    if (hidden) {
      contexts.forEach(function (c) { if (c.state == "running") c.suspend(); });
      flush();
    } else {
      resumeSound();
    }
  });
  window.addEventListener("pagehide", function () { flush(); });

  // ---- no page gestures under the game: scroll, zoom, selection, the long-press menu ----
  ["touchstart", "touchmove", "touchend", "gesturestart", "dblclick"].forEach(function (type) {
    document.addEventListener(type, function (e) { if (e.cancelable) e.preventDefault(); }, { passive: false });
  });
  document.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  document.addEventListener("selectstart", function (e) { e.preventDefault(); });
  Module["bladewayNotice"] = notice;
})();

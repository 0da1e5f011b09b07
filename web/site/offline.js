// The site offline (every page loads it): on a served site, the service
// worker (sw.js) is registered and told to keep what this page loaded
// before it had the page in hand; the index's "Keep all programs for
// offline use" keeps the whole site, showing how far it has come; and a
// page says when a newer version of the site is ready, which opens at the
// next visit, or at once when the page was reloaded and is the site's only
// one open: the new version takes charge, and the page is loaded again in
// it, once. A page opened from files goes on as it did, without one.
// For the tests and anyone to see: document.body.dataset.offline is 'kept'
// once this page is kept, 'all' once the whole site is. What a page loads
// later, when asked (the program's code), it hands to
// window.bitlabOffline.keep(addresses), to be kept with it.
(function () {
  'use strict';

  // A sandboxed frame without allow-same-origin (a course platform's)
  // refuses even the look at navigator.serviceWorker: no offline use there.
  function workersAllowed() {
    try {
      return 'serviceWorker' in navigator && navigator.serviceWorker !== undefined;
    } catch (refused) {
      return false;
    }
  }
  if (!/^https?:$/.test(window.location.protocol) || !workersAllowed()) return;
  if (window.bitlabWords === undefined) return;

  var keepAll = document.getElementById('keep-all');
  var keepProgress = document.getElementById('keep-progress');  // said: the start and the end
  var keepCount = document.getElementById('keep-count');        // shown: how far it has come
  var update = document.getElementById('update');
  var words = window.bitlabWords;
  var worker = null;   // the active worker, once ready
  var keepLater = [];  // what the page loaded before that

  window.bitlabOffline = {
    keep: function (addresses) {
      if (worker !== null) ask(worker, { keep: addresses }, function () {});
      else keepLater = keepLater.concat(addresses);
    },
  };

  // Asks the worker, and hears its answers on a port of its own. A worker
  // that is gone (the site's stored data cleared) answers {gone: true}, once.
  function ask(worker, message, heard) {
    var channel = new MessageChannel();
    var over = false;
    function hear(answer) {
      if (over) return;
      if (typeof answer.kept !== 'number') over = true;  // all but "how far it has come" end the answers
      heard(answer);
    }
    channel.port1.onmessage = function (event) { hear(event.data); };
    function gone() {
      if (worker.state === 'redundant') hear({ gone: true });
    }
    worker.addEventListener('statechange', gone);
    worker.postMessage(message, [channel.port2]);
    gone();
  }

  function loadedHere() {
    var here = [window.location.href];
    performance.getEntriesByType('resource').forEach(function (entry) { here.push(entry.name); });
    return here;
  }

  // A reload asks for the site as it is now: a waiting version takes
  // charge (where this page is the site's only one open) and the page is
  // loaded again, in it. Asked once a page.
  var reloaded = (performance.getEntriesByType('navigation')[0] || {}).type === 'reload';
  var askedToTakeOver = false;
  function takeOverOnReload(waiting) {
    if (!reloaded || askedToTakeOver || !navigator.serviceWorker.controller) return;
    askedToTakeOver = true;
    navigator.serviceWorker.addEventListener('controllerchange', function () { window.location.reload(); });
    ask(waiting, { takeOver: true }, function () {});
  }

  function sayUpdateReady() {
    if (update !== null && navigator.serviceWorker.controller) {
      update.dataset.t = 'updateReady';  // words.js says it again in another language
      update.textContent = words.t('updateReady');
      update.hidden = false;
    }
  }

  // Once all is kept, the index says so whenever it opens, and marks each
  // program kept for offline use; the button goes, nothing being left to keep.
  function sayAllKept() {
    keepProgress.dataset.t = 'keptAll';
    keepProgress.textContent = words.t('keptAll');
    keepAll.hidden = true;
    document.body.dataset.offline = 'all';
  }

  function markKept(worker) {
    if (keepAll === null) return;
    ask(worker, { which: true }, function (answer) {
      var kept = answer.kept || [];
      Array.prototype.forEach.call(document.querySelectorAll('tbody a[href$=".html"]'), function (link) {
        var name = link.getAttribute('href').replace(/\.html$/, '');
        var cell = link.parentNode;
        if (kept.indexOf(name + '.html') < 0 || kept.indexOf('programs/' + name + '.bin') < 0) return;
        if (cell.querySelector('.kept') !== null) return;
        // A check mark beside the name (the words, long in Bulgarian, wrapped
        // every row), the words for a screen reader.
        var mark = document.createElement('span');
        mark.className = 'kept';
        var check = document.createElement('span');
        check.setAttribute('aria-hidden', 'true');
        check.textContent = '\u2713';
        var said = document.createElement('span');
        said.className = 'screen-reader';
        said.dataset.t = 'keptMark';
        said.textContent = words.t('keptMark');
        mark.appendChild(check);
        mark.appendChild(said);
        cell.appendChild(document.createTextNode(' '));
        cell.appendChild(mark);
      });
      if (answer.all && document.body.dataset.offline !== 'all') sayAllKept();
    });
  }

  function offerKeepAll(worker) {
    if (keepAll === null) return;
    keepAll.hidden = false;
    keepAll.addEventListener('click', function () {
      keepAll.disabled = true;
      keepProgress.dataset.t = 'keeping';
      keepProgress.textContent = words.t('keeping');
      var progress = { kept: 0, of: 0 };
      ask(worker, { keepAll: true }, function (answer) {
        if (answer.kept !== undefined) {
          progress = answer;
          keepCount.textContent = words.t('keptSome', { kept: answer.kept, of: answer.of });
          return;
        }
        keepCount.textContent = '';
        if (answer.done) markKept(worker);
        if (answer.done && answer.missing && answer.missing.length > 0) {
          // Only what was kept is counted; what was not is named.
          delete keepProgress.dataset.t;
          keepProgress.textContent = words.t('keptMissing',
            { kept: progress.kept, of: progress.of, missing: answer.missing.join(', ') });
          keepAll.disabled = false;
        } else if (answer.done) {
          sayAllKept();
          keepAll.disabled = false;
        } else if (answer.failed !== undefined) {
          delete keepProgress.dataset.t;
          keepProgress.textContent = words.t('keepFailed', { why: answer.failed });
          keepAll.disabled = false;
        } else if (answer.gone) {
          keepProgress.dataset.t = 'storeCleared';
          keepProgress.textContent = words.t('storeCleared');
          keepAll.disabled = false;
        }
      });
    });
  }

  // The registration, looked up anew: where the server holds another
  // version than the one in charge and the browser's own look finds no
  // new worker (a server that compares dates answers "not modified" to an
  // older deploy: a roll-back copied with its dates), the registration is
  // made afresh from sw.js?v=VERSION, an address the browser never
  // fetched, so that it takes the worker whole; the kept files go over to
  // it (service_worker.js), and the page is loaded again in it. Otherwise
  // the address in charge, as it is.
  function registered() {
    return navigator.serviceWorker.getRegistration().then(function (existing) {
      var active = existing ? existing.active : null;
      if (!active) return navigator.serviceWorker.register('sw.js');
      return new Promise(function (resolve) {
        ask(active, { serverVersion: true }, function (answer) {
          resolve(answer.version && answer.version !== answer.own ? answer.version : null);
        });
      }).then(function (other) {
        if (other === null) return navigator.serviceWorker.register(active.scriptURL);
        return existing.update().then(function () {
          if (existing.installing || existing.waiting) return existing;
          // Once in charge, the new version loads this page again in it.
          navigator.serviceWorker.addEventListener('controllerchange', function () { window.location.reload(); });
          return existing.unregister().then(function () {
            return navigator.serviceWorker.register('sw.js?v=' + encodeURIComponent(other));
          });
        });
      });
    });
  }

  function start() {
    registered().then(function (registration) {
      if (registration.waiting) {
        sayUpdateReady();
        takeOverOnReload(registration.waiting);
      }
      registration.addEventListener('updatefound', function () {
        var coming = registration.installing;
        if (coming === null) return;
        coming.addEventListener('statechange', function () {
          if (coming.state !== 'installed') return;
          sayUpdateReady();
          takeOverOnReload(coming);
        });
      });
      return navigator.serviceWorker.ready;
    }).then(function (ready) {
      worker = ready.active;
      ask(ready.active, { keep: loadedHere().concat(keepLater) }, function (answer) {
        if (answer.done && document.body.dataset.offline !== 'all') document.body.dataset.offline = 'kept';
        markKept(ready.active);
      });
      offerKeepAll(ready.active);
    }).catch(function () { /* no worker: the site works as from files */ });
  }

  // Not before the page is up: on a program's page, once its program first
  // waits (or has ended), so that the worker's start never slows the first
  // prompt; on the index, once it has loaded.
  function whenUp(then) {
    var body = document.body;
    function up() {
      return body.dataset.waiting || body.dataset.state === 'ended' || body.dataset.state === 'failed';
    }
    if (body.dataset.program === undefined) {
      if (document.readyState === 'complete') then();
      else window.addEventListener('load', then);
    } else if (up()) {
      then();
    } else {
      var watch = new MutationObserver(function () {
        if (!up()) return;
        watch.disconnect();
        then();
      });
      watch.observe(body, { attributes: true });
    }
  }

  whenUp(start);
})();

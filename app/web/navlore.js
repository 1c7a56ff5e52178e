// The page: loads Navlore's module and offers it as window.navlore.
//
//   await navlore.ready                        the module is loaded
//   await navlore.runScript(script, files, options)
//                                              script mode (see navlore-api.js); only in a page
//                                              opened with "?script", which shows no window
//   await navlore.snapshots(folder)            (a page opened with "?snapshots") every window
//                                              once, each waiting for the browser's picture
//
// Otherwise the editor's windows are shown as soon as the module and the font are loaded.
(function () {
    'use strict';
    var mode = /[?&]script(&|$)/.test(window.location.search) ? 'script'
        : /[?&]snapshots(&|$)/.test(window.location.search) ? 'snapshots' : 'windows';
    // The dialogs are laid out in dialog units of the font actually drawn: it must be there first.
    var font = document.fonts ? document.fonts.load('12px "굴림"') : Promise.resolve();
    var ready = Promise.all([createNavlore({
        print: function (text) { console.log(text); },
        printErr: function (text) { console.error(text); },
    }), font]).then(function (loaded) {
        window.navlore.host = loaded[0].navloreHost;
        return loaded[0];
    });

    function showWindows(module, folder) {
        if (!folder)
            return module.navloreHost.files.mountData().then(function () {
                return module.ccall('navlore_show_windows', 'number', ['string'], [''],
                                    {async: true});
            });
        return module.ccall('navlore_show_windows', 'number', ['string'], [folder || ''],
                            {async: true});
    }

    window.navlore = {
        ready: ready,
        mode: mode,
        runScript: function (script, files, options) {
            if (mode !== 'script')
                return Promise.reject(new Error('runScript: open the page with ?script'));
            return ready.then(function (module) { return module.runScript(script, files, options); });
        },
        snapshots: function (folder) {
            return ready.then(function (module) { return showWindows(module, folder || '/snapshots'); });
        },
    };
    // Served over http(s), the page keeps its own files for the next visit without a network
    // (navlore-sw.js); a page opened from a file or run under Node has none to keep.
    if (typeof navigator !== 'undefined' && 'serviceWorker' in navigator &&
        /^https?:$/.test(window.location.protocol)) {
        navigator.serviceWorker.register('navlore-sw.js').catch(function (error) {
            console.error('navlore-sw.js: ' + error);
        });
    }
    if (mode === 'windows') {
        window.navlore.ended = ready.then(function (module) { return showWindows(module); });
    }
})();

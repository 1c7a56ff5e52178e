// The page: loads Navlore's module and offers it as window.navlore.
//
//   await navlore.ready                        the module is loaded
//   await navlore.runScript(script, files, options)
//                                              script mode in the page (see navlore-api.js)
//
// With "?script" in the address the page only loads the module (for automation); otherwise the
// editor's windows are shown.
(function () {
    'use strict';
    var scriptOnly = /[?&]script(&|$)/.test(window.location.search);
    var ready = createNavlore({
        navloreShowWindows: !scriptOnly,
        print: function (text) { console.log(text); },
        printErr: function (text) { console.error(text); },
    });
    window.navlore = {
        ready: ready,
        runScript: function (script, files, options) {
            return ready.then(function (module) { return module.runScript(script, files, options); });
        },
    };
})();

// Runs one test program of the browser build in the page: tests.html?NAME loads NAME.js
// (a GoogleTest executable built for the page) and window.navloreTest resolves to its exit code
// and output.
(function () {
    'use strict';
    var name = window.location.search.substring(1);
    var output = [];
    window.navloreTest = new Promise(function (resolve) {
        var finished = false;
        function finish(code) {
            if (!finished) {
                finished = true;
                resolve({code: code, output: output.join('\n')});
            }
        }
        var script = document.createElement('script');
        script.src = name + '.js';
        // As the page does: the windows are laid out in dialog units of the font drawn, so it
        // must be there first.
        var font = document.fonts ? document.fonts.load('12px "굴림"') : Promise.resolve();
        script.onload = function () {
            font.then(function () {
                return createTestProgram({
                    print: function (text) { output.push(text); },
                    printErr: function (text) { output.push(text); },
                    onExit: finish,
                    quit: function (code) { finish(code); },
                });
            }).catch(function (e) {
                output.push(String(e));
                finish(typeof e === 'object' && e && 'status' in e ? e.status : 70);
            });
        };
        script.onerror = function () { output.push('cannot load ' + script.src); finish(70); };
        document.head.appendChild(script);
    });
})();

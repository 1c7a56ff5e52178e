// The bare page's one script: the time from navigation to the first paint of its static copy of
// the main window, as navlore.host.painted gives it for the editor.
window.navlore = {host: {painted: document.fonts.load('12px "굴림"').then(function () {
    return new Promise(function (resolve) {
        requestAnimationFrame(function () {
            requestAnimationFrame(function () { resolve(performance.now()); });
        });
    });
})}};

// The page's files (emcc --post-js, after web-host.js): saves picked through the File System
// Access API are kept with their handle and written in place (WebFileAccess.cpp calls refresh and
// writeRanges); browsers without it open through a file input, and a save of such a file is
// offered as a download. The backups folder opens as a list of its files, each to download.

navloreHost.files = (function () {
    'use strict';

    var picked = {}; // in-memory path -> FileSystemFileHandle

    function download(path) {
        var name = path.substring(path.lastIndexOf('/') + 1);
        var url = URL.createObjectURL(new Blob([FS.readFile(path)], {type: 'application/octet-stream'}));
        var a = document.createElement('a');
        a.href = url;
        a.download = name;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
        return name;
    }

    // A notice replaces the one shown before it, so that saves one after another leave one.
    function notice(text) {
        document.querySelectorAll('.nv-notice').forEach(function (old) { old.remove(); });
        var box = document.createElement('div');
        box.className = 'nv-notice';
        box.setAttribute('role', 'status');
        box.textContent = text;
        var close = document.createElement('button');
        close.type = 'button';
        close.textContent = '닫기';
        close.addEventListener('click', function () { box.remove(); });
        box.appendChild(close);
        document.body.appendChild(box);
    }

    // The per-user data folder (backups, a player's name tables) and the settings folder live in
    // the page's IndexedDB: read in before the windows start; written out after every save, before
    // it is reported done, and shortly after any other event that changed them (a setting, a
    // name), and when the page is left.
    var DATA = '/home/web_user/.local/share/navlore';
    var CONFIG = '/home/web_user/.config/navlore';
    var persisting = false;
    var written = Promise.resolve(true); // the last write-out; one runs at a time
    var soon = null;

    function syncData(populate) {
        return new Promise(function (resolve) {
            FS.syncfs(populate, function (error) { resolve(!error); });
        });
    }

    function persistData() {
        if (!persisting)
            return Promise.resolve(false);
        written = written.then(function () { return syncData(false); });
        return written;
    }

    window.addEventListener('pagehide', function () { persistData(); });
    document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden')
            persistData();
    });

    return {
        picked: picked,

        mountData: function () {
            try {
                FS.mkdirTree(DATA);
                FS.mkdirTree(CONFIG);
                FS.mount(IDBFS, {}, DATA);
                FS.mount(IDBFS, {}, CONFIG);
                persisting = true;
            } catch (e) {
                return Promise.resolve(false); // no IndexedDB here: kept in memory only
            }
            return syncData(true);
        },

        persists: function () {
            return persisting;
        },

        persistData: persistData,

        // After an event: what it changed goes to the page's storage a moment later (events come
        // in bursts while a person types).
        persistSoon: function () {
            if (!persisting || soon !== null)
                return;
            soon = setTimeout(function () {
                soon = null;
                persistData();
            }, 250);
        },

        // The open-file dialog through the browser's file picker; false when the browser has none.
        open: function (filter, placeFile, post) {
            if (typeof window.showOpenFilePicker !== 'function')
                return false;
            var options = {multiple: false};
            if (filter.extensions.length)
                options.types = [{description: filter.description,
                                  accept: {'application/octet-stream': filter.extensions}}];
            window.showOpenFilePicker(options).then(function (handles) {
                var handle = handles[0];
                return handle.getFile().then(function (file) {
                    return file.arrayBuffer().then(function (buffer) {
                        var path = placeFile(file.name, new Uint8Array(buffer));
                        picked[path] = handle;
                        post('file', 0, 0, 1, path);
                    });
                });
            }).catch(function () {
                post('file', 0, 0, 0, '');
            });
            return true;
        },

        refresh: function (path) {
            var handle = picked[path];
            if (!handle)
                return Promise.resolve(1);
            return handle.getFile().then(function (file) { return file.arrayBuffer(); })
                .then(function (buffer) {
                    FS.writeFile(path, new Uint8Array(buffer)); // in place: the same file
                    return 1;
                }, function () { return 0; });
        },

        writeRanges: async function (path, ranges) {
            var handle = picked[path];
            if (!handle)
                return 2;
            try {
                if (handle.queryPermission &&
                    (await handle.queryPermission({mode: 'readwrite'})) !== 'granted' &&
                    (await handle.requestPermission({mode: 'readwrite'})) !== 'granted')
                    return 0;
                var bytes = FS.readFile(path);
                var stream = await handle.createWritable({keepExistingData: true});
                try {
                    for (var i = 0; i < ranges.length; ++i) {
                        var offset = ranges[i][0], length = ranges[i][1];
                        await stream.write({type: 'write', position: offset,
                                            data: bytes.subarray(offset, offset + length)});
                    }
                    await stream.close(); // the browser puts the whole file in place here
                    return 1;
                } catch (e) {
                    try {
                        await stream.abort();
                    } catch (ignored) {
                        // already gone
                    }
                    return 0;
                }
            } catch (e) {
                return 0;
            }
        },

        savedInMemory: function (path) {
            if (path.indexOf('/files/') !== 0 || path.indexOf(DATA + '/') === 0)
                return;
            var name = download(path);
            notice('이 브라우저는 파일을 있던 자리에 쓸 수 없습니다. 고친 파일 "' + name +
                   '"을(를) 내려받습니다. 게임의 세이브 폴더에 같은 이름으로 넣으십시오.');
        },

        // A file written for the person (an export): a download, then gone from the page.
        handOver: function (path) {
            download(path);
            try {
                FS.unlink(path);
            } catch (e) {
                // already gone
            }
        },

        showFolder: function (folder) {
            var layer = navloreHost.pushLayer();
            layer.classList.add('nv-folder-layer');
            var box = document.createElement('div');
            box.className = 'nv-dialog nv-folder';
            // The backups folder lists the backups of every game (its game folders), without the
            // records of where each came from; the data folder its name tables. Each is captioned
            // as the button that opens it calls it: its path is the page's own, which says
            // nothing to a person.
            var backups = /\/backups$/.test(folder);
            var caption = document.createElement('div');
            caption.className = 'nv-caption';
            caption.textContent = backups ? '백업 폴더' : '이름표 폴더';
            box.appendChild(caption);
            var list = document.createElement('ul');
            var files = [];
            (function walk(at, shown) {
                var names = [];
                try {
                    names = FS.readdir(at);
                } catch (e) {
                    return; // not there: an empty list
                }
                names.forEach(function (n) {
                    if (n === '.' || n === '..')
                        return;
                    var full = at + '/' + n;
                    if (FS.isDir(FS.stat(full).mode)) {
                        if (backups)
                            walk(full, shown + n + '/');
                    } else if (!backups || !/\.origin$/.test(n)) {
                        files.push([full, shown + n]);
                    }
                });
            })(folder, '');
            files.sort(function (a, b) { return a[1] < b[1] ? -1 : 1; });
            files.forEach(function (f) {
                var item = document.createElement('li');
                var button = document.createElement('button');
                button.type = 'button';
                button.textContent = f[1];
                button.addEventListener('click', function () { download(f[0]); });
                item.appendChild(button);
                list.appendChild(item);
            });
            if (!files.length) {
                var empty = document.createElement('li');
                empty.textContent = backups ? '백업이 없습니다.' : '파일이 없습니다.';
                list.appendChild(empty);
            }
            box.appendChild(list);
            var close = document.createElement('button');
            close.type = 'button';
            close.className = 'nv-message-ok';
            close.textContent = '닫기';
            var shut = function () { navloreHost.popLayer(layer); };
            close.addEventListener('click', shut);
            box.addEventListener('keydown', function (e) {
                if (e.key === 'Escape') {
                    e.preventDefault();
                    shut();
                }
            });
            box.appendChild(close);
            layer.appendChild(box);
            layer.nvRestoreFocus = close;
            close.focus();
        },
    };
})();

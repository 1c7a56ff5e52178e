// The page's programming interface to Navlore, added to the module (emcc --post-js).
//
//   await module.runScript(script, files, options)
//     script: the --script language, a string or a Uint8Array of its bytes;
//     files: {path: Uint8Array}; a relative path is placed in the in-memory folder /files (the
//       folder the script runs in), an absolute one where it names;
//     options.env: {NAME: value}, environment variables for this run (XDG_DATA_HOME, ...).
//   resolves to {exitCode, events, output, errors, files, folders}: the JSON Lines events as
//   objects and as the text printed, the error text, and every file (and folder) of the in-memory
//   file system afterwards under the same kind of name (relative for those in /files).
//
// Each run starts from an empty file system: nothing is kept from one run to the next.

var NAVLORE_FILES = '/files';
// Folders that emscripten's file system keeps for itself.
var NAVLORE_SYSTEM_FOLDERS = ['dev', 'proc'];

function navloreMakeParents(path) {
    var parts = path.split('/').filter(function (p) { return p.length > 0; });
    var at = '';
    for (var i = 0; i + 1 < parts.length; ++i) {
        at += '/' + parts[i];
        try {
            FS.mkdir(at);
        } catch (e) {
            // there already
        }
    }
}

function navloreRemoveTree(path) {
    var node = FS.lstat(path);
    if (FS.isDir(node.mode)) {
        FS.readdir(path).forEach(function (name) {
            if (name !== '.' && name !== '..')
                navloreRemoveTree(path + '/' + name);
        });
        FS.rmdir(path);
    } else {
        FS.unlink(path);
    }
}

function navloreClearFiles() {
    FS.chdir('/');
    FS.readdir('/').forEach(function (name) {
        if (name === '.' || name === '..' || NAVLORE_SYSTEM_FOLDERS.indexOf(name) >= 0)
            return;
        navloreRemoveTree('/' + name);
    });
    FS.mkdir('/tmp');
    FS.mkdir('/home');
    FS.mkdir('/home/web_user');
    FS.mkdir(NAVLORE_FILES);
}

function navloreShownName(full) {
    return full.indexOf(NAVLORE_FILES + '/') === 0 ? full.substring(NAVLORE_FILES.length + 1) : full;
}

function navloreCollectFiles(path, into, folders) {
    FS.readdir(path).forEach(function (name) {
        if (name === '.' || name === '..')
            return;
        var full = (path === '/' ? '' : path) + '/' + name;
        if (path === '/' && NAVLORE_SYSTEM_FOLDERS.indexOf(name) >= 0)
            return;
        var node = FS.lstat(full);
        if (FS.isDir(node.mode)) {
            if (full !== NAVLORE_FILES)
                folders.push(navloreShownName(full));
            navloreCollectFiles(full, into, folders);
        } else if (FS.isFile(node.mode)) {
            into[navloreShownName(full)] = FS.readFile(full);
        }
    });
    return into;
}

function navloreParseEvents(output) {
    return output.split('\n').filter(function (line) { return line.length > 0; })
        .map(function (line) { return JSON.parse(line); });
}

Module['runScript'] = function (script, files, options) {
    files = files || {};
    options = options || {};
    navloreClearFiles();
    Object.keys(files).forEach(function (path) {
        var full = path.charAt(0) === '/' ? path : NAVLORE_FILES + '/' + path;
        navloreMakeParents(full);
        FS.writeFile(full, files[path]);
    });
    FS.chdir(NAVLORE_FILES);
    var env = options.env || {};
    var names = Object.keys(env);
    names.forEach(function (name) {
        ccall('navlore_set_environment', null, ['string', 'string'], [name, String(env[name])]);
    });
    var bytes = typeof script === 'string' ? new TextEncoder().encode(script) : script;
    var buffer = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, buffer);
    var exitCode;
    try {
        exitCode = _navlore_run_script(buffer, bytes.length);
    } finally {
        _free(buffer);
        names.forEach(function (name) {
            ccall('navlore_set_environment', null, ['string', 'number'], [name, 0]);
        });
    }
    var at = _navlore_script_output();
    var output = new TextDecoder('utf-8').decode(
        HEAPU8.subarray(at, at + _navlore_script_output_length()));
    var errors = UTF8ToString(_navlore_script_errors());
    var folders = [];
    var after = navloreCollectFiles('/', {}, folders);
    return Promise.resolve({
        exitCode: exitCode,
        events: navloreParseEvents(output),
        output: output,
        errors: errors,
        files: after,
        folders: folders,
    });
};

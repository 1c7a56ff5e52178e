// Runs one script-mode request in the page (tools/web/navlore-in-page sends them): a function
// of the request, whose files go in and come back base64, since a file's bytes do not survive
// JSON. Evaluated in the page by the browser tests as (this file)(request).
(function (request) {
    function decode(text) {
        var binary = atob(text), bytes = new Uint8Array(binary.length);
        for (var i = 0; i < binary.length; ++i)
            bytes[i] = binary.charCodeAt(i);
        return bytes;
    }
    function encode(bytes) {
        var binary = '';
        for (var i = 0; i < bytes.length; i += 8192)
            binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        return btoa(binary);
    }
    var files = {};
    Object.keys(request.files).forEach(function (p) { files[p] = decode(request.files[p]); });
    return navlore.runScript(decode(request.script), files, {env: request.env}).then(function (r) {
        var out = {};
        Object.keys(r.files).forEach(function (p) { out[p] = encode(r.files[p]); });
        return {exitCode: r.exitCode, output: r.output, errors: r.errors, files: out,
                folders: r.folders};
    });
})

"""Script mode in the page for the script-mode tests of the native build: a control server on
127.0.0.1 that runs each script it is sent (by tools/web/navlore-in-page) through
navlore.runScript in the one page that the browser tests have open."""

import http.server
import json
import threading

# Runs one request in the page: base64 in and out, since a file's bytes do not survive JSON.
RUN = r"""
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
})(%s)
"""


class ScriptServer:
    """A control server on 127.0.0.1 whose POST /run runs one script in page (already open on a
    page that has navlore), one at a time."""

    def __init__(self, page):
        lock = threading.Lock()

        class Control(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = self.rfile.read(int(self.headers.get('Content-Length', 0)))
                with lock:
                    try:
                        answer = json.dumps(page.call((RUN % body.decode('utf-8')).strip())).encode()
                    except Exception as e:  # the page failed: the test sees it
                        answer = json.dumps({'failure': str(e)}).encode()
                self.send_response(200)
                self.send_header('Content-Type', 'application/json')
                self.send_header('Content-Length', str(len(answer)))
                self.end_headers()
                self.wfile.write(answer)

            def log_message(self, format, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Control)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()

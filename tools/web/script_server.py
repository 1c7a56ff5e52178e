"""Script mode in the page for the script-mode tests of the native build: a control server on
127.0.0.1 that runs each script it is sent (by tools/web/navlore-in-page) through
navlore.runScript in the one page that the browser tests have open."""

import http.server
import json
import os
import threading

# Runs one request in the page (tools/web/run-in-page.js).
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'run-in-page.js'),
          encoding='utf-8') as _source:
    RUN = _source.read().strip()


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
                        answer = json.dumps(page.call('(%s)(%s)' % (RUN, body.decode('utf-8')))).encode()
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

"""The page in a real browser for the tests: a static server for the page's folder on 127.0.0.1
and one headless Chromium driven through Selenium, shared by every test of a run.

    with Page(folder) as page:
        page.open('index.html')
        result = page.call('navlore.runScript(...)')
"""

import functools
import http.server
import os
import shutil
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# What the page may load: its own files only (the server sends it with every file, as the
# README asks of a server that publishes the page).
CONTENT_SECURITY_POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
                           "style-src 'self'; img-src 'self' blob: data:; font-src 'self'; "
                           "connect-src 'self'; object-src 'none'; base-uri 'none'; "
                           "form-action 'none'; frame-ancestors 'none'")


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.js': 'text/javascript',
                             '.ttf': 'font/ttf', '.webmanifest': 'application/manifest+json'})

    def end_headers(self):
        self.send_header('Content-Security-Policy', CONTENT_SECURITY_POLICY)
        self.send_header('Cache-Control', 'no-store')
        super().end_headers()

    def log_message(self, format, *args):
        self.server.requests.append(self.path)


class Server:
    """A static server for folder on 127.0.0.1, on a free port; every path asked for is kept."""

    def __init__(self, folder):
        handler = functools.partial(_Handler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.httpd.requests = []
        self.url = 'http://127.0.0.1:%d/' % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    @property
    def requests(self):
        return self.httpd.requests

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def chromium(window_size=(1280, 900), extra_arguments=()):
    """Headless Chromium as root, with a profile of its own and nothing reaching out."""
    profile = tempfile.mkdtemp(prefix='navlore-chromium-')
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for argument in ('--headless', '--no-sandbox', '--disable-gpu', '--disable-quic',
                     '--no-first-run', '--disable-background-networking',
                     '--disable-component-update', '--disable-sync',
                     '--disable-dev-shm-usage', '--user-data-dir=' + profile,
                     '--window-size=%d,%d' % window_size, *extra_arguments):
        options.add_argument(argument)
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
    driver.set_script_timeout(120)
    driver.navlore_profile = profile
    return driver


class Page:
    """The server and one browser; open() loads a page of the folder."""

    def __init__(self, folder, **browser):
        self.server = Server(folder)
        self.driver = chromium(**browser)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        profile = self.driver.navlore_profile
        self.driver.quit()
        self.server.close()
        shutil.rmtree(profile, ignore_errors=True)

    def open(self, path, ready='navlore.ready'):
        # Unsaved edits of the page left behind would make the browser ask before leaving it.
        self.driver.execute_script(
            'if (window.navlore && navlore.host) navlore.host.setUnsaved(false);')
        self.driver.get(self.server.url + path)
        if ready:
            self.call(ready + '.then(function () { return true; })')

    def call(self, expression):
        """Awaits the promise (or value) of a JavaScript expression in the page; an exception in
        the page becomes a RuntimeError here."""
        result = self.driver.execute_async_script(
            'var done = arguments[arguments.length - 1];'
            'Promise.resolve().then(function () { return (' + expression + '); })'
            '.then(function (v) { done({value: v}); },'
            ' function (e) { done({error: String(e && e.stack || e)}); });')
        if 'error' in result:
            raise RuntimeError(result['error'])
        return result['value']

    def console(self):
        return self.driver.get_log('browser')


if __name__ == '__main__':
    # python3 page.py serve FOLDER: the server alone, for the tests that drive a browser from
    # Node (tools/web/firefox-tests.js). Its address is the first line on standard output; it
    # serves until standard input closes.
    import sys
    if len(sys.argv) != 3 or sys.argv[1] != 'serve':
        sys.exit('usage: page.py serve FOLDER')
    server = Server(sys.argv[2])
    print(server.url, flush=True)
    sys.stdin.read()
    server.close()

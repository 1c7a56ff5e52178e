#!/usr/bin/python3
"""Start-up of the page: from navigation to the main window painted, beside a bare page that
loads the same style sheet and font and shows the main window as static HTML (a copy of the
editor's own, taken in the same run), round after round in one headless Chromium; the median of
the per-round ratios against the target, and the .wasm's size gzipped.

    bench/web/startup.py [PAGE_FOLDER [ROUNDS]]      (build-web/web and 15 by default)
"""

import gzip
import os
import shutil
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools', 'web'))
from page import Page  # noqa: E402

TARGET = 2.0


def painted(page, path):
    page.driver.get(page.server.url + path)
    return page.call('(function wait() { return window.navlore && navlore.host && navlore.host.painted'
                     ' ? navlore.host.painted : new Promise(function (r) { setTimeout(r, 5); })'
                     '.then(wait); })()')


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else 'build-web/web'
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    with tempfile.TemporaryDirectory() as served:
        site = os.path.join(served, 'site')
        shutil.copytree(folder, site)
        shutil.copy(os.path.join(HERE, 'bare.js'), site)
        with Page(site) as page:
            painted(page, 'index.html')
            frame = page.driver.execute_script(
                "return document.querySelector('.nv-frame').outerHTML;")
            with open(os.path.join(site, 'index.html'), encoding='utf-8') as f:
                head = f.read().split('<body>')[0]
            with open(os.path.join(site, 'bare.html'), 'w', encoding='utf-8') as f:
                f.write(head + '<body>\n<div id="navlore-desktop">' + frame +
                        '</div>\n<script src="bare.js"></script>\n</body>\n</html>\n')
            editor, bare, ratios = [], [], []
            for _ in range(rounds):
                e = painted(page, 'index.html')
                b = painted(page, 'bare.html')
                editor.append(e)
                bare.append(b)
                ratios.append(e / b)
    wasm = os.path.join(folder, 'navlore-web.wasm')
    with open(wasm, 'rb') as f:
        raw = f.read()
    ratio = statistics.median(ratios)
    print('start-up to the main window painted: %.0f ms, bare page %.0f ms (medians of %d rounds)'
          % (statistics.median(editor), statistics.median(bare), rounds))
    print('median ratio %.2fx, target <= %.1fx: %s' % (ratio, TARGET,
                                                      'met' if ratio <= TARGET else 'missed'))
    print('navlore-web.wasm: %d bytes, %d gzipped (-9)' % (len(raw), len(gzip.compress(raw, 9))))
    return 0 if ratio <= TARGET else 1


if __name__ == '__main__':
    sys.exit(main())

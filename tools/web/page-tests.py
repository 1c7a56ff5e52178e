#!/usr/bin/python3
"""The browser build in a real browser: one headless Chromium (through Selenium) for every test.

    NAVLORE_WEB_DIR=build-web/web NAVLORE_NATIVE_BUILD=build tools/web/page-tests.py

- the code page 949 tests built for the page (the same digest as the ICU and Windows builds);
- script mode in the page through navlore.runScript, and the script-mode suites of the native
  build once more against it (each script sent to the page by tools/web/navlore-in-page, with
  the same transcripts and bytes expected);
- the page loads nothing but its own files, and its Content-Security-Policy blocks the rest.
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from page import Page  # noqa: E402
from script_server import ScriptServer  # noqa: E402

WEB = os.environ.get('NAVLORE_WEB_DIR', 'build-web/web')
NATIVE = os.environ.get('NAVLORE_NATIVE_BUILD', 'build')


def script_suites(build):
    """The native build's script-mode suites as CTest knows them (the tests named *_navlore)."""
    listing = subprocess.run(['ctest', '--test-dir', build, '--show-only=json-v1'],
                             check=True, capture_output=True, text=True).stdout
    return [(t['name'], t['command']) for t in json.loads(listing)['tests']
            if t['name'].endswith('_navlore')]


class PageTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page(WEB)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def open_script_page(self):
        self.page.open('index.html?script')

    def test_cp949_tables_from_the_page_decoder_match_the_other_builds(self):
        self.page.open('tests/tests.html?cp949_page_tests', ready='navloreTest')
        result = self.page.call('navloreTest')
        self.assertEqual(result['code'], 0, result['output'])
        self.assertIn('[  PASSED  ]', result['output'])

    def test_run_script_places_files_runs_the_script_language_and_gives_the_files_back(self):
        self.open_script_page()
        result = self.page.call(
            "navlore.runScript('file 세이브/없는.tm4\\ncommand 57664\\nshow\\nkey enter\\n"
            "type 1065 한글\\nshow 1065\\n',"
            " {'세이브/a.bin': new Uint8Array([1, 2, 255]), '/tmp/b.bin': new Uint8Array([7])})"
            ".then(function (r) { r.files = Object.keys(r.files).sort().map(function (k) {"
            " return [k, Array.from(r.files[k])]; }); return r; })")
        self.assertEqual(result['exitCode'], 0, result['errors'])
        self.assertEqual(result['events'], [
            {'event': 'title', 'text': '제목없음 - Tallomar 에디터'},
            {'event': 'dialog', 'id': 100, 'state': 'open'},
            {'event': 'control', 'id': 1, 'kind': 'button', 'text': '확인', 'enabled': True,
             'visible': True},
            {'event': 'dialog', 'id': 100, 'state': 'closed'},
            {'event': 'control', 'id': 1065, 'kind': 'edit', 'text': '한글', 'enabled': True,
             'visible': True},
        ])
        self.assertEqual(result['files'], [['/tmp/b.bin', [7]], ['세이브/a.bin', [1, 2, 255]]])
        # A line that cannot run: exit code 1 and the line's number, as on the command line; the
        # files of the last run are gone.
        failed = self.page.call("navlore.runScript('key enter\\n', {})")
        self.assertEqual(failed['exitCode'], 1)
        self.assertEqual(failed['errors'], 'navlore: line 1: no dialog is open\n')
        self.assertEqual(failed['files'], {})

    def test_script_suites_of_the_native_build_hold_in_the_page(self):
        suites = script_suites(NATIVE)
        self.assertTrue(suites, 'no script-mode suites in ' + NATIVE)
        self.open_script_page()
        server = ScriptServer(self.page)
        try:
            for name, command in suites:
                with self.subTest(suite=name), tempfile.TemporaryDirectory() as home:
                    env = dict(os.environ,
                               NAVLORE_SCRIPT_EXE=os.path.join(HERE, 'navlore-in-page'),
                               NAVLORE_PAGE_SCRIPTS=str(server.port),
                               XDG_DATA_HOME=os.path.join(home, 'data'),
                               XDG_CONFIG_HOME=os.path.join(home, 'config'))
                    run = subprocess.run(command, env=env, capture_output=True, text=True)
                    summary = [line for line in run.stdout.splitlines()
                               if line.startswith('[  PASSED  ]') or 'FAILED' in line]
                    print('%s: %s' % (name, '; '.join(summary)), file=sys.stderr)
                    self.assertEqual(run.returncode, 0, run.stdout[-6000:] + run.stderr[-2000:])
        finally:
            server.close()

    def test_the_page_loads_only_its_own_files_and_may_reach_nothing_else(self):
        self.page.open('index.html?script')
        self.page.call("navlore.runScript('command 57664\\nkey enter\\n', {})")
        entries = self.page.call(
            "performance.getEntriesByType('resource').map(function (e) { return e.name; })")
        for url in entries:
            self.assertTrue(url.startswith(self.page.server.url), url)
        # Every other origin is refused by the policy, before any request leaves the page.
        blocked = self.page.call(
            "new Promise(function (resolve) {"
            " document.addEventListener('securitypolicyviolation', function (e) {"
            "  resolve([e.effectiveDirective, e.blockedURI]); });"
            " fetch('http://127.0.0.2:9/outside').catch(function () {}); })")
        self.assertEqual(blocked, ['connect-src', 'http://127.0.0.2:9/outside'])


if __name__ == '__main__':
    # Arguments pick tests by part of their name.
    loader = unittest.TestLoader()
    if len(sys.argv) > 1:
        loader.testNamePatterns = ['*%s*' % a for a in sys.argv[1:]]
    runner = unittest.TextTestRunner(verbosity=2)
    result = runner.run(loader.loadTestsFromTestCase(PageTests))
    # A failing subtest counts for the test that holds it.
    failed = len({getattr(test, 'test_case', test).id() for test, _ in result.failures + result.errors})
    print('web: %d passed, %d failed' % (result.testsRun - failed, failed))
    sys.exit(0 if result.wasSuccessful() else 1)

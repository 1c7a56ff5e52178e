#!/usr/bin/python3
"""The browser build in a real browser: one headless Chromium (through Selenium) for every test.

    NAVLORE_WEB_DIR=build-web/web NAVLORE_NATIVE_BUILD=build tools/web/page-tests.py

- the code page 949 tests built for the page (the same digest as the ICU and Windows builds);
- script mode in the page through navlore.runScript, and the script-mode suites of the native
  build once more against it (each script sent to the page by tools/web/navlore-in-page, with
  the same transcripts and bytes expected);
- every text stands out, and the focus and a list's chosen line show, in the browser's colours
  and in forced colours, light and dark (pictures of them in SNAPSHOTS/forced-colors-*);
- the page loads nothing but its own files, and its Content-Security-Policy blocks the rest.
- after a first visit the page works with its server stopped (its service worker's cache), is
  installable as Chromium judges it, and takes up a new release on the next visit;
- a save that the system opens with the installed page (its launch queue, with a real file's
  handle) opens in its editor and is saved in place.
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.expected_conditions import staleness_of
from selenium.webdriver.support.ui import WebDriverWait

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from page import Page  # noqa: E402
from script_server import ScriptServer  # noqa: E402

WEB = os.environ.get('NAVLORE_WEB_DIR', 'build-web/web')
# Where the pictures of every window go, to be looked at.
SNAPSHOTS = os.environ.get('NAVLORE_WEB_SNAPSHOTS', os.path.join(os.path.dirname(WEB), 'snapshots'))

# The page's own check that nothing is clipped (tools/web/clipped.js).
with open(os.path.join(HERE, 'clipped.js'), encoding='utf-8') as _source:
    CLIPPED = _source.read()
# The page's own check that every text stands out from what it is drawn on (tools/web/contrast.js).
with open(os.path.join(HERE, 'contrast.js'), encoding='utf-8') as _source:
    CONTRAST = _source.read()

NATIVE = os.environ.get('NAVLORE_NATIVE_BUILD', 'build')


def script_suites(build):
    """The native build's script-mode suites as CTest knows them (the tests named *_navlore)."""
    listing = subprocess.run(['ctest', '--test-dir', build, '--show-only=json-v1'],
                             check=True, capture_output=True, text=True).stdout
    return [(t['name'], t['command']) for t in json.loads(listing)['tests']
            if t['name'].endswith('_navlore')]


# The Tallomar 4 save of the test builders (navlore_page_save of the native build): variant 2,
# its money (u32 at 23069) 4321.
MONEY = 23069


def page_save(name='savedat3.tm4'):
    """The bytes of the Tallomar 4 save, or for savedata.cds those of the Tallomar 3 save."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, name)
        subprocess.run([os.path.join(NATIVE, 'tests', 'navlore_page_save'), path], check=True)
        with open(path, 'rb') as f:
            return f.read()


# Writes the bytes into the origin-private file system as NAME; a promise of the file's handle,
# kept as window.navloreTestHandle.
WRITE_OPFS = '''
navigator.storage.getDirectory().then(function (root) {
    return root.getFileHandle(%(name)s, {create: true});
}).then(function (handle) {
    var binary = atob(%(data)s), bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i)
        bytes[i] = binary.charCodeAt(i);
    return handle.createWritable().then(function (w) {
        return w.write(bytes).then(function () { return w.close(); });
    }).then(function () {
        window.navloreTestHandle = handle;
        return handle;
    });
})'''

# Puts bytes into the origin-private file system as NAME and makes the browser's file picker
# answer with that file's handle, as a person picking it would.
PLACE_IN_OPFS = WRITE_OPFS + '''.then(function (handle) {
    window.showOpenFilePicker = function () { return Promise.resolve([handle]); };
    return true;
})'''

# What the system hands the installed page when a save is opened with it (the manifest's
# file_handlers): a stand-in for the browser's launch queue, there before the page's own scripts
# run, that gives the page's consumer the handle of a real file of the origin-private file system
# holding the bytes. The consumer is called as soon as the file is written, usually before the
# editor's module is ready (the page waits for it either way).
LAUNCH_FROM_OPFS = '''
(function () {
    if (!/\\/index\\.html$/.test(location.pathname))
        return;
    var given = ''' + WRITE_OPFS + ''';
    Object.defineProperty(window, 'launchQueue', {configurable: true, value: {
        setConsumer: function (consumer) {
            window.navloreTestConsumer = consumer; // for a later launch into the same page
            given.then(function (handle) {
                consumer({files: [handle], targetURL: location.href});
            });
        },
    }});
})();'''

# The bytes of that file now, base64.
READ_OPFS = '''
window.navloreTestHandle.getFile().then(function (f) { return f.arrayBuffer(); })
    .then(function (buffer) {
        var bytes = new Uint8Array(buffer), binary = '';
        for (var i = 0; i < bytes.length; i += 8192)
            binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        return btoa(binary);
    })'''

# Another program writes one byte of the file (offset, value) while the editor has it open.
SPOIL_OPFS = '''
window.navloreTestHandle.createWritable({keepExistingData: true}).then(function (w) {
    return w.write({type: 'write', position: %d, data: new Uint8Array([%d])})
        .then(function () { return w.close(); });
}).then(function () { return true; })'''


def differing(a, b):
    return [i for i in range(max(len(a), len(b))) if i >= len(a) or i >= len(b) or a[i] != b[i]]


class PageTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page(WEB)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def open_script_page(self):
        self.page.open('index.html?script')

    # --- A person at the page's windows ---

    def open_windows(self, hide_file_picker=False):
        driver = self.page.driver
        if hide_file_picker:
            self.hidden = driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {
                'source': 'delete Window.prototype.showOpenFilePicker; delete window.showOpenFilePicker;'})
        self.page.open('index.html')
        self.wait_for('.nv-frame')

    def tearDown(self):
        hidden = getattr(self, 'hidden', None)
        if hidden:
            self.page.driver.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument',
                                             {'identifier': hidden['identifier']})
            self.hidden = None

    def wait_for(self, css, gone=False):
        driver = self.page.driver
        WebDriverWait(driver, 30).until(
            lambda d: bool(d.find_elements(By.CSS_SELECTOR, css)) != gone, css)
        return None if gone else driver.find_element(By.CSS_SELECTOR, css)

    def keys(self, *keys, ctrl=False, shift=False):
        chain = ActionChains(self.page.driver)
        for modifier, down in ((Keys.CONTROL, ctrl), (Keys.SHIFT, shift)):
            if down:
                chain.key_down(modifier)
        chain.send_keys(*keys)
        for modifier, down in ((Keys.CONTROL, ctrl), (Keys.SHIFT, shift)):
            if down:
                chain.key_up(modifier)
        chain.perform()

    def message(self):
        """The text of the message box shown, answered with Enter."""
        text = self.wait_for('.nv-message .nv-message-text').text
        self.keys(Keys.ENTER)
        self.wait_for('.nv-message', gone=True)
        return text

    def control(self, template, id, inner=''):
        return self.page.driver.find_element(
            By.CSS_SELECTOR, '%s .nv-control[data-id="%d"] %s' % (template, id, inner))

    def focused_id(self):
        return self.page.driver.execute_script(
            "var c = document.activeElement.closest('.nv-control');"
            "return c ? Number(c.dataset.id) : null;")

    def test_menus_accelerators_keys_and_modal_layers_answer_a_person(self):
        self.open_windows()
        driver = self.page.driver
        self.assertEqual(driver.title, '제목없음 - Tallomar 에디터')
        self.assertEqual(driver.find_element(By.CSS_SELECTOR, '.nv-frame .nv-caption-text').text,
                         '제목없음 - Tallomar 에디터')
        self.assertEqual([e.text for e in driver.find_elements(By.CSS_SELECTOR, '.nv-menu-title')],
                         ['파일(F)', '열기(O)...', '저장(S)...', '타 버전 에디트', '미니게임...',
                          '도움말(H)', '종료(X)'])
        # Ctrl+S through the accelerator table: nothing is open, and a message box says so.
        self.keys('s', ctrl=True)
        self.assertEqual(self.message(), '파일에 저장할 수 없습니다.\n열려 있는 세이브파일이 없습니다.')
        # The About box from the menu with the mouse; Esc closes it, the close box too.
        for close in (lambda: self.keys(Keys.ESCAPE),
                      lambda: driver.find_element(By.CSS_SELECTOR, '[data-template="100"] .nv-close').click()):
            driver.find_element(By.XPATH, "//div[contains(@class,'nv-menu-title')][contains(.,'도움말')]").click()
            self.wait_for('.nv-menu-item[data-command="57664"]').click()
            self.wait_for('[data-template="100"]')
            close()
            self.wait_for('[data-template="100"]', gone=True)
        # The arrow keys move the check round a radio group of the form, never out of it.
        radios = driver.find_elements(By.CSS_SELECTOR, '.nv-form .nv-radio')[:3]
        ids = [int(r.get_attribute('data-id')) for r in radios]
        radios[0].click()
        checked = lambda: [r.find_element(By.TAG_NAME, 'input').is_selected() for r in radios]
        WebDriverWait(driver, 10).until(lambda d: checked() == [True, False, False])
        self.keys(Keys.ARROW_DOWN)
        WebDriverWait(driver, 10).until(lambda d: checked() == [False, True, False])
        self.assertEqual(self.focused_id(), ids[1])
        self.keys(Keys.ARROW_UP, Keys.ARROW_UP)
        WebDriverWait(driver, 10).until(lambda d: checked() == [False, False, True])
        self.assertEqual(self.focused_id(), ids[2])
        # Tab and Shift+Tab: to the next tab stop and back.
        first = self.control('.nv-form', 1000, 'input')
        first.click()
        WebDriverWait(driver, 10).until(lambda d: self.focused_id() == 1000)
        self.keys(Keys.TAB)
        WebDriverWait(driver, 10).until(lambda d: self.focused_id() not in (None, 1000))
        self.keys(Keys.TAB, shift=True)
        WebDriverWait(driver, 10).until(lambda d: self.focused_id() == 1000)

    def test_every_menu_item_is_reached_and_a_dialog_answers_on_its_own_controls(self):
        self.open_windows()
        driver = self.page.driver
        title = lambda text: driver.find_element(
            By.XPATH, "//div[contains(@class,'nv-menu-title')][contains(.,'%s')]" % text)
        coin = '[data-template="142"]'
        # An item with items of its own opens them beside it: 미니게임... > Tallomar4 > the coin game.
        title('미니게임').click()
        driver.find_element(
            By.XPATH, "//div[contains(@class,'nv-submenu')][contains(.,'Tallomar4')]").click()
        self.wait_for('.nv-menu-item[data-command="32773"]').click()
        self.wait_for(coin)
        # A click on a radio button's very circle checks it, and it stays checked.
        circle = self.control(coin, 1165, 'input')
        circle.click()
        WebDriverWait(driver, 10).until(lambda d: circle.is_selected())
        self.control(coin, 1169, 'input').click()
        self.keys('21')
        self.control(coin, 1170, 'button').click()
        WebDriverWait(driver, 10).until(lambda d: self.control(coin, 1167).text != '')
        self.assertTrue(circle.is_selected())
        # The advice's pairs of line feeds are single line breaks, and all of it fits.
        advice = self.control(coin, 1168).get_attribute('textContent')
        self.assertNotIn('\n\n', advice)
        self.assertIn('an=4n-3', advice)
        self.assertEqual(self.page.call(CLIPPED), [])
        # A window taller than the page scrolls within its layer, from its caption to its foot.
        size = driver.get_window_size()
        try:
            driver.set_window_size(480, 300)
            reach = self.page.call(
                "(function () { var layer = document.querySelector('.nv-layer');"
                " var box = layer.querySelector('.nv-dialog'); layer.scrollTop = 0;"
                " var top = box.getBoundingClientRect().top; layer.scrollTop = layer.scrollHeight;"
                " var bottom = box.getBoundingClientRect().bottom;"
                " return [top >= 0, bottom <= layer.clientHeight + 1,"
                " layer.scrollHeight > layer.clientHeight]; })()")
            self.assertEqual(reach, [True, True, True])
        finally:
            driver.set_window_size(size['width'], size['height'])
        self.keys(Keys.ESCAPE)
        self.wait_for(coin, gone=True)
        # Alt and a title's letter opens it; an item's letter chooses it; Esc shuts the lists.
        ActionChains(driver).key_down(Keys.ALT).send_keys('h').key_up(Keys.ALT).perform()
        self.wait_for('.nv-menu-item[data-command="57664"]')
        self.keys(Keys.ESCAPE)
        self.wait_for('.nv-menu', gone=True)
        ActionChains(driver).key_down(Keys.ALT).send_keys('h').key_up(Keys.ALT).perform()
        self.wait_for('.nv-menu-item[data-command="57664"]')
        self.keys('a')
        self.wait_for('[data-template="100"]')
        self.keys(Keys.ESCAPE)
        self.wait_for('[data-template="100"]', gone=True)
        # A title without items is itself a command: 종료(X) ends the editor (nothing unsaved).
        title('종료').click()
        self.wait_for('.nv-closed')

    def test_a_modal_layer_keeps_the_keyboard_and_the_windows_under_it_are_out_of_reach(self):
        self.open_windows()
        driver = self.page.driver
        inputs = lambda: [e.get_attribute('value')
                          for e in driver.find_elements(By.CSS_SELECTOR, '.nv-form input')]
        before = inputs()
        # The main window starts with the focus on its first field.
        WebDriverWait(driver, 10).until(lambda d: self.focused_id() == 1000)
        # Ctrl+S with nothing open shows a message box: Tab and typing stay in it.
        self.keys('s', ctrl=True)
        self.wait_for('.nv-message')
        for _ in range(4):
            self.keys(Keys.TAB)
        self.keys('zz')
        self.assertTrue(self.page.call("document.activeElement.closest('.nv-message') !== null"))
        self.keys(Keys.ENTER)
        self.wait_for('.nv-message', gone=True)
        self.assertEqual(inputs(), before)
        self.assertEqual(self.focused_id(), 1000)  # given back where it was
        # The backups folder's list is such a layer too; Esc shuts it.
        driver.find_element(By.XPATH, "//div[contains(@class,'nv-menu-title')][contains(.,'파일')]").click()
        self.wait_for('.nv-menu-item[data-command="32775"]').click()
        self.assertEqual(self.wait_for('.nv-folder .nv-caption').text, '백업 폴더')
        self.assertEqual(self.page.call("document.getElementById('navlore-desktop').inert"), True)
        self.keys(Keys.ESCAPE)
        self.wait_for('.nv-folder', gone=True)
        self.assertEqual(self.page.call("document.getElementById('navlore-desktop').inert"), False)
        # The menus with the keys alone: F10 opens 파일, → goes on to the next title with items
        # (타 버전 에디트, then 미니게임...), → opens Tallomar4's items beside it, Enter runs the first.
        self.keys(Keys.F10)
        self.wait_for('.nv-menu .nv-active')
        self.keys(Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)
        self.assertIn('Tallomar4', driver.find_element(By.CSS_SELECTOR, '.nv-menu .nv-active').text)
        self.keys(Keys.ARROW_DOWN, Keys.ARROW_UP, Keys.ARROW_RIGHT, Keys.ENTER)
        self.wait_for('[data-template="142"]')
        self.keys(Keys.ESCAPE)
        self.wait_for('[data-template="142"]', gone=True)
        self.assertEqual(self.focused_id(), 1000)

    def test_a_picked_save_is_edited_with_keys_and_saved_in_place(self):
        original = page_save()
        self.open_windows()
        driver = self.page.driver
        self.page.call(PLACE_IN_OPFS % {'name': json.dumps('savedat3.tm4'),
                                        'data': json.dumps(base64.b64encode(original).decode())})
        money = self.control('.nv-form', 1003, 'input')
        self.keys('o', ctrl=True)
        WebDriverWait(driver, 30).until(lambda d: money.get_attribute('value') == '4321')
        money.click()
        self.keys('a', ctrl=True)
        self.keys('98765')
        self.keys('s', ctrl=True)
        # A save that went well says nothing: wait for the file to change.
        WebDriverWait(driver, 30).until(
            lambda d: base64.b64decode(self.page.call(READ_OPFS)) != original)
        self.assertFalse(driver.find_elements(By.CSS_SELECTOR, '.nv-message'))
        saved = base64.b64decode(self.page.call(READ_OPFS))
        self.assertEqual(len(saved), len(original))
        self.assertEqual(int.from_bytes(saved[MONEY:MONEY + 4], 'little'), 98765)
        self.assertEqual(differing(original, saved), [MONEY, MONEY + 1, MONEY + 2])
        # Leaving the page asks while an edit is unsaved, and not once it is saved.
        unsaved = lambda: self.page.call('navlore.host.unsaved()')
        self.assertFalse(unsaved())

        # Another program changes the file: the next save writes nothing and says why.
        self.page.call(SPOIL_OPFS % (100, saved[100] ^ 0xFF))
        spoiled = base64.b64decode(self.page.call(READ_OPFS))
        money.click()
        self.keys('a', ctrl=True)
        self.keys('11111')
        WebDriverWait(driver, 10).until(lambda d: unsaved())
        self.keys('s', ctrl=True)
        self.assertEqual(self.message(), '파일에 저장할 수 없습니다.\n'
                                         '파일을 연 뒤에 내용이 바뀌었습니다. 다시 여십시오.')
        self.assertEqual(base64.b64decode(self.page.call(READ_OPFS)), spoiled)

    def save_through_the_file_field(self, folder, original, money_text):
        """Writes original as folder/savedat3.tm4, opens it through the page's file field (Ctrl+O;
        the browser's own file chooser stays shut), types money_text as the money and saves
        (Ctrl+S) with downloads going to folder/downloads. Gives the save's path, the downloads
        folder and the money edit."""
        source = os.path.join(folder, 'savedat3.tm4')
        with open(source, 'wb') as f:
            f.write(original)
        downloads = os.path.join(folder, 'downloads')
        os.mkdir(downloads)
        self.open_windows(hide_file_picker=True)
        driver = self.page.driver
        driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                               {'behavior': 'allow', 'downloadPath': downloads})
        driver.execute_cdp_cmd('Page.setInterceptFileChooserDialog', {'enabled': True})
        self.keys('o', ctrl=True)
        self.wait_for('input.nv-file-input').send_keys(source)
        money = self.control('.nv-form', 1003, 'input')
        WebDriverWait(driver, 30).until(lambda d: money.get_attribute('value') == '4321')
        money.click()
        self.keys('a', ctrl=True)
        self.keys(money_text)
        self.keys('s', ctrl=True)
        return source, downloads, money

    def launch(self, name, original):
        """Opens the page as the system opens the installed page for the save name (holding
        original): through the launch queue, with the handle of a real file."""
        driver = self.page.driver
        self.hidden = driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {
            'source': LAUNCH_FROM_OPFS % {'name': json.dumps(name),
                                          'data': json.dumps(base64.b64encode(original).decode())}})
        self.open_windows()

    def saved_in_place(self, original):
        """The launched file's bytes once a save changed them (a save that went well says
        nothing, and offers no download)."""
        driver = self.page.driver
        WebDriverWait(driver, 30).until(
            lambda d: base64.b64decode(self.page.call(READ_OPFS)) != original)
        self.assertFalse(driver.find_elements(By.CSS_SELECTOR, '.nv-message'))
        self.assertFalse(driver.find_elements(By.CSS_SELECTOR, '.nv-notice'))
        return base64.b64decode(self.page.call(READ_OPFS))

    def test_a_save_launched_with_the_installed_page_opens_with_its_handle_and_saves_in_place(self):
        driver = self.page.driver
        with self.subTest('Tallomar 4, in the main window'):
            original = page_save()
            self.launch('savedat3.tm4', original)
            money = self.control('.nv-form', 1003, 'input')
            WebDriverWait(driver, 30).until(lambda d: money.get_attribute('value') == '4321')
            self.assertEqual(driver.title, 'savedat3.tm4 - Tallomar 에디터')
            money.click()
            self.keys('a', ctrl=True)
            self.keys('98765')
            self.keys('s', ctrl=True)
            expected = original[:MONEY] + (98765).to_bytes(4, 'little') + original[MONEY + 4:]
            self.assertEqual(self.saved_in_place(original), expected)
            self.assertFalse(self.page.call('navlore.host.unsaved()'))
            self.tearDown()
        with self.subTest('Tallomar 3, in its dialog'):
            original = page_save('savedata.cds')
            self.launch('savedata.cds', original)
            dialog = '[data-template="139"]'
            self.wait_for(dialog)
            money = self.control(dialog, 1068, 'input')  # u24 at 153
            WebDriverWait(driver, 30).until(lambda d: money.get_attribute('value') == '1000000')
            money.click()
            self.keys('a', ctrl=True)
            self.keys('123456')
            self.control(dialog, 1139).click()  # 저장
            expected = original[:153] + (123456).to_bytes(3, 'little') + original[156:]
            self.assertEqual(self.saved_in_place(original), expected)

            # A second save opened with the page while it runs (one window: "single-client") waits
            # while the dialog is open, and opens once it is closed.
            second = page_save()
            self.page.call(PLACE_IN_OPFS % {'name': json.dumps('savedat3.tm4'),
                                            'data': json.dumps(base64.b64encode(second).decode())})
            self.page.call('navloreTestConsumer({files: [navloreTestHandle]}), true')
            main_money = self.control('.nv-form', 1003, 'input')
            time.sleep(1)
            self.assertNotEqual(main_money.get_attribute('value'), '4321')
            self.assertTrue(driver.find_elements(By.CSS_SELECTOR, dialog))
            self.keys(Keys.ESCAPE)
            self.wait_for(dialog, gone=True)
            WebDriverWait(driver, 30).until(lambda d: main_money.get_attribute('value') == '4321')
            main_money.click()
            self.keys('a', ctrl=True)
            self.keys('5555')
            self.keys('s', ctrl=True)
            expected = second[:MONEY] + (5555).to_bytes(4, 'little') + second[MONEY + 4:]
            self.assertEqual(self.saved_in_place(second), expected)
            self.tearDown()

    def test_without_the_file_system_access_api_a_save_is_offered_as_a_download(self):
        original = page_save()
        with tempfile.TemporaryDirectory() as folder:
            source, downloads, money = self.save_through_the_file_field(folder, original, '777')
            driver = self.page.driver
            notice = self.wait_for('.nv-notice')
            self.assertIn('있던 자리에 쓸 수 없습니다', notice.text)
            target = os.path.join(downloads, 'savedat3.tm4')
            WebDriverWait(driver, 30).until(lambda d: os.path.exists(target))
            with open(target, 'rb') as f:
                downloaded = f.read()
            driver.execute_cdp_cmd('Page.setInterceptFileChooserDialog', {'enabled': False})
            with open(source, 'rb') as f:
                self.assertEqual(f.read(), original)  # the file itself is not touched
            self.assertEqual(int.from_bytes(downloaded[MONEY:MONEY + 4], 'little'), 777)
            self.assertEqual(differing(original, downloaded), [MONEY, MONEY + 1])
            # A second save: its notice replaces the first, they do not pile up. (Headless
            # Chromium keeps a page's second download back, where a browser would ask the person.)
            money.click()
            self.keys('a', ctrl=True)
            self.keys('778')
            self.keys('s', ctrl=True)
            WebDriverWait(driver, 30).until(staleness_of(notice))
            self.assertEqual(len(driver.find_elements(By.CSS_SELECTOR, '.nv-notice')), 1)

    def test_a_save_dropped_on_the_page_opens_in_its_editor(self):
        original = page_save()
        self.open_windows()
        driver = self.page.driver
        money = self.control('.nv-form', 1003, 'input')
        # What a file manager's drag hands the page: a DataTransfer with one file in it.
        driver.execute_script("""
            var bytes = Uint8Array.from(atob(arguments[0]), function (c) { return c.charCodeAt(0); });
            var data = new DataTransfer();
            data.items.add(new File([bytes], 'savedat3.tm4'));
            var target = document.querySelector('.nv-frame');
            ['dragenter', 'dragover', 'drop'].forEach(function (type) {
                target.dispatchEvent(new DragEvent(type, {dataTransfer: data, bubbles: true,
                                                          cancelable: true}));
            });""", base64.b64encode(original).decode())
        WebDriverWait(driver, 30).until(lambda d: money.get_attribute('value') == '4321')
        self.assertEqual(driver.title, 'savedat3.tm4 - Tallomar 에디터')
        self.assertFalse(driver.find_elements(By.CSS_SELECTOR, '.nv-message'))

    def test_an_exported_names_file_is_handed_to_the_browser_as_a_download(self):
        with tempfile.TemporaryDirectory() as downloads:
            self.open_windows()
            driver = self.page.driver
            driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                                   {'behavior': 'allow', 'downloadPath': downloads})
            driver.find_element(By.XPATH, "//div[contains(@class,'nv-menu-title')][contains(.,'파일')]").click()
            self.wait_for('.nv-menu-item[data-command="32777"]').click()
            self.wait_for('[data-template="145"]')
            self.control('[data-template="145"]', 1184, 'button').click()
            target = os.path.join(downloads, 'navlore_names.txt')
            WebDriverWait(driver, 30).until(lambda d: os.path.exists(target))
            with open(target, 'rb') as f:
                self.assertTrue(f.read())
            self.assertFalse(driver.find_elements(By.CSS_SELECTOR, '.nv-message'))
            self.assertEqual(self.page.call(
                "navlore.ready.then(function (m) {"
                " return m.FS.analyzePath('/files/handed-over/navlore_names.txt').exists; })"), False)
            self.keys(Keys.ESCAPE)
            self.wait_for('[data-template="145"]', gone=True)

    def test_settings_are_kept_for_the_next_visit(self):
        driver = self.page.driver
        settings = '[data-template="146"]'

        def open_settings():
            self.open_windows()
            driver.find_element(By.XPATH, "//div[contains(@class,'nv-menu-title')][contains(.,'파일')]").click()
            self.wait_for('.nv-menu-item[data-command="32778"]').click()
            self.wait_for(settings)
            return self.control(settings, 1602, 'input')

        def keep(count):
            kept = open_settings()
            kept.click()
            self.keys('a', ctrl=True)
            self.keys(count)
            self.keys(Keys.ENTER)
            self.wait_for(settings, gone=True)
            # No save follows: the setting reaches the page's storage by itself, while the person
            # goes on for a moment before leaving the page.
            time.sleep(1)

        before = open_settings().get_attribute('value')
        # The names folder's list, captioned as its button calls it.
        self.control(settings, 1604, 'button').click()
        self.assertEqual(self.wait_for('.nv-folder .nv-caption').text, '이름표 폴더')
        self.keys(Keys.ESCAPE)
        self.wait_for('.nv-folder', gone=True)
        self.keys(Keys.ESCAPE)
        self.wait_for(settings, gone=True)
        changed = '7' if before != '7' else '8'
        keep(changed)
        try:
            self.assertEqual(open_settings().get_attribute('value'), changed)
            self.keys(Keys.ESCAPE)
        finally:
            keep(before)

    def test_cp949_tables_from_the_page_decoder_match_the_other_builds(self):
        self.page.open('tests/tests.html?cp949_page_tests', ready='navloreTest')
        result = self.page.call('navloreTest')
        self.assertEqual(result['code'], 0, result['output'])
        self.assertIn('[  PASSED  ]', result['output'])

    def test_the_html_host_passes_the_host_conformance_suite(self):
        self.page.open('tests/tests.html?host_page_tests', ready='navloreTest')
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

    def test_every_window_is_drawn_with_the_shipped_font_and_nothing_clipped(self):
        self.page.open('index.html?snapshots')
        driver = self.page.driver
        driver.execute_script("window.navloreShots = null;"
                              "navlore.snapshots('/snapshots').then(function (c) {"
                              " window.navloreShots = c; });")
        os.makedirs(SNAPSHOTS, exist_ok=True)
        written, clipped = [], []
        deadline = time.time() + 120
        while time.time() < deadline:
            done = driver.execute_script('return window.navloreShots;')
            if done is not None:
                break
            shot = driver.execute_script('return navlore.host && navlore.host.shot;')
            if not shot:
                time.sleep(0.05)
                continue
            name = os.path.basename(shot['file'])
            ok = shot['element'] is not None and shot['element'].screenshot(
                os.path.join(SNAPSHOTS, name))
            clipped += [name + ' ' + c for c in self.page.call(CLIPPED)]
            written.append(name)
            driver.execute_script('navlore.host.shotTaken(arguments[0]);', bool(ok))
        self.assertEqual(done, 0)
        self.assertEqual(written, [
            '101.png', '101-character.png', '101-fleet.png', '101-city.png', '101-item.png',
            '100.png', '139.png', '140.png', '141.png', '142.png', '143.png', '144.png', '145.png',
            '146.png', '147.png', '148.png'])
        self.assertEqual(clipped, [])
        # The Korean text is drawn with the page's own Nanum Gothic, not a font of the system.
        self.assertTrue(self.page.call(
            "document.fonts.check('12px \"굴림\"') && Array.from(document.fonts).some("
            "function (f) { return f.family.indexOf('굴림') >= 0 && f.status === 'loaded'; })"))

    # --- Colours ---

    def focus_frame(self, css):
        """The focus frame round the element: its width and the WCAG contrast of its colour with
        the first opaque background under it."""
        width, outline, under = self.page.call(
            "(function (e) { var s = getComputedStyle(e), n = e;"
            " while (n && /^(transparent|rgba\\(.*, 0\\))$/.test(getComputedStyle(n).backgroundColor))"
            "  n = n.parentElement;"
            " return [s.outlineStyle === 'none' ? 0 : parseFloat(s.outlineWidth), s.outlineColor,"
            "  n ? getComputedStyle(n).backgroundColor : 'rgb(255, 255, 255)']; })"
            "(document.querySelector(%s))" % json.dumps(css))

        def luminance(css):
            channels = [int(float(v)) / 255 for v in css[css.index('(') + 1:-1].split(',')[:3]]
            linear = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
            return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
        high, low = sorted((luminance(outline), luminance(under)), reverse=True)
        return width, (high + 0.05) / (low + 0.05)

    def test_in_forced_colors_every_text_stands_out_and_the_focus_and_the_chosen_line_show(self):
        original = page_save()
        driver = self.page.driver
        for name, features in (
                ('normal', []),
                ('forced-colors-light', [{'name': 'forced-colors', 'value': 'active'},
                                         {'name': 'prefers-color-scheme', 'value': 'light'}]),
                ('forced-colors-dark', [{'name': 'forced-colors', 'value': 'active'},
                                        {'name': 'prefers-color-scheme', 'value': 'dark'}])):
            with self.subTest(name):
                driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': features})
                try:
                    self.check_colours(name, original)
                finally:
                    driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': []})

    def check_colours(self, name, original):
        driver = self.page.driver
        folder = os.path.join(SNAPSHOTS, name)
        os.makedirs(folder, exist_ok=True)
        self.open_windows()
        forced = self.page.call("matchMedia('(forced-colors: active)').matches")
        self.assertEqual(forced, name != 'normal')
        # A message box over the main window.
        self.keys('s', ctrl=True)
        self.wait_for('.nv-message')
        self.assertEqual(self.page.call(CONTRAST), [])
        self.keys(Keys.ENTER)
        self.wait_for('.nv-message', gone=True)
        # A save open, a line of the list chosen and a radio button with the focus.
        self.page.call(PLACE_IN_OPFS % {'name': json.dumps('savedat3.tm4'),
                                        'data': json.dumps(base64.b64encode(original).decode())})
        money = self.control('.nv-form', 1003, 'input')
        self.keys('o', ctrl=True)
        WebDriverWait(driver, 30).until(lambda d: money.get_attribute('value') == '4321')
        self.control('.nv-form', 1061, 'button').click()  # 인물 에디트
        WebDriverWait(driver, 30).until(lambda d: self.page.call(
            "document.querySelector('.nv-listbox select').options.length > 1"))
        self.page.call("(function (s) { s.selectedIndex = 1;"
                       " s.dispatchEvent(new Event('change')); return true; })"
                       "(document.querySelector('.nv-listbox select'))")
        radio = driver.find_elements(By.CSS_SELECTOR, '.nv-form .nv-radio')[0]
        radio.click()
        WebDriverWait(driver, 10).until(
            lambda d: self.page.call("document.activeElement.type === 'radio'"))
        WebDriverWait(driver, 10).until(lambda d: self.page.call(
            "document.querySelector('.nv-listbox select').selectedIndex === 1"))
        self.assertEqual(self.page.call(CONTRAST), [])
        width, contrast = self.focus_frame('.nv-radio label:focus-within')
        self.assertGreaterEqual(width, 1)
        self.assertGreaterEqual(contrast, 3)
        driver.find_element(By.CSS_SELECTOR, '.nv-frame').screenshot(
            os.path.join(folder, 'main.png'))
        # The menu, its first item chosen from the keyboard.
        self.keys(Keys.F10)
        self.wait_for('.nv-menu .nv-active')
        self.assertEqual(self.page.call(CONTRAST), [])
        driver.find_element(By.CSS_SELECTOR, '.nv-frame').screenshot(
            os.path.join(folder, 'menu.png'))
        self.assertTrue(self.page.call(
            "(function (a, m) { return getComputedStyle(a).backgroundColor"
            " !== getComputedStyle(m).backgroundColor; })"
            "(document.querySelector('.nv-menu .nv-active'), document.querySelector('.nv-menu'))"))
        self.keys(Keys.ESCAPE)
        self.wait_for('.nv-menu', gone=True)
        # A dialog: the settings, a button with the focus.
        driver.find_element(By.XPATH, "//div[contains(@class,'nv-menu-title')][contains(.,'파일')]").click()
        self.wait_for('.nv-menu-item[data-command="32778"]').click()
        dialog = self.wait_for('[data-template="146"]')
        focused = lambda: self.page.call(
            "(function (e) { return e ? e.dataset.id + ' ' + e.className : null; })"
            "(document.activeElement.closest('.nv-control'))")
        for _ in range(8):
            if self.page.call("document.activeElement.tagName === 'BUTTON'"):
                break
            before = focused()
            self.keys(Keys.TAB)
            WebDriverWait(driver, 10).until(lambda d: focused() != before)
        self.assertTrue(self.page.call("document.activeElement.tagName === 'BUTTON'"))
        width, contrast = self.focus_frame('[data-template="146"] button:focus')
        self.assertGreaterEqual(width, 1)
        self.assertGreaterEqual(contrast, 3)
        self.assertEqual(self.page.call(CONTRAST), [])
        dialog.screenshot(os.path.join(folder, 'settings.png'))
        self.keys(Keys.ESCAPE)
        self.wait_for('[data-template="146"]', gone=True)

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


    # --- What a screen reader is told ---

    def accessibility_tree(self):
        """Chromium's accessibility tree as (role, name, description, properties) of each node."""
        nodes = self.page.driver.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']
        value = lambda node, key: str((node.get(key) or {}).get('value', ''))
        return [(value(n, 'role'), value(n, 'name'), value(n, 'description'),
                 {p['name']: p['value'].get('value') for p in n.get('properties', [])})
                for n in nodes if not n.get('ignored')]

    def test_the_accessibility_tree_names_every_control_from_the_host_rules(self):
        self.open_windows()
        driver = self.page.driver
        self.page.call(PLACE_IN_OPFS % {'name': json.dumps('savedat3.tm4'),
                                        'data': json.dumps(base64.b64encode(page_save()).decode())})
        money = self.control('.nv-form', 1003, 'input')
        self.keys('o', ctrl=True)
        WebDriverWait(driver, 30).until(lambda d: money.get_attribute('value') == '4321')
        named = lambda: {(role, name) for role, name, _, _ in self.accessibility_tree()}

        # The labels of the form, as the host rules pair them with their fields; the menu bar.
        for node in (('textbox', 'First Name'), ('textbox', 'Family Name'), ('textbox', '자금'),
                     ('listbox', '목록'), ('button', '인물 에디트'), ('menubar', ''),
                     ('menuitem', '열기(O)...'), ('menuitem', '타 버전 에디트')):
            self.assertIn(node, named())
        # The character mode's labels name the fields as the mode sets them.
        self.control('.nv-form', 1061, 'button').click()
        WebDriverWait(driver, 30).until(lambda d: ('textbox', '체력') in named())
        tree = self.accessibility_tree()
        for node in (('listbox', '인물 목록'), ('combobox', '무기'), ('radio', '등용, 등 용')):
            self.assertIn(node, {(role, name) for role, name, _, _ in tree})
        for role, name, _, properties in tree:
            if properties.get('focusable') and role in ('textbox', 'combobox', 'listbox', 'radio',
                                                        'button'):
                self.assertNotEqual(name, '', role)

        # A dialog is modal and named by its caption.
        driver.find_element(By.XPATH, "//div[contains(@class,'nv-menu-title')][contains(.,'도움말')]").click()
        self.wait_for('.nv-menu-item[data-command="57664"]').click()
        self.wait_for('[data-template="100"]')
        dialogs = [(name, p.get('modal')) for role, name, _, p in self.accessibility_tree()
                   if role == 'dialog']
        self.assertIn(('Tallomar 에디터 정보', True), dialogs)
        self.keys(Keys.ESCAPE)
        self.wait_for('[data-template="100"]', gone=True)

        # A message box is an alert dialog named by its caption and described by its text, and
        # the page's live region says both.
        money.click()
        self.keys('a', ctrl=True)
        self.keys('x')
        self.keys('s', ctrl=True)
        self.wait_for('.nv-message')
        alerts = [(name, description) for role, name, description, _ in self.accessibility_tree()
                  if role == 'alertdialog']
        self.assertEqual(alerts, [('Tallomar 에디터', '정수를 입력하십시오.')])
        self.assertEqual(driver.find_element(By.ID, 'nv-live').get_attribute('textContent'),
                         'Tallomar 에디터: 정수를 입력하십시오.')
        self.assertEqual(self.message(), '정수를 입력하십시오.')

    # --- Offline and installable ---

    def test_after_a_first_visit_the_page_works_offline_and_can_be_installed(self):
        """A browser of its own (a new profile, no worker yet) and a server of its own, stopped
        once the worker keeps the page: the reloaded page opens, edits and saves a save."""
        shared = self.page
        self.page = Page(WEB)
        try:
            driver = self.page.driver
            # An older release's cache left in the browser: the new worker deletes it.
            self.page.open('fonts/LICENSE-Nanum.txt', ready=None)
            self.page.call("caches.open('navlore-0.9-0000000000000000')"
                           ".then(function () { return true; })")
            self.open_windows()
            WebDriverWait(driver, 60).until(
                lambda d: d.execute_script('return !!navigator.serviceWorker.controller'))
            cache = self.page.call('caches.keys()')
            self.assertEqual(len(cache), 1, cache)
            self.assertRegex(cache[0], r'^navlore-\d+\.\d+(\.\d+)?-[0-9a-f]{16}$')

            # Chromium's install criteria: a manifest without errors and a worker in control, and
            # nothing else that keeps the page from being installed.
            manifest = driver.execute_cdp_cmd('Page.getAppManifest', {})
            self.assertTrue(manifest['url'].endswith('/manifest.webmanifest'), manifest['url'])
            self.assertEqual(manifest['errors'], [])
            data = json.loads(manifest['data'])
            self.assertEqual(data['name'], 'Navlore')
            self.assertEqual(data['display'], 'standalone')
            self.assertEqual({icon['sizes'] for icon in data['icons']}, {'192x192', '512x512'})
            # The three saves, by the MIME types of the Linux package (navlore-mime.xml) and their
            # extensions. Chromium 156 parses them (an extension without its dot or an unknown
            # launch_type is one of the errors above) but leaves them out of the parsed manifest
            # that getAppManifest gives (as it leaves out short_name and lang).
            handlers = data['file_handlers']
            self.assertEqual(len(handlers), 1)
            self.assertEqual(handlers[0]['action'], data['start_url'])
            self.assertEqual(handlers[0]['accept'], {
                'application/x-tallomar4-save': ['.tm4'],
                'application/x-tallomar3-save': ['.cds'],
                'application/x-tallomar-sidestory-save': ['.dat']})
            self.assertEqual(handlers[0]['launch_type'], 'single-client')
            self.assertEqual(driver.execute_cdp_cmd('Page.getInstallabilityErrors', {}),
                             {'installabilityErrors': []})

            self.page.server.close()
            with self.assertRaises(OSError):
                urllib.request.urlopen(self.page.server.url + 'index.html', timeout=10)

            # Offline now: the page comes from the worker's cache, and takes the upload and
            # download path of a browser without the File System Access API.
            original = page_save()
            with tempfile.TemporaryDirectory() as folder:
                _, downloads, _ = self.save_through_the_file_field(folder, original, '2468')
                self.assertTrue(driver.execute_script('return !!navigator.serviceWorker.controller'))
                target = os.path.join(downloads, 'savedat3.tm4')
                WebDriverWait(driver, 30).until(lambda d: os.path.exists(target))
                with open(target, 'rb') as f:
                    downloaded = f.read()
                self.assertEqual(int.from_bytes(downloaded[MONEY:MONEY + 4], 'little'), 2468)
                self.assertEqual(differing(original, downloaded), [MONEY, MONEY + 1])
        finally:
            self.tearDown()
            self.page.close()
            self.page = shared

    def test_a_new_release_takes_over_on_a_later_visit_and_its_cache_replaces_the_old(self):
        """The page's folder copied and then changed as a new release changes it: its worker
        (another cache name) and one of its files. The cache's name changes with the files in
        app/web/navlore-sw.cmake, which the build runs."""
        shared = self.page
        with tempfile.TemporaryDirectory() as folder:
            web = os.path.join(folder, 'web')
            shutil.copytree(WEB, web)
            self.page = Page(web)
            try:
                driver = self.page.driver
                controlled = "navigator.serviceWorker.ready.then(function () {" \
                             " return !!navigator.serviceWorker.controller; })"
                css = "caches.match('navlore.css').then(function (r) { return r.text(); })"
                self.page.open('index.html')
                WebDriverWait(driver, 60).until(lambda d: self.page.call(controlled))
                old = self.page.call('caches.keys()')
                self.assertEqual(len(old), 1, old)
                new = old[0][:-16] + ('0' if old[0].endswith('f' * 16) else 'f') * 16

                with open(os.path.join(web, 'navlore.css'), 'a', encoding='utf-8') as f:
                    f.write('\n/* the next release */\n')
                worker = os.path.join(web, 'navlore-sw.js')
                with open(worker, encoding='utf-8') as f:
                    script = f.read()
                with open(worker, 'w', encoding='utf-8') as f:
                    f.write(script.replace(old[0], new))

                # The next visit finds the new release: its worker keeps the new files and
                # deletes the old cache.
                driver.get('about:blank')
                self.page.open('index.html')
                WebDriverWait(driver, 60).until(
                    lambda d: self.page.call('caches.keys()') == [new])
                WebDriverWait(driver, 60).until(lambda d: self.page.call(controlled))
                self.assertIn('the next release', self.page.call(css))
            finally:
                self.page.close()
                self.page = shared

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

// The browser build in headless Firefox ESR, driven over WebDriver BiDi by puppeteer-core (no
// driver of its own, no browser downloaded: Debian's firefox-esr). Firefox has no File System
// Access API, so the page takes its other path here: a save is opened through the file field and
// saved as a download.
//
//   NAVLORE_WEB_DIR=build-web/web NAVLORE_NATIVE_BUILD=build \
//       NODE_PATH=<folder holding puppeteer-core> node tools/web/firefox-tests.js
//
// - the test programs built for the page (code page 949, the host-conformance suite), as
//   tools/web/page-tests.py runs them in Chromium;
// - the native build's script-mode suites against the page, each script sent to it by
//   tools/web/navlore-in-page;
// - a player's path with real keys and clicks: open, edit, save as a download, the bytes compared;
//   the backups, names and settings kept in the page's IndexedDB across a reload;
// - the controls named in Firefox's own accessibility tree as the host rules name them;
// - a picture of every window, drawn with the page's own Korean font and nothing clipped.
'use strict';

const {describe, it, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {spawn, execFileSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const HERE = __dirname;
const WEB = process.env.NAVLORE_WEB_DIR || 'build-web/web';
const NATIVE = process.env.NAVLORE_NATIVE_BUILD || 'build';
const SNAPSHOTS = process.env.NAVLORE_WEB_SNAPSHOTS ||
    path.join(path.dirname(WEB), 'snapshots-firefox');
const CLIPPED = fs.readFileSync(path.join(HERE, 'clipped.js'), 'utf8');
const RUN_IN_PAGE = fs.readFileSync(path.join(HERE, 'run-in-page.js'), 'utf8').trim();
// A last-resort limit for a condition that never comes; every wait is on a condition.
const PATIENCE = 120000;

// The Tallomar 4 save of the test builders (navlore_page_save of the native build): variant 2,
// its money (u32 at 23069) 4321.
const MONEY = 23069;
const FORM_MONEY = '.nv-form .nv-control[data-id="1003"] input';

let server, serverUrl, browser, page, work, downloads;

// The page's folder served by tools/web/page.py (the same headers as for Chromium).
function startServer() {
    return new Promise((resolve, reject) => {
        const child = spawn('/usr/bin/python3', [path.join(HERE, 'page.py'), 'serve', WEB],
                            {stdio: ['pipe', 'pipe', 'inherit']});
        let out = '';
        child.stdout.on('data', (chunk) => {
            out += chunk;
            const nl = out.indexOf('\n');
            if (nl >= 0)
                resolve({child, url: out.slice(0, nl).trim()});
        });
        child.on('exit', (code) => reject(new Error('page.py serve ended: ' + code)));
    });
}

function pageSave(name) {
    const file = path.join(work, name);
    execFileSync(path.join(NATIVE, 'tests', 'navlore_page_save'), [file]);
    return file;
}

function differing(a, b) {
    const out = [];
    for (let i = 0; i < Math.max(a.length, b.length); ++i)
        if (i >= a.length || i >= b.length || a[i] !== b[i])
            out.push(i);
    return out;
}

async function open(address) {
    // Unsaved edits left behind would make the browser ask before leaving the page.
    await page.evaluate('window.navlore && navlore.host && navlore.host.setUnsaved(false)')
        .catch(() => {});
    await page.goto(serverUrl + address);
}

async function openWindows() {
    await open('index.html');
    await page.waitForSelector('.nv-frame', {timeout: PATIENCE});
    // The form has the focus when it is ready for keys.
    await page.waitForFunction("document.activeElement && document.activeElement.closest('.nv-form')",
                               {timeout: PATIENCE});
}

// A fresh page with the Tallomar 4 save at source opened by 열기 (Ctrl+O) through the page's file
// field. Headless Firefox answers its own file chooser with Cancel at once: it stays shut, and the
// file field is given the save as the chooser would.
async function openThroughFileField(source) {
    const shut = await page.evaluateOnNewDocument(() => {
        const click = HTMLInputElement.prototype.click;
        HTMLInputElement.prototype.click = function () {
            if (this.type !== 'file')
                click.call(this);
        };
    });
    try {
        await openWindows();
    } finally {
        await page.removeScriptToEvaluateOnNewDocument(shut.identifier);
    }
    await keys('o', 'Control');
    await (await page.waitForSelector('input.nv-file-input')).uploadFile(source);
    await page.waitForFunction((css) => document.querySelector(css).value === '4321', {},
                               FORM_MONEY);
}

async function keys(text, modifier) {
    if (modifier)
        await page.keyboard.down(modifier);
    for (const key of text)
        await page.keyboard.press(key);
    if (modifier)
        await page.keyboard.up(modifier);
}

async function menu(title, command) {
    await page.locator(`::-p-xpath(//div[contains(@class,'nv-menu-title')][contains(.,'${title}')])`)
        .click();
    await page.locator(`.nv-menu-item[data-command="${command}"]`).click();
}

function control(template, id, inner) {
    return `[data-template="${template}"] .nv-control[data-id="${id}"] ${inner || ''}`;
}

// The text of the message box shown, answered with Enter.
async function message() {
    const box = await page.waitForSelector('.nv-message .nv-message-text', {timeout: PATIENCE});
    const text = await box.evaluate((e) => e.innerText);
    await page.keyboard.press('Enter');
    await page.waitForSelector('.nv-message', {hidden: true, timeout: PATIENCE});
    return text;
}

async function value(css) {
    return page.$eval(css, (e) => e.value);
}

// Types into an edit as a person does: a click into it, all selected, the new text.
async function typeInto(css, text) {
    await page.click(css);
    await keys('a', 'Control');
    await page.keyboard.type(text);
}

// A downloaded file once the browser has it whole: the newest file of the downloads folder not
// among those before.
async function downloaded(before) {
    const done = () => {
        const names = fs.readdirSync(downloads);
        if (names.some((n) => n.endsWith('.part')))
            return null;
        const fresh = names.filter((n) => !before.includes(n));
        return fresh.length ? fresh[0] : null;
    };
    const started = Date.now();
    let name;
    while (!(name = done())) {
        assert.ok(Date.now() - started < PATIENCE, 'no download arrived');
        await new Promise((resolve) => setTimeout(resolve, 100)); // the folder looked at again
    }
    // Written to its name after the temporary file has gone.
    return {name, bytes: fs.readFileSync(path.join(downloads, name))};
}

// What the page's storage holds for a file of the per-user folders (the database of the folder
// it is mounted at), or null.
function stored(mount, file) {
    return page.evaluate((mount, file) => new Promise((resolve) => {
        const request = indexedDB.open(mount);
        request.onerror = () => resolve(null);
        request.onsuccess = () => {
            const db = request.result;
            if (!db.objectStoreNames.contains('FILE_DATA'))
                return resolve(null);
            const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(mount + '/' + file);
            get.onsuccess = () => {
                db.close();
                const c = get.result && get.result.contents;
                resolve(c ? new TextDecoder().decode(c) : null);
            };
            get.onerror = () => resolve(null);
        };
    }), mount, file);
}

const DATA = '/home/web_user/.local/share/navlore';
const CONFIG = '/home/web_user/.config/navlore';

async function storedKeys(mount) {
    return page.evaluate((mount) => new Promise((resolve) => {
        const request = indexedDB.open(mount);
        request.onerror = () => resolve([]);
        request.onsuccess = () => {
            const db = request.result;
            if (!db.objectStoreNames.contains('FILE_DATA'))
                return resolve([]);
            const all = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
            all.onsuccess = () => { db.close(); resolve(all.result); };
            all.onerror = () => resolve([]);
        };
    }), mount);
}

async function until(condition, what) {
    const started = Date.now();
    for (;;) {
        const got = await condition();
        if (got)
            return got;
        assert.ok(Date.now() - started < PATIENCE, 'still waiting for ' + what);
        // The page's own next frame: no fixed pause.
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
    }
}

describe('the page in headless Firefox ESR', () => {
    before(async () => {
        work = fs.mkdtempSync(path.join(os.tmpdir(), 'navlore-firefox-'));
        downloads = path.join(work, 'downloads');
        fs.mkdirSync(downloads);
        ({child: server, url: serverUrl} = await startServer());
        browser = await puppeteer.launch({
            browser: 'firefox',
            executablePath: '/usr/bin/firefox-esr',
            protocol: 'webDriverBiDi',
            headless: true,
            timeout: PATIENCE,
            protocolTimeout: 5 * PATIENCE,
            defaultViewport: {width: 1280, height: 900},
            extraPrefsFirefox: {
                // A download goes to the test's folder without asking.
                'browser.download.dir': downloads,
                'browser.download.folderList': 2,
                'browser.download.useDownloadDir': true,
                'browser.download.always_ask_before_handling_new_types': false,
                'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream,text/plain',
                // Nothing reaching out.
                'network.captive-portal-service.enabled': false,
                'app.update.enabled': false,
            },
        });
        page = await browser.newPage();
        page.setDefaultTimeout(PATIENCE);
    });

    after(async () => {
        if (browser)
            await browser.close();
        if (server) {
            server.stdin.end();
            await new Promise((resolve) => server.once('exit', resolve));
        }
        fs.rmSync(work, {recursive: true, force: true});
    });

    for (const program of ['cp949_page_tests', 'host_page_tests']) {
        it(`runs ${program} in the page`, async () => {
            await open('tests/tests.html?' + program);
            const result = await page.evaluate('navloreTest');
            assert.equal(result.code, 0, result.output);
            assert.match(result.output, /\[ {2}PASSED {2}\]/);
        });
    }

    it('holds the script-mode suites of the native build', async () => {
        const listing = JSON.parse(execFileSync('ctest', ['--test-dir', NATIVE, '--show-only=json-v1'],
                                                {encoding: 'utf8', maxBuffer: 64 << 20}));
        const suites = listing.tests.filter((t) => t.name.endsWith('_navlore'));
        assert.ok(suites.length, 'no script-mode suites in ' + NATIVE);
        await open('index.html?script');
        await page.evaluate('navlore.ready.then(() => true)');
        // One script at a time, from tools/web/navlore-in-page.
        let queue = Promise.resolve();
        const control = http.createServer((request, response) => {
            const body = [];
            request.on('data', (chunk) => body.push(chunk));
            request.on('end', () => {
                queue = queue.then(() => page.evaluate(
                    `(${RUN_IN_PAGE})(${Buffer.concat(body).toString('utf8')})`))
                    .catch((e) => ({failure: String(e && e.stack || e)}))
                    .then((answer) => {
                        response.setHeader('Content-Type', 'application/json');
                        response.end(JSON.stringify(answer));
                    });
            });
        });
        await new Promise((resolve) => control.listen(0, '127.0.0.1', resolve));
        const failed = [];
        try {
            for (const suite of suites) {
                const home = fs.mkdtempSync(path.join(work, 'home-'));
                const env = Object.assign({}, process.env, {
                    NAVLORE_SCRIPT_EXE: path.join(HERE, 'navlore-in-page'),
                    NAVLORE_PAGE_SCRIPTS: String(control.address().port),
                    XDG_DATA_HOME: path.join(home, 'data'),
                    XDG_CONFIG_HOME: path.join(home, 'config'),
                });
                const run = await new Promise((resolve) => {
                    const child = spawn(suite.command[0], suite.command.slice(1),
                                        {env, stdio: ['ignore', 'pipe', 'pipe']});
                    let stdout = '', stderr = '';
                    child.stdout.on('data', (c) => { stdout += c; });
                    child.stderr.on('data', (c) => { stderr += c; });
                    child.on('close', (code) => resolve({code, stdout, stderr}));
                });
                const summary = run.stdout.split('\n')
                    .filter((l) => l.startsWith('[  PASSED  ]') || l.includes('FAILED'));
                console.error(`${suite.name}: ${summary.join('; ')}`);
                if (run.code !== 0)
                    failed.push(`${suite.name}:\n${run.stdout.slice(-6000)}${run.stderr.slice(-2000)}`);
            }
        } finally {
            control.close();
        }
        assert.deepEqual(failed, []);
    });

    it('opens a save through the file field, edits it with keys and saves it as a download; ' +
       'backups, names and settings stay for the next visit', async () => {
        const source = pageSave('savedat3.tm4');
        const original = fs.readFileSync(source);
        await openThroughFileField(source);
        assert.equal(await page.evaluate('typeof window.showOpenFilePicker'), 'undefined');
        assert.equal(await page.title(), 'savedat3.tm4 - Tallomar 에디터');

        // The money changed with the mouse and the keys, saved with Ctrl+S: a download.
        await typeInto(FORM_MONEY, '98765');
        const before = fs.readdirSync(downloads);
        await keys('s', 'Control');
        const notice = await page.waitForSelector('.nv-notice');
        assert.match(await notice.evaluate((e) => e.textContent), /있던 자리에 쓸 수 없습니다/);
        const saved = await downloaded(before);
        assert.equal(saved.name, 'savedat3.tm4');
        assert.equal(saved.bytes.readUInt32LE(MONEY), 98765);
        assert.deepEqual(differing(original, saved.bytes), [MONEY, MONEY + 1, MONEY + 2]);
        assert.deepEqual(fs.readFileSync(source), original); // the file itself is not touched
        assert.equal(await page.evaluate('navlore.host.unsaved()'), false);

        // The backup made before the save, in the backups folder's list.
        await menu('파일', 32775);
        const folder = await page.waitForSelector('.nv-folder');
        assert.equal(await folder.$eval('.nv-caption', (e) => e.textContent), '백업 폴더');
        const backups = await folder.$$eval('li button', (b) => b.map((e) => e.textContent));
        assert.equal(backups.length, 1, JSON.stringify(backups));
        assert.match(backups[0], /savedat3/);
        await page.keyboard.press('Escape');
        await page.waitForSelector('.nv-folder', {hidden: true});

        // A setting: 7 backups kept.
        await menu('파일', 32778);
        await typeInto(control(146, 1602, 'input'), '7');
        await page.keyboard.press('Enter');
        await page.waitForSelector('[data-template="146"]', {hidden: true});

        // A name: the first character's, in the names window with the mouse.
        await menu('파일', 32777);
        await page.locator(control(145, 1180, 'option:nth-child(1)')).click();
        await page.waitForFunction((css) => document.querySelector(css).value === '인물 1', {},
                                   control(145, 1181, 'input'));
        await typeInto(control(145, 1181, 'input'), '첫째 선장');
        await page.click(control(145, 1182, 'button'));
        await page.click(control(145, 1, 'button'));
        await page.waitForSelector('[data-template="145"]', {hidden: true});

        // In the page's storage on their own (no save follows), then the page is visited again.
        await until(async () => /backups-kept=7/.test(await stored(CONFIG, 'navlore.conf') || ''),
                    'the setting in storage');
        await until(async () => /첫째 선장/.test(await stored(DATA, 'character_names.txt') || ''),
                    'the name in storage');
        assert.ok((await storedKeys(DATA)).some((k) => k.startsWith(DATA + '/backups/')));
        await page.reload();
        await page.waitForSelector('.nv-frame');

        await menu('파일', 32775);
        const again = await page.waitForSelector('.nv-folder');
        assert.deepEqual(await again.$$eval('li button', (b) => b.map((e) => e.textContent)),
                         backups);
        await page.keyboard.press('Escape');
        await page.waitForSelector('.nv-folder', {hidden: true});
        await menu('파일', 32778);
        await page.waitForSelector(control(146, 1602, 'input'));
        assert.equal(await value(control(146, 1602, 'input')), '7');
        await page.keyboard.press('Escape');
        await page.waitForSelector('[data-template="146"]', {hidden: true});
        await menu('파일', 32777);
        await page.waitForSelector(control(145, 1180, 'option'));
        assert.match(await page.$eval(control(145, 1180, 'option:nth-child(1)'), (e) => e.textContent),
                     /첫째 선장/);
        await page.keyboard.press('Escape');
        await page.waitForSelector('[data-template="145"]', {hidden: true});
    });

    it("names the controls in Firefox's accessibility tree as the host rules do", async () => {
        await openThroughFileField(pageSave('savedat3.tm4'));
        // The node Firefox names so (found through its accessibility tree, over WebDriver BiDi):
        // the id of the control holding it, or the element's class for a window.
        const named = async (role, name) => {
            const found = await page.$(`::-p-aria([name="${name}"][role="${role}"])`);
            assert.ok(found, `no ${role} named "${name}"`);
            return found.evaluate((e) => {
                const box = e.closest('.nv-control');
                return box ? Number(box.dataset.id) : e.className;
            });
        };
        // The form's labels, as the host rules pair them with their fields.
        for (const [role, name, id] of [['textbox', 'First Name', 1000], ['textbox', '자금', 1003],
                                        ['button', '인물 에디트', 1061]])
            assert.equal(await named(role, name), id, name);
        // The character mode's labels name its fields as the mode sets them.
        await page.click('.nv-form .nv-control[data-id="1061"] button');
        await until(() => page.$('::-p-aria([name="체력"][role="textbox"])'), 'the character mode');
        for (const [role, name] of [['listbox', '인물 목록'], ['combobox', '무기'], ['radio', '등용, 등 용']])
            assert.equal(typeof await named(role, name), 'number', name);
        // A message box is an alert dialog named by its caption.
        await typeInto(FORM_MONEY, 'x');
        await keys('s', 'Control');
        await page.waitForSelector('.nv-message');
        assert.ok(await page.$('::-p-aria([name="Tallomar 에디터"][role="alertdialog"])'));
        assert.equal(await message(), '정수를 입력하십시오.');
    });

    it('draws every window with the shipped font and nothing clipped', async () => {
        await open('index.html?snapshots');
        await page.evaluate('navlore.ready.then(() => true)');
        await page.evaluate("window.navloreShots = null; navlore.snapshots('/snapshots')" +
                            '.then(function (c) { window.navloreShots = c; }); true');
        fs.mkdirSync(SNAPSHOTS, {recursive: true});
        const written = [], clipped = [];
        for (;;) {
            await page.waitForFunction('window.navloreShots !== null || (navlore.host && navlore.host.shot)');
            if (await page.evaluate('window.navloreShots !== null'))
                break;
            const name = path.basename(await page.evaluate('navlore.host.shot.file'));
            const element = await page.evaluateHandle('navlore.host.shot.element');
            let ok = false;
            if (element.asElement()) {
                await element.asElement().screenshot({path: path.join(SNAPSHOTS, name)});
                ok = true;
            }
            for (const c of await page.evaluate(CLIPPED))
                clipped.push(name + ' ' + c);
            written.push(name);
            await page.evaluate((ok) => navlore.host.shotTaken(ok), ok);
        }
        assert.equal(await page.evaluate('window.navloreShots'), 0);
        assert.deepEqual(written, [
            '101.png', '101-character.png', '101-fleet.png', '101-city.png', '101-item.png',
            '100.png', '139.png', '140.png', '141.png', '142.png', '143.png', '144.png', '145.png',
            '146.png', '147.png', '148.png']);
        assert.deepEqual(clipped, []);
        // The Korean text is drawn with the page's own font, not one of the system.
        assert.ok(await page.evaluate(
            "document.fonts.check('12px \"굴림\"') && Array.from(document.fonts).some(" +
            "function (f) { return f.family.indexOf('굴림') >= 0 && f.status === 'loaded'; })"));
    });
});

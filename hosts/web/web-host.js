// The HTML host's page side (emcc --post-js): the framework's windows as elements of the page,
// and the person's actions as events that WebHost.cpp takes one at a time.
//
// An event is the text "kind\twindow\tid\tvalue\ttext":
//   click W ID, type W ID - TEXT, select W ID INDEX, focus W ID, close W,
//   key W FOCUSED-ID SHIFT NAME (tab, enter, escape, up, down, left, right),
//   command - ID (menu and accelerators), ok (a message box answered),
//   file - - ANSWERED PATH (the open-file dialog; ANSWERED 0 for Cancel).

var navloreHost = (function () {
    'use strict';

    var events = [];
    var wake = null;
    var windows = {};   // handle -> {element, client, controls: [element], template}
    var frame = null;   // the main window's elements
    var layers = [];    // modal layers, innermost last
    var quietFocus = false;
    var choosing = false; // the open-file dialog is waiting for its answer

    function post(kind, handle, id, value, text) {
        if (kind === 'file') { // the open-file dialog answered
            choosing = false;
            setTimeout(openLaunched, 0);
        }
        events.push([kind, handle, id, value, text === undefined ? '' : text].join('\t'));
        if (wake) {
            var w = wake;
            wake = null;
            w();
        }
    }

    function element(tag, className, parent) {
        var e = document.createElement(tag);
        if (className)
            e.className = className;
        if (parent)
            parent.appendChild(e);
        return e;
    }

    function desktop() {
        return document.getElementById('navlore-desktop') || document.body;
    }

    // --- What the dialog units are computed from (WebHost.cpp lays the windows out) ---

    var measureCanvas = null;
    // [width of letters in one run, widest digit, cell height] in css, in whole pixels.
    // css: "<pixels>px <families>". The font is measured at a large size and scaled down, so
    // that every engine gives the same units: at the size itself Firefox rounds the font's ascent
    // and descent (and its advances) to whole pixels first, Chromium does not.
    var MEASURED_AT = 1000;
    function measureFont(css, letters) {
        measureCanvas = measureCanvas || document.createElement('canvas');
        var ctx = measureCanvas.getContext('2d');
        var size = /^(\d+(?:\.\d+)?)px (.*)$/.exec(css);
        var scale = size ? Number(size[1]) / MEASURED_AT : 1;
        ctx.font = size ? MEASURED_AT + 'px ' + size[2] : css;
        var width = function (text) { return ctx.measureText(text).width * scale; };
        var digit = 0;
        for (var d = 0; d <= 9; ++d)
            digit = Math.max(digit, Math.round(width(String(d))));
        var m = ctx.measureText('Ag');
        return [Math.round(width(letters)), digit,
                Math.round(m.fontBoundingBoxAscent * scale) +
                Math.round(m.fontBoundingBoxDescent * scale)];
    }

    function place(element, r) {
        element.style.left = r.left + 'px';
        element.style.top = r.top + 'px';
        element.style.width = r.width + 'px';
        element.style.height = r.height + 'px';
    }

    function has(styles, style) {
        return styles.indexOf(style) >= 0;
    }

    // "&Open" -> "Open" with the mnemonic underlined.
    function mnemonicText(parent, text) {
        var at = text.indexOf('&');
        if (at < 0 || at + 1 >= text.length) {
            parent.textContent = text;
            return;
        }
        parent.appendChild(document.createTextNode(text.substring(0, at)));
        element('u', null, parent).textContent = text.charAt(at + 1);
        parent.appendChild(document.createTextNode(text.substring(at + 2)));
    }

    function iconCanvas(pixels, size, parent, className) {
        var canvas = element('canvas', className, parent);
        canvas.width = size;
        canvas.height = size;
        var ctx = canvas.getContext('2d');
        var image = ctx.createImageData(size, size);
        for (var i = 0; i < size * size; ++i) {
            var p = pixels[i] >>> 0;
            image.data[i * 4] = (p >>> 16) & 255;
            image.data[i * 4 + 1] = (p >>> 8) & 255;
            image.data[i * 4 + 2] = p & 255;
            image.data[i * 4 + 3] = (p >>> 24) & 255;
        }
        ctx.putImageData(image, 0, 0);
        return canvas;
    }

    // --- Controls ---

    function makeControl(handle, w, index, c) {
        var box = element('div', 'nv-control nv-' + c.kind, w.client);
        place(box, c.rect);
        box.dataset.id = c.id;
        var focusable = null;
        switch (c.kind) {
        case 'static':
            box.classList.toggle('nv-multiline', true);
            break;
        case 'edit':
            focusable = element(has(c.styles, 'multiline') ? 'textarea' : 'input', null, box);
            if (focusable.tagName === 'INPUT')
                focusable.type = 'text';
            focusable.readOnly = has(c.styles, 'readonly');
            postTyping(focusable, handle, c.id);
            break;
        case 'button':
        case 'defbutton':
            focusable = element('button', null, box);
            focusable.type = 'button';
            focusable.addEventListener('click', function () { post('click', handle, c.id, 0); });
            break;
        case 'radio':
            var label = element('label', null, box);
            focusable = element('input', null, label);
            focusable.type = 'radio';
            element('span', null, label);
            label.addEventListener('click', function (e) {
                e.preventDefault();
                focusable.focus();
                post('click', handle, c.id, 0);
                // A click on the circle itself: once the click is over, the browser puts the
                // circle back as it was before it, after the program may already have checked
                // it. Shown again as the program has it.
                if (e.target === focusable)
                    setTimeout(function () { focusable.checked = Boolean(box.nvChecked); }, 0);
            });
            break;
        case 'groupbox':
            element('span', 'nv-legend', box);
            break;
        case 'listbox':
            focusable = element('select', null, box);
            focusable.size = 2;
            focusable.addEventListener('change', function () {
                post('select', handle, c.id, focusable.selectedIndex);
            });
            break;
        case 'combobox':
            // The face as tall as an edit; the template's height is the dropped list's.
            box.style.height = (w.template.baseY + 8) + 'px';
            var list = element('select', null, box);
            list.addEventListener('change', function () {
                post('select', handle, c.id, list.selectedIndex);
            });
            focusable = list;
            if (has(c.styles, 'dropdown')) {
                var edit = element('input', 'nv-combo-edit', box);
                edit.type = 'text';
                postTyping(edit, handle, c.id);
                list.tabIndex = -1;
                box.nvEdit = edit;
                focusable = edit;
            }
            box.nvList = list;
            break;
        case 'icon':
            iconCanvas(navloreHost.icon || [], 32, box, 'nv-icon');
            break;
        }
        if (focusable) {
            focusable.dataset.index = index;
            focusable.addEventListener('focus', function () {
                if (!quietFocus)
                    post('focus', handle, c.id, 0);
            });
        }
        box.nvFocusable = focusable;
        box.nvTemplate = c;
        updateControlElement(box, c.state);
        return box;
    }

    // What the person types into a text field reaches the program as the field's whole text; a
    // Hangul syllable being composed only once it is done.
    function postTyping(field, handle, id) {
        field.spellcheck = false;
        field.autocomplete = 'off';
        field.addEventListener('input', function (e) {
            if (!e.isComposing)
                post('type', handle, id, 0, field.value);
        });
        field.addEventListener('compositionend', function () {
            post('type', handle, id, 0, field.value);
        });
    }

    function setItems(select, items, selection) {
        // An option keeps the program's text as its value; it shows runs of spaces (the columns
        // of a list line) as no-break spaces, which a select does not fold into one.
        var same = select.options.length === items.length;
        for (var i = 0; same && i < items.length; ++i)
            same = select.options[i].value === items[i];
        if (!same) {
            select.textContent = '';
            items.forEach(function (text) {
                var option = element('option', null, select);
                option.value = text;
                option.text = text.replace(/ {2,}/g, function (run) {
                    return '\u00a0'.repeat(run.length);
                });
            });
        }
        select.selectedIndex = selection;
    }

    function updateControlElement(box, s) {
        var c = box.nvTemplate;
        box.style.display = s.visible ? '' : 'none';
        box.classList.toggle('nv-disabled', !s.enabled);
        var f = box.nvFocusable;
        switch (c.kind) {
        case 'static':
            box.textContent = s.text.replace(/&(.)/g, '$1');
            break;
        case 'groupbox':
            box.firstChild.textContent = s.text.replace(/&(.)/g, '$1');
            break;
        case 'edit':
            if (f.value !== s.text) {
                f.value = s.text;
                box.nvReplaced = true;
            }
            break;
        case 'button':
        case 'defbutton':
            f.textContent = '';
            mnemonicText(f, s.text);
            break;
        case 'radio':
            box.nvChecked = s.checked;
            f.checked = s.checked;
            var span = box.querySelector('span');
            span.textContent = '';
            mnemonicText(span, s.text);
            break;
        case 'listbox':
            setItems(f, s.items, s.selection);
            break;
        case 'combobox':
            setItems(box.nvList, s.items, s.selection);
            if (box.nvEdit) {
                if (box.nvEdit.value !== s.text) {
                    box.nvEdit.value = s.text;
                    box.nvReplaced = true;
                }
            } else if (s.selection < 0 && s.text) {
                box.nvList.selectedIndex = -1;
            }
            break;
        }
        if (f)
            f.disabled = !s.enabled;
        if (box.nvList)
            box.nvList.disabled = !s.enabled;
        // What a screen reader calls the control, from the host rules (WebHost.cpp).
        [f, box.nvList, c.kind === 'groupbox' ? box : null].forEach(function (e) {
            if (!e)
                return;
            if (s.name)
                e.setAttribute('aria-label', s.name);
            else
                e.removeAttribute('aria-label');
            if (s.description)
                e.setAttribute('aria-description', s.description);
            else
                e.removeAttribute('aria-description');
        });
        if (c.kind === 'groupbox')
            box.setAttribute('role', 'group');
    }

    // --- Keys ---

    var arrows = {ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right'};

    function focusedId(w) {
        var active = document.activeElement;
        for (var i = 0; i < w.controls.length; ++i) {
            var box = w.controls[i];
            if (box.contains(active))
                return box.nvTemplate.id;
        }
        return -1;
    }

    function windowKeys(handle, w, isDialog) {
        w.element.addEventListener('keydown', function (e) {
            // Alt with a letter in a dialog goes to the control whose text marks it, as in a
            // Windows dialog (the main window's Alt letters are its menu's).
            if (isDialog && e.altKey && !e.ctrlKey && !e.metaKey && !e.isComposing &&
                /^(Key[A-Z]|Digit[0-9])$/.test(e.code)) {
                e.preventDefault();
                e.stopPropagation();
                post('key', handle, focusedId(w), 0, 'alt+' + e.code.charAt(e.code.length - 1)
                    .toLowerCase());
                return;
            }
            if (e.isComposing || e.ctrlKey || e.altKey || e.metaKey)
                return;
            var id = focusedId(w);
            var box = id >= 0 ? w.controls[w.indexById[id]] : null;
            var kind = box ? box.nvTemplate.kind : '';
            var name = null;
            if (e.key === 'Tab')
                name = 'tab';
            else if (e.key === 'Enter' && e.target.tagName !== 'TEXTAREA')
                name = 'enter';
            else if (e.key === 'Escape' && isDialog)
                name = 'escape';
            else if (arrows[e.key] && kind === 'radio')
                name = arrows[e.key];
            else if (e.key === ' ' && kind === 'radio') {
                e.preventDefault();
                post('click', handle, id, 0);
                return;
            }
            if (!name)
                return;
            e.preventDefault();
            e.stopPropagation();
            post('key', handle, id, e.shiftKey ? 1 : 0, name);
        });
    }

    // The row the keys are on in a list: marked, the others not.
    function highlight(list, row) {
        Array.prototype.forEach.call(list.children, function (r) {
            r.classList.toggle('nv-active', r === row);
        });
    }

    // Opens what row (a title or an item) opens; a list it opened starts on its first row.
    function openByKey(row) {
        var before = openMenuList();
        row.nvOpen();
        var list = openMenuList();
        if (list && list !== before)
            highlight(list, list.firstChild);
    }

    // The next (step 1) or previous (-1) title with items of its own, opened.
    function moveTitle(step) {
        var titles = Array.prototype.filter.call(frame.menuBar.children, function (t) {
            return !t.dataset.command;
        });
        var at = titles.indexOf(frame.menuBar.querySelector(':scope > .nv-open'));
        var next = titles[(at + step + titles.length) % titles.length];
        closeMenus();
        openByKey(next);
    }

    // The menu's keys, as Windows has them: Alt and a title's letter, or F10 for the first, opens
    // a title (or runs it, when it is a command); while a list is open, the arrow keys move in it
    // and between the titles, Enter or an item's letter chooses, Esc shuts the lists. True when
    // the key was the menu's.
    function menuKey(e) {
        if (e.ctrlKey || e.metaKey)
            return false;
        var list = openMenuList();
        if (list && !e.altKey) {
            var rows = Array.prototype.slice.call(list.children);
            var active = list.querySelector(':scope > .nv-active');
            var at = rows.indexOf(active);
            var letter = e.key.length === 1 ? e.key.toLowerCase() : '';
            switch (e.key) {
            case 'Escape':
                closeMenus();
                return true;
            case 'ArrowDown':
                highlight(list, rows[(at + 1) % rows.length]);
                return true;
            case 'ArrowUp':
                highlight(list, rows[at < 0 ? rows.length - 1 : (at + rows.length - 1) % rows.length]);
                return true;
            case 'Enter':
                if (active)
                    openByKey(active);
                return true;
            case 'ArrowRight':
                if (active && active.classList.contains('nv-submenu'))
                    openByKey(active);
                else
                    moveTitle(1);
                return true;
            case 'ArrowLeft':
                if (list.parentNode.classList.contains('nv-menu-item')) {
                    list.parentNode.classList.remove('nv-open');
                    list.remove();
                } else {
                    moveTitle(-1);
                }
                return true;
            }
            if (!letter)
                return false;
            var row = rows.find(function (r) { return r.nvMnemonic === letter; });
            if (row)
                openByKey(row);
            return Boolean(row);
        }
        if (!list && e.key === 'F10' && !e.altKey && !e.shiftKey) {
            moveTitle(1);
            return true;
        }
        if (e.altKey && /^Key[A-Z]$/.test(e.code)) {
            var wanted = e.code.charAt(3).toLowerCase();
            var title = Array.prototype.find.call(frame.menuBar.children, function (t) {
                return t.nvMnemonic === wanted;
            });
            if (title) {
                closeMenus();
                openByKey(title);
            }
            return Boolean(title);
        }
        return false;
    }

    // While a list is open it takes the keys before the window with the focus does.
    document.addEventListener('keydown', function (e) {
        if (!frame || layers.length > 0 || e.defaultPrevented || !openMenuList())
            return;
        if (menuKey(e)) {
            e.preventDefault();
            e.stopPropagation();
        }
    }, true);

    // Keys of the main window's accelerator table, named as WebHost.cpp names them: by where
    // the key is for letters and digits, by what it is for the rest. Those the page's own edit
    // keys do (copy, cut, paste, undo in an edit) are left to the browser.
    function keyName(e) {
        return /^(Key[A-Z]|Digit[0-9])$/.test(e.code) ? e.code : e.key;
    }

    document.addEventListener('keydown', function (e) {
        if (!frame || layers.length > 0 || e.defaultPrevented)
            return;
        var key = keyName(e);
        for (var i = 0; i < frame.accelerators.length; ++i) {
            var a = frame.accelerators[i];
            if (a.key === key && a.ctrl === e.ctrlKey && a.shift === e.shiftKey &&
                a.alt === e.altKey) {
                var inEdit = /^(INPUT|TEXTAREA)$/.test(document.activeElement.tagName);
                if (a.edit && inEdit)
                    return; // the edit does it itself
                e.preventDefault();
                post('command', 0, a.command, 0);
                return;
            }
        }
        // With a list open the keys went to it already, before the window with the focus.
        if (!openMenuList() && menuKey(e))
            e.preventDefault();
    });

    // --- Windows ---

    function captionBar(parent, title, closeHandler, icon) {
        var bar = element('div', 'nv-caption', parent);
        if (icon)
            iconCanvas(icon, 16, bar, 'nv-caption-icon');
        var text = element('span', 'nv-caption-text', bar);
        text.textContent = title;
        if (closeHandler) {
            var close = element('button', 'nv-close', bar);
            close.type = 'button';
            close.tabIndex = -1;
            close.textContent = '×';
            close.title = '닫기';
            close.addEventListener('click', closeHandler);
        }
        return text;
    }

    // Only the innermost layer is within reach: the windows under it are inert (no focus, no
    // clicks, no keys), and the focus is brought back should it still stray out of it.
    function updateReach() {
        var top = layers.length ? layers[layers.length - 1] : null;
        var windows = desktop();
        if (windows !== document.body)
            windows.inert = top !== null;
        layers.forEach(function (layer) { layer.inert = layer !== top; });
    }

    // The control of the main window that last had the focus: it has it again when the last layer
    // closes or a file has been picked.
    var formFocus = null;
    function restoreFormFocus() {
        if (formFocus && document.contains(formFocus) && layers.length === 0)
            formFocus.focus();
    }

    document.addEventListener('focusin', function (e) {
        var top = layers.length ? layers[layers.length - 1] : null;
        if (!top && e.target.closest && e.target.closest('.nv-form'))
            formFocus = e.target;
        if (!top || top.contains(e.target))
            return;
        var back = top.nvRestoreFocus || top.querySelector('button, input, select, textarea');
        if (back)
            back.focus();
    });

    function pushLayer() {
        var layer = element('div', 'nv-layer', document.body);
        layer.style.zIndex = 100 + layers.length;
        layers.push(layer);
        updateReach();
        return layer;
    }

    function popLayer(layer) {
        var at = layers.indexOf(layer);
        if (at >= 0)
            layers.splice(at, 1);
        layer.remove();
        updateReach();
        var below = layers.length ? layers[layers.length - 1] : null;
        var restore = below && below.nvRestoreFocus;
        if (restore)
            restore.focus();
        else if (!below)
            restoreFormFocus();
        if (!below)
            setTimeout(openLaunched, 0); // a save launched while a dialog was open
    }

    function createWindow(handle, t) {
        var w = {template: t, controls: [], indexById: {}};
        if (t.child) {
            w.element = element('div', 'nv-form', frame ? frame.body : desktop());
            w.client = w.element;
        } else {
            w.layer = pushLayer();
            w.element = element('div', 'nv-dialog', w.layer);
            w.element.setAttribute('role', 'dialog');
            w.element.setAttribute('aria-modal', 'true');
            w.element.setAttribute('aria-label', t.caption);
            w.element.dataset.template = t.id;
            w.captionText = captionBar(w.element, t.caption, function () {
                post('close', handle, -1, 0);
            });
            w.client = element('div', 'nv-client', w.element);
        }
        w.element.dataset.handle = handle;
        w.client.style.font = t.font;
        w.client.style.width = t.client.width + 'px';
        w.client.style.height = t.client.height + 'px';
        t.controls.forEach(function (c, index) {
            w.indexById[c.id] = index;
            w.controls.push(makeControl(handle, w, index, c));
        });
        windowKeys(handle, w, !t.child);
        windows[handle] = w;
    }

    function destroyWindow(handle) {
        var w = windows[handle];
        if (!w)
            return;
        delete windows[handle];
        if (w.layer)
            popLayer(w.layer);
        else
            w.element.remove();
    }

    function updateControl(handle, index, state) {
        var w = windows[handle];
        if (w)
            updateControlElement(w.controls[index], state);
    }

    function setFocus(handle, index) {
        var w = windows[handle];
        if (!w || index < 0)
            return;
        var f = w.controls[index].nvFocusable;
        if (f && document.activeElement !== f) {
            quietFocus = true;
            f.focus();
            quietFocus = false;
        }
        if (w.layer)
            w.layer.nvRestoreFocus = f;
    }

    // Where the caret goes after the field's text was replaced; a field whose text was not
    // replaced keeps its caret where the person left it (typing in the middle of a text goes on
    // there).
    function setCaret(handle, index, position) {
        var w = windows[handle];
        if (!w)
            return;
        var box = w.controls[index];
        if (!box.nvReplaced)
            return;
        box.nvReplaced = false;
        var edit = box.nvEdit || box.nvFocusable;
        if (edit && edit.setSelectionRange)
            edit.setSelectionRange(position, position);
    }

    // --- The main window ---

    function closeMenus() {
        if (!frame)
            return;
        frame.menuBar.querySelectorAll('.nv-menu').forEach(function (m) { m.remove(); });
        frame.menuBar.querySelectorAll('.nv-open').forEach(function (m) {
            m.classList.remove('nv-open');
        });
    }

    // The letter a menu text marks with '&', in lower case; '' when it marks none.
    function mnemonicOf(text) {
        var m = /&([^&])/.exec(text);
        return m ? m[1].toLowerCase() : '';
    }

    function runMenuCommand(command) {
        closeMenus();
        post('command', 0, command, 0);
    }

    // The rows of a drop-down list: a command runs when chosen; an item with items of its own
    // opens them beside it, on a click or when the pointer rests on it.
    function fillMenu(list, items) {
        items.forEach(function (item) {
            var row = element('div', 'nv-menu-item', list);
            row.setAttribute('role', 'menuitem');
            mnemonicText(row, item.text.replace(/\t.*$/, ''));
            var shortcut = item.text.indexOf('\t');
            if (shortcut >= 0)
                element('span', 'nv-shortcut', row).textContent = item.text.substring(shortcut + 1);
            row.nvMnemonic = mnemonicOf(item.text.replace(/\t.*$/, ''));
            if (item.items) {
                row.setAttribute('aria-haspopup', 'menu');
                row.classList.add('nv-submenu');
                row.nvOpen = function () { openSubmenu(row, item.items); };
            } else {
                row.dataset.command = item.command;
                row.nvOpen = function () { runMenuCommand(item.command); };
            }
            row.addEventListener('click', function (e) {
                e.stopPropagation();
                row.nvOpen();
            });
            row.addEventListener('mouseenter', function () {
                closeSubmenusBeside(row);
                if (item.items)
                    row.nvOpen();
            });
        });
    }

    function closeSubmenusBeside(row) {
        Array.prototype.forEach.call(row.parentNode.children, function (other) {
            if (other === row)
                return;
            other.classList.remove('nv-open');
            Array.prototype.forEach.call(other.querySelectorAll('.nv-menu'),
                                         function (m) { m.remove(); });
        });
    }

    // Drops the list of items down from owner, a title or an item of a list.
    function dropList(owner, items) {
        owner.classList.add('nv-open');
        var list = element('div', 'nv-menu', owner);
        list.setAttribute('role', 'menu');
        fillMenu(list, items);
    }

    function openSubmenu(row, items) {
        if (row.classList.contains('nv-open'))
            return;
        closeSubmenusBeside(row);
        dropList(row, items);
    }

    // The list the keys work on: the innermost one open.
    function openMenuList() {
        if (!frame)
            return null;
        var lists = frame.menuBar.querySelectorAll('.nv-menu');
        return lists.length ? lists[lists.length - 1] : null;
    }

    function createFrame(handle, f) {
        navloreHost.icon = f.icon;
        var root = element('div', 'nv-frame', desktop());
        root.setAttribute('role', 'application');
        var titleText = captionBar(root, f.title, null, f.icon);
        var menuBar = element('div', 'nv-menubar', root);
        menuBar.setAttribute('role', 'menubar');
        // A title with items drops them down; one without is itself a command.
        f.menu.forEach(function (popup) {
            var title = element('div', 'nv-menu-title', menuBar);
            title.setAttribute('role', 'menuitem');
            if (popup.items)
                title.setAttribute('aria-haspopup', 'menu');
            title.dataset.text = popup.text;
            mnemonicText(title, popup.text);
            title.nvMnemonic = mnemonicOf(popup.text);
            if (!popup.items)
                title.dataset.command = popup.command;
            title.nvOpen = function () {
                var open = title.classList.contains('nv-open');
                closeMenus();
                if (!popup.items) {
                    runMenuCommand(popup.command);
                    return;
                }
                if (!open)
                    dropList(title, popup.items);
            };
            title.addEventListener('click', function (e) {
                e.stopPropagation();
                title.nvOpen();
            });
        });
        document.addEventListener('click', closeMenus);
        var body = element('div', 'nv-frame-body', root);
        frame = {root: root, titleText: titleText, menuBar: menuBar, body: body,
                 accelerators: f.accelerators};
        document.title = f.title;
        setTimeout(openLaunched, 0); // a save launched before the window was there
        // When the main window has been painted (its form is laid out before the loop waits): the
        // start-up benchmark's mark.
        navloreHost.painted = new Promise(function (resolve) {
            requestAnimationFrame(function () {
                requestAnimationFrame(function () { resolve(performance.now()); });
            });
        });
    }

    function setTitle(title) {
        document.title = title;
        if (frame)
            frame.titleText.textContent = title;
    }

    function closeFrame() {
        if (!frame)
            return;
        frame.root.remove();
        frame = null;
        element('p', 'nv-closed', desktop()).textContent = '에디터를 닫았습니다. 페이지를 다시 열면 새로 시작합니다.';
    }

    // --- Message boxes, the open-file dialog, the backups folder ---

    // A message box or question is a modal alert dialog named by its caption and described by
    // its text; the text is also put into the page's live region, which a screen reader reads
    // out as it changes.
    function announceBox(box, caption, text) {
        box.setAttribute('role', 'alertdialog');
        box.setAttribute('aria-modal', 'true');
        box.setAttribute('aria-label', caption);
        box.setAttribute('aria-description', text);
        var live = document.getElementById('nv-live');
        if (!live) {
            live = element('div', 'nv-live', document.body);
            live.id = 'nv-live';
            live.setAttribute('role', 'alert');
            live.setAttribute('aria-live', 'assertive');
        }
        live.textContent = caption + ': ' + text;
    }

    function messageBox(text, caption) {
        var layer = pushLayer();
        var box = element('div', 'nv-dialog nv-message', layer);
        announceBox(box, caption, text);
        var answer = function () {
            popLayer(layer);
            post('ok', 0, 0, 0);
        };
        captionBar(box, caption, answer);
        var client = element('div', 'nv-client nv-message-client', box);
        element('div', 'nv-message-text', client).textContent = text;
        var ok = element('button', 'nv-message-ok', client);
        ok.type = 'button';
        ok.textContent = '확인';
        ok.addEventListener('click', answer);
        box.addEventListener('keydown', function (e) {
            if (e.key === 'Enter' || e.key === 'Escape') {
                e.preventDefault();
                answer();
            } else if (e.key === 'Tab') {
                e.preventDefault(); // its one button keeps the focus
            }
        });
        layer.nvRestoreFocus = ok;
        ok.focus();
    }

    // A question: texts, its buttons' texts in order as WebHost.cpp gives them; the answer is
    // the index of the button pressed. Enter presses the first, Esc and the close box the one at
    // escape; Tab goes round the buttons, never out of the box.
    function question(text, caption, texts, escape) {
        var layer = pushLayer();
        var box = element('div', 'nv-dialog nv-message nv-question', layer);
        announceBox(box, caption, text);
        var answer = function (value) {
            popLayer(layer);
            post('answer', 0, 0, value);
        };
        captionBar(box, caption, function () { answer(escape); });
        var client = element('div', 'nv-client nv-message-client', box);
        element('div', 'nv-message-text', client).textContent = text;
        var row = element('div', 'nv-question-buttons', client);
        var buttons = texts.map(function (label, value) {
            var b = element('button', 'nv-message-ok', row);
            b.type = 'button';
            b.textContent = label;
            b.dataset.answer = value;
            b.addEventListener('click', function () { answer(value); });
            return b;
        });
        box.addEventListener('keydown', function (e) {
            if (e.key === 'Escape') {
                e.preventDefault();
                answer(escape);
            } else if (e.key === 'Tab') {
                e.preventDefault();
                var at = buttons.indexOf(document.activeElement);
                buttons[(at + (e.shiftKey ? buttons.length - 1 : 1)) % buttons.length].focus();
            }
        });
        layer.nvRestoreFocus = buttons[0];
        buttons[0].focus();
    }

    function selectText(handle, index) {
        var w = windows[handle];
        var box = w && w.controls[index];
        var edit = box && (box.nvEdit || box.nvFocusable);
        if (edit && edit.select)
            edit.select();
    }

    var opened = 0;
    function placeFile(name, bytes) {
        var folder = '/files/' + (++opened);
        FS.mkdirTree(folder);
        var path = folder + '/' + name;
        FS.writeFile(path, bytes);
        return path;
    }

    // f: the editor's file type, {description, extensions}, as WebHost.cpp reads its filter.
    function openFile(f) {
        navloreHost.lastFilter = f;
        choosing = true;
        if (navloreHost.files && navloreHost.files.open(f, placeFile, post))
            return;
        var input = element('input', 'nv-file-input', document.body);
        input.type = 'file';
        if (f.extensions.length)
            input.accept = f.extensions.join(',');
        var done = false;
        var finish = function (path) {
            if (done)
                return;
            done = true;
            input.remove();
            restoreFormFocus();
            post('file', 0, 0, path === null ? 0 : 1, path === null ? '' : path);
        };
        input.addEventListener('cancel', function () { finish(null); });
        input.addEventListener('change', function () {
            var file = input.files[0];
            if (!file) {
                finish(null);
                return;
            }
            file.arrayBuffer().then(function (buffer) {
                finish(placeFile(file.name, new Uint8Array(buffer)));
            }, function () { finish(null); });
        });
        input.click();
    }

    // A picture wanted: the page says which element (navloreHost.shot), the browser takes it and
    // answers with shotTaken(written).
    function requestShot(handle, file) {
        var target = handle === 0 ? (frame && frame.root) : (windows[handle] && windows[handle].element);
        navloreHost.shot = {file: file, element: target || null};
    }

    function shotTaken(written) {
        navloreHost.shot = null;
        post('shot', 0, 0, written ? 1 : 0);
    }

    // Unsaved edits: leaving or reloading the page asks first, as closing the window does.
    var unsaved = false;
    window.addEventListener('beforeunload', function (event) {
        if (!unsaved)
            return undefined;
        event.preventDefault();
        event.returnValue = '';
        return '';
    });

    function setUnsaved(value) {
        unsaved = value;
    }

    // A save dragged from the file manager onto the page opens as one dropped on the main window:
    // in the editor its name or content fits. Where the browser hands over the file's handle
    // (Chromium), the save is written in place like a picked one; elsewhere a save is a download.
    // Not while a dialog or message is open over the window, as on the desktop.
    function carriesFiles(event) {
        return frame && event.dataTransfer &&
            Array.prototype.indexOf.call(event.dataTransfer.types, 'Files') >= 0;
    }
    document.addEventListener('dragover', function (event) {
        if (!carriesFiles(event))
            return;
        event.preventDefault();
        event.dataTransfer.dropEffect = document.querySelector('.nv-layer') ? 'none' : 'copy';
    });
    document.addEventListener('drop', function (event) {
        if (!carriesFiles(event))
            return;
        event.preventDefault();
        var items = Array.prototype.filter.call(event.dataTransfer.items, function (item) {
            return item.kind === 'file';
        });
        if (!items.length || document.querySelector('.nv-layer'))
            return;
        // Both asked for at once: the items are gone once this handler returns.
        var handle = items[0].getAsFileSystemHandle ? items[0].getAsFileSystemHandle()
            .catch(function () { return null; }) : Promise.resolve(null);
        var file = items[0].getAsFile();
        if (!file)
            return;
        Promise.all([handle, file.arrayBuffer()]).then(function (got) {
            openGiven(file.name, new Uint8Array(got[1]), got[0]);
        });
    });

    // A save given to the page from outside (dropped, or launched): placed among the page's files,
    // kept with its handle where there is one, and opened on the main window.
    function openGiven(name, bytes, handle) {
        var path = placeFile(name, bytes);
        if (handle && handle.kind === 'file' && navloreHost.files)
            navloreHost.files.picked[path] = handle;
        post('drop', 0, 0, 0, path);
    }

    // The installed page is one of the system's programs for the three saves (the manifest's
    // file_handlers): a save opened with it comes through the launch queue with its handle, and
    // opens as if it had been dropped on the main window (the first of several, as with a drop),
    // so that a save writes it in place. It waits until the main window is there and no dialog
    // or message is open over it (the queue may call before the program runs); a later launch
    // replaces one still waiting. Browsers without the queue (Firefox) have none of this.
    var launched = null; // [name, bytes, handle]
    function openLaunched() {
        if (!launched || !frame || choosing || layers.length || document.querySelector('.nv-layer'))
            return;
        var given = launched;
        launched = null;
        openGiven(given[0], given[1], given[2]);
    }
    if ('launchQueue' in window && window.launchQueue &&
        typeof window.launchQueue.setConsumer === 'function') {
        window.launchQueue.setConsumer(function (params) {
            var handle = params && params.files && params.files[0];
            if (!handle || handle.kind !== 'file')
                return;
            handle.getFile().then(function (file) {
                return file.arrayBuffer().then(function (buffer) {
                    launched = [file.name, new Uint8Array(buffer), handle];
                    openLaunched();
                });
            }).catch(function (error) {
                console.error('launchQueue: ' + error);
            });
        });
    }

    function openFolder(folder) {
        if (navloreHost.files && navloreHost.files.showFolder)
            navloreHost.files.showFolder(folder);
    }

    return {
        measureFont: measureFont,
        createWindow: createWindow,
        destroyWindow: destroyWindow,
        updateControl: updateControl,
        setFocus: setFocus,
        setCaret: setCaret,
        createFrame: createFrame,
        setTitle: setTitle,
        closeFrame: closeFrame,
        messageBox: messageBox,
        question: question,
        selectText: selectText,
        openFile: openFile,
        openFolder: openFolder,
        pushLayer: pushLayer,
        popLayer: popLayer,
        setUnsaved: setUnsaved,
        unsaved: function () { return unsaved; },
        requestShot: requestShot,
        shotTaken: shotTaken,
        shot: null,
        painted: null,
        post: post,
        takeEvent: function () { return events.length ? events.shift() : null; },
        eventArrived: function () {
            if (events.length)
                return Promise.resolve();
            return new Promise(function (resolve) { wake = resolve; });
        },
        windows: windows,
        layers: layers,
    };
})();
Module['navloreHost'] = navloreHost;

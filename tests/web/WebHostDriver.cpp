// The host-conformance suite against the HTML host, in the page itself (tests.html?host_page_tests
// in headless Chromium): the person's hands are DOM events dispatched to the page's own elements
// (key presses, clicks, typed text and the input method's committed text for Hangul), their eyes
// the elements' state. Synthetic events carry no default action, so where a browser would act on
// its own (Space on a push button, an arrow key in a list box) the driver does what the browser
// does and lets the page's own listeners see the result.

#include "tests/hosts/HostDriver.h"

#include "hosts/web/WebHost.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <vector>

namespace {

// clang-format off
// Finding a control of the window last shown (or the main window's form), its field, the element
// with the focus, and pressing a key there.
EM_JS(void, navlore_test_setup, (), {
    Module.navloreTest = {
        box: function (id) {
            // Layers are searched from the last in document order back to the first, so an id
            // present in both the newest window and one beneath it resolves to the newest; null
            // when no layer holds it.
            var layers = document.querySelectorAll('.nv-dialog[data-handle], .nv-form[data-handle]');
            for (var i = layers.length - 1; i >= 0; --i) {
                var box = layers[i].querySelector('.nv-control[data-id="' + id + '"]');
                if (box)
                    return box;
            }
            return null;
        },
        field: function (box) {
            // The element that takes input is the box's edit if it has one, otherwise its
            // focusable element.
            return box ? (box.nvEdit || box.nvFocusable) : null;
        },
        target: function () {
            var a = document.activeElement;
            // With nothing focused, events go to the body, so every dispatch has a target.
            return a && a !== document.body ? a : document.body;
        },
        key: function (name, shift) {
            var target = Module.navloreTest.target();
            var event = new KeyboardEvent('keydown', {key: name, code: name === ' ' ? 'Space' : name,
                                                      shiftKey: shift, bubbles: true, cancelable: true});
            // dispatchEvent returns false when a listener called preventDefault on the cancelable
            // event; the page then handled the key and the browser defaults below are skipped.
            var handled = !target.dispatchEvent(event);
            if (handled)
                return;
            // What the browser itself does with the key.
            if (name === ' ' && target.tagName === 'BUTTON')
                target.click();
            if (target.tagName === 'INPUT' && target.type === 'text' &&
                (name === 'ArrowLeft' || name === 'ArrowRight')) {
                // The caret moves one place and is clamped to 0..length, collapsing any selection;
                // for example, ArrowRight at the end of "abc" (selectionStart 3) stays at 3.
                var at = Math.max(0, Math.min(target.value.length,
                                              target.selectionStart + (name === 'ArrowLeft' ? -1 : 1)));
                target.setSelectionRange(at, at);
            }
            if (target.tagName === 'SELECT' && (name === 'ArrowUp' || name === 'ArrowDown')) {
                // Stepping past the first or last option does nothing, and change is sent only
                // when the index actually moves.
                var next = target.selectedIndex + (name === 'ArrowUp' ? -1 : 1);
                if (next >= 0 && next < target.options.length) {
                    target.selectedIndex = next;
                    target.dispatchEvent(new Event('change', {bubbles: true}));
                }
            }
        },
    };
});

// Inserts one character over the current selection, or at the end when the field reports no
// selection, then places the caret after it and fires input. Composed text is wrapped in
// compositionstart and compositionend, as an input method commits it. Selects, buttons and
// elements without a value are left alone.
EM_JS(void, navlore_test_type_char, (const char* text, int composed), {
    var ch = UTF8ToString(text);
    var field = Module.navloreTest.target();
    if (!('value' in field) || field.tagName === 'SELECT' || field.tagName === 'BUTTON')
        return;
    var start = field.selectionStart === null ? field.value.length : field.selectionStart;
    var end = field.selectionEnd === null ? start : field.selectionEnd;
    if (composed)
        field.dispatchEvent(new CompositionEvent('compositionstart', {data: ""}));
    field.value = field.value.substring(0, start) + ch + field.value.substring(end);
    field.setSelectionRange(start + ch.length, start + ch.length);
    field.dispatchEvent(new InputEvent('input', {data: ch, inputType: 'insertText', bubbles: true,
                                                 isComposing: !!composed}));
    if (composed)
        field.dispatchEvent(new CompositionEvent('compositionend', {data: ch}));
});

// Radios are clicked through their label and buttons through their button element. Any other
// control with a field only receives focus, and an unknown id does nothing.
EM_JS(void, navlore_test_click, (int id), {
    var box = Module.navloreTest.box(id);
    if (!box)
        return;
    var kind = box.nvTemplate.kind;
    if (kind === 'radio')
        box.querySelector('label').click();
    else if (kind === 'button' || kind === 'defbutton')
        box.querySelector('button').click();
    else if (Module.navloreTest.field(box))
        Module.navloreTest.field(box).focus();
});

EM_JS(void, navlore_test_key, (const char* name, int shift), {
    Module.navloreTest.key(UTF8ToString(name), !!shift);
});

// The letter goes to the focused element in lower case as key and upper case in the code; for
// example, 'O' gives key "o" and code "KeyO". No browser default is performed afterwards.
EM_JS(void, navlore_test_ctrl, (int letter), {
    var ch = String.fromCharCode(letter);
    document.activeElement.dispatchEvent(new KeyboardEvent('keydown', {
        key: ch.toLowerCase(), code: 'Key' + ch.toUpperCase(), ctrlKey: true, bubbles: true,
        cancelable: true}));
});

// Same as the Ctrl form, but with altKey set.
EM_JS(void, navlore_test_alt, (int letter), {
    var ch = String.fromCharCode(letter);
    document.activeElement.dispatchEvent(new KeyboardEvent('keydown', {
        key: ch.toLowerCase(), code: 'Key' + ch.toUpperCase(), altKey: true, bubbles: true,
        cancelable: true}));
});

// Where the page drew the controls of the window shown last, by index, as {left, top, width,
// height} within its client area, after the client's own width and height; the count of numbers.
EM_JS(int, navlore_test_shown_rects, (int* out, int max), {
    var shown = document.querySelectorAll('.nv-dialog[data-handle], .nv-form[data-handle]');
    var w = shown.length ? Module.navloreHost.windows[shown[shown.length - 1].dataset.handle] : null;
    if (!w)
        return 0;
    var numbers = [];
    var client = w.client.getBoundingClientRect();
    numbers.push(Math.round(client.width), Math.round(client.height));
    w.controls.forEach(function (box) {
        // Each control adds four numbers relative to the client's top-left corner after the two
        // client numbers, so control n starts at index 2 + 4n. Only the first max numbers are
        // written into HEAP32 (out is a byte address, hence >> 2), and the count written is
        // returned.
        var r = box.getBoundingClientRect();
        numbers.push(Math.round(r.left - client.left), Math.round(r.top - client.top),
                     Math.round(r.width), Math.round(r.height));
    });
    for (var i = 0; i < numbers.length && i < max; ++i)
        HEAP32[(out >> 2) + i] = numbers[i];
    return Math.min(numbers.length, max);
});

// The text the page shows in control id.
EM_JS(char*, navlore_test_shown_text, (int id), {
    var box = Module.navloreTest.box(id);
    var text = "";
    if (box) {
        // Edits show their value; a combobox shows its edit's value, or else the selected option's
        // value or nothing; a listbox shows its selected option's value; any other kind shows its
        // text content. The result is malloc'd UTF-8 that takeText frees.
        var kind = box.nvTemplate.kind;
        if (kind === 'edit')
            text = box.nvFocusable.value;
        else if (kind === 'combobox')
            text = box.nvEdit ? box.nvEdit.value
                : (box.nvList.selectedIndex >= 0 ? box.nvList.options[box.nvList.selectedIndex].value : "");
        else if (kind === 'listbox')
            text = box.nvFocusable.selectedIndex >= 0
                ? box.nvFocusable.options[box.nvFocusable.selectedIndex].value : "";
        else
            text = box.textContent;
    }
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// What the page shows of control id: 0 the caret, 1 checked, 2 the entries, 3 the selection,
// 4 enabled, 5 visible.
EM_JS(int, navlore_test_shown_number, (int id, int what), {
    var box = Module.navloreTest.box(id);
    if (!box)
        return -1;
    var f = Module.navloreTest.field(box);
    var list = box.nvList || (f && f.tagName === 'SELECT' ? f : null);
    switch (what) {
    // Gives -1 when there is no field or the field has no caret position, as for a select, a
    // button or a radio.
    case 0: return f && f.selectionStart !== undefined && f.selectionStart !== null ? f.selectionStart : -1;
    // Only radio inputs report checked; every other kind gives 0.
    case 1: return f && f.type === 'radio' && f.checked ? 1 : 0;
    // Count and selection are -1 when the box has neither a list nor a select field.
    case 2: return list ? list.options.length : -1;
    case 3: return list ? list.selectedIndex : -1;
    // Enabled state is read from the page's nv-disabled class, not from the element's disabled
    // property.
    case 4: return box.classList.contains('nv-disabled') ? 0 : 1;
    // Only the inline display style counts here; hiding by a style sheet is not seen.
    case 5: return box.style.display === 'none' ? 0 : 1;
    }
    return -1;
});

// The nearest enclosing control of the focused element; -1 when focus lies outside every control.
EM_JS(int, navlore_test_focused_id, (), {
    var c = document.activeElement && document.activeElement.closest('.nv-control');
    return c ? Number(c.dataset.id) : -1;
});

// The main window: 0 its title, 1 the menu bar's titles (one a line), 2 whether the form fills
// the client area, 3 what the open-file dialogs showed as their file type.
EM_JS(char*, navlore_test_frame_text, (int what), {
    var text = "";
    if (what === 0) {
        text = document.title;
    } else if (what === 1) {
        text = Array.from(document.querySelectorAll('.nv-menu-title')).map(function (t) {
            return t.dataset.text;
        }).join('\n');
    } else if (what === 2) {
        var body = document.querySelector('.nv-frame-body');
        var form = body && body.querySelector('.nv-form');
        if (form) {
            var b = body.getBoundingClientRect(), f = form.getBoundingClientRect();
            // Requires exact equality of both bounding rectangles; when no form is in the frame
            // body the text stays empty, and the caller reads that as not filling.
            text = b.left === f.left && b.top === f.top && b.width === f.width
                && b.height === f.height ? 'fills' : 'differs';
        }
    } else if (what === 3) {
        // Filled only once navlore_test_answer_files has run; before that it is empty.
        text = (Module.navloreTest.fileTypes || []).join('\n');
    }
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Every open-file dialog from now on answers with path, as typed into it and opened.
EM_JS(void, navlore_test_answer_files, (const char* path), {
    var answer = UTF8ToString(path);
    Module.navloreTest.fileTypes = [];
    Module.navloreHost.files.open = function (filter, placeFile, post) {
        // Each dialog's filter description is recorded, then the answer is posted at once, so no
        // dialog is shown and the open completes with the given path.
        Module.navloreTest.fileTypes.push(filter.description);
        post('file', 0, 0, 1, answer);
        return true;
    };
});

// Removes every layer, frame and closed element and empties the host's layer list, so the next
// driver starts on a bare page.
EM_JS(void, navlore_test_clear_page, (), {
    document.querySelectorAll('.nv-layer, .nv-frame, .nv-closed').forEach(function (e) { e.remove(); });
    Module.navloreHost.layers.length = 0;
});
// clang-format on

std::string takeText(char* raw)
{
    // Null gives an empty string; the buffer comes from _malloc in the EM_JS functions and is
    // released here.
    std::string text(raw ? raw : "");
    std::free(raw);
    return text;
}

} // namespace

namespace navlore::test {
namespace {

// Drives a WebTestHost through the page's DOM for the conformance suite: actions go through the
// EM_JS helpers above, and every read comes back from the elements' state.
class WebHostDriver final : public HostDriver {
public:
    // Module.navloreTest must exist before any helper runs, because box, field, target and key all
    // live on it.
    WebHostDriver() { navlore_test_setup(); }
    // The host is released before the application it started, then the global host is cleared and
    // the page emptied of the windows this driver showed.
    ~WebHostDriver() override
    {
        m_host.reset();
        m_app.reset();
        setHost(nullptr);
        navlore_test_clear_page();
    }

    Host& host() override { return m_host->host(); }
    void show(Window& window) override { m_host->show(window); }
    void settle() override { drainWebEvents(); }

    void type(const std::string& text) override
    {
        // Characters are split by their UTF-8 lead byte: 0xF0 and above takes four bytes, 0xE0
        // three, 0xC0 two, anything else one. For example, a Hangul syllable with lead byte 0xED
        // goes as one three-byte character. Each non-ASCII character is sent as composed text, and
        // events settle after every character.
        for (std::size_t i = 0; i < text.size();) {
            std::size_t n = 1;
            const auto b = static_cast<unsigned char>(text[i]);
            if (b >= 0xF0)
                n = 4;
            else if (b >= 0xE0)
                n = 3;
            else if (b >= 0xC0)
                n = 2;
            const std::string ch = text.substr(i, n);
            navlore_test_type_char(ch.c_str(), b >= 0x80);
            settle();
            i += n;
        }
    }

    void click(int id) override { navlore_test_click(id); }

    void press(Key key) override
    {
        switch (key) {
        case Key::Tab:
            return navlore_test_key("Tab", 0);
        case Key::BackTab:
            // BackTab is Tab with Shift held.
            return navlore_test_key("Tab", 1);
        case Key::Enter:
            return navlore_test_key("Enter", 0);
        case Key::Escape:
            return navlore_test_key("Escape", 0);
        case Key::Space:
            return navlore_test_key(" ", 0);
        case Key::Up:
            return navlore_test_key("ArrowUp", 0);
        case Key::Down:
            return navlore_test_key("ArrowDown", 0);
        case Key::Left:
            return navlore_test_key("ArrowLeft", 0);
        case Key::Right:
            return navlore_test_key("ArrowRight", 0);
        }
    }

    std::string shownText(int id) override { return takeText(navlore_test_shown_text(id)); }
    int shownCaret(int id) override { return navlore_test_shown_number(id, 0); }
    bool shownChecked(int id) override { return navlore_test_shown_number(id, 1) == 1; }
    int shownCount(int id) override { return navlore_test_shown_number(id, 2); }
    int shownSelection(int id) override { return navlore_test_shown_number(id, 3); }
    bool shownEnabled(int id) override { return navlore_test_shown_number(id, 4) == 1; }
    bool shownVisible(int id) override { return navlore_test_shown_number(id, 5) == 1; }
    int focusedId() override { return navlore_test_focused_id(); }

    std::vector<PixelRect> shownRects() override
    {
        const auto numbers = rectNumbers();
        std::vector<PixelRect> out;
        // The first two numbers belong to the client and are skipped; a trailing group of fewer
        // than four numbers is dropped.
        for (std::size_t i = 2; i + 3 < numbers.size(); i += 4)
            out.push_back({numbers[i], numbers[i + 1], numbers[i + 2], numbers[i + 3]});
        return out;
    }
    PixelRect shownClient() override
    {
        const auto numbers = rectNumbers();
        // The client rectangle is put at the origin; it is empty when the page returned fewer than
        // two numbers, for example with no window shown.
        return numbers.size() >= 2 ? PixelRect{0, 0, numbers[0], numbers[1]} : PixelRect{};
    }
    FontMeasure measure(const DialogTemplate& t, int dpi) override
    {
        return measurePageFont(pageFontCss(t, dpi));
    }

    int runModal(CDialog& dialog, const std::function<void()>& whenShown) override
    {
        // The hook runs whenShown only for this dialog, and it is cleared afterwards because it
        // captures dialog and whenShown by reference, and those do not outlive this call.
        m_host->onDialogShown([&](CDialog& shown) {
            if (&shown == &dialog)
                whenShown();
        });
        const int result = host().runModal(dialog);
        m_host->onDialogShown(nullptr);
        return result;
    }

    CWinApp* startApp(std::unique_ptr<CWinApp> app) override
    {
        m_app = std::move(app);
        // The driver keeps ownership of the app, so it outlives the host's use of it; null when
        // the host fails to start it.
        return m_host->start(*m_app) ? m_app.get() : nullptr;
    }
    std::string mainTitle() override { return takeText(navlore_test_frame_text(0)); }
    std::vector<std::string> menuBarTitles() override
    {
        std::vector<std::string> titles;
        const auto text = takeText(navlore_test_frame_text(1));
        std::size_t start = 0;
        // Empty text gives no titles; "File\nEdit" gives two, the last taken up to the end of the
        // text.
        while (start <= text.size() && !text.empty()) {
            const auto end = text.find('\n', start);
            titles.push_back(text.substr(start, end == std::string::npos ? end : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return titles;
    }
    bool formFillsClientArea() override { return takeText(navlore_test_frame_text(2)) == "fills"; }
    void answerOpenFileDialogs(const std::string& path) override
    {
        navlore_test_answer_files(path.c_str());
    }
    std::vector<std::string> openFileDialogTypes() override
    {
        const auto text = takeText(navlore_test_frame_text(3));
        // Any recorded types come back as a single string, joined by newlines when there were
        // several dialogs.
        return text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text};
    }
    void pressCtrl(char letter) override { navlore_test_ctrl(letter); }
    void pressAlt(char letter) override { navlore_test_alt(letter); }
    int runMainLoop() override { return m_host->runMainLoop(); }

private:
    static std::vector<int> rectNumbers()
    {
        // Room for 256 controls plus the two client numbers; further controls are cut off, and the
        // vector shrinks to the count the page wrote.
        std::vector<int> numbers(4 * 256 + 2);
        numbers.resize(static_cast<std::size_t>(
            navlore_test_shown_rects(numbers.data(), static_cast<int>(numbers.size()))));
        return numbers;
    }

    std::unique_ptr<WebTestHost> m_host = std::make_unique<WebTestHost>();
    std::unique_ptr<CWinApp> m_app;
};

// Registers this driver as the "Web" instance of the host-conformance suite.
INSTANTIATE_TEST_SUITE_P(Hosts, HostConformance,
                         testing::Values(HostDriverFactory{
                             "Web", [] { return std::unique_ptr<HostDriver>(new WebHostDriver); }}),
                         hostName);

} // namespace
} // namespace navlore::test

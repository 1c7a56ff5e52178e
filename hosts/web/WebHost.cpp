#include "hosts/web/WebHost.h"

#include "hosts/web/WebFileAccess.h"

#include "core/Backup.h"
#include "core/Json.h"
#include "framework/Framework.h"
#include "framework/HostRules.h"
#include "framework/Resources.h"
#include "framework/Window.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The page's side (web-host.js): every call takes and gives UTF-8 text, JSON for structures.
// clang-format off
EM_JS(void, navlore_js_create_window, (int handle, const char* json), {
    Module.navloreHost.createWindow(handle, JSON.parse(UTF8ToString(json)));
});
// What the dialog units are computed from, measured in the font css as the page draws it: the
// width of letters in one run, the widest digit, the cell's height (FontMeasure, in that order).
EM_JS(void, navlore_js_measure_font, (const char* css, const char* letters, int* out), {
    var m = Module.navloreHost.measureFont(UTF8ToString(css), UTF8ToString(letters));
    HEAP32[out >> 2] = m[0];
    HEAP32[(out >> 2) + 1] = m[1];
    HEAP32[(out >> 2) + 2] = m[2];
});
EM_JS(void, navlore_js_destroy_window, (int handle), {
    Module.navloreHost.destroyWindow(handle);
});
EM_JS(void, navlore_js_control, (int handle, int index, const char* json), {
    Module.navloreHost.updateControl(handle, index, JSON.parse(UTF8ToString(json)));
});
EM_JS(void, navlore_js_focus, (int handle, int index), {
    Module.navloreHost.setFocus(handle, index);
});
EM_JS(void, navlore_js_caret, (int handle, int index, int position), {
    Module.navloreHost.setCaret(handle, index, position);
});
EM_JS(void, navlore_js_create_frame, (int handle, const char* json), {
    Module.navloreHost.createFrame(handle, JSON.parse(UTF8ToString(json)));
});
EM_JS(void, navlore_js_title, (const char* title), {
    Module.navloreHost.setTitle(UTF8ToString(title));
});
EM_JS(void, navlore_js_close_frame, (), {
    Module.navloreHost.closeFrame();
});
EM_JS(void, navlore_js_message_box, (const char* text, const char* caption), {
    Module.navloreHost.messageBox(UTF8ToString(text), UTF8ToString(caption));
});
// The buttons' texts in order (JSON), and the one Esc and the close box press; the answer comes
// back as the index of the button pressed.
EM_JS(void, navlore_js_question, (const char* text, const char* caption, const char* buttons, int escape), {
    Module.navloreHost.question(UTF8ToString(text), UTF8ToString(caption),
                                JSON.parse(UTF8ToString(buttons)), escape);
});
EM_JS(void, navlore_js_select_text, (int handle, int index), {
    Module.navloreHost.selectText(handle, index);
});
// The editor's file type: {description, extensions}.
EM_JS(void, navlore_js_open_file, (const char* fileType), {
    Module.navloreHost.openFile(JSON.parse(UTF8ToString(fileType)));
});
// Whether the page holds edits not yet saved: then leaving the page asks first.
EM_JS(void, navlore_js_unsaved, (int unsaved), {
    Module.navloreHost.setUnsaved(unsaved !== 0);
});
// A file the program wrote for the person (an export), handed to the browser as a download.
EM_JS(void, navlore_js_hand_over, (const char* path), {
    Module.navloreHost.files.handOver(UTF8ToString(path));
});
// After each event: what it changed in the per-user folders goes to the page's storage.
EM_JS(void, navlore_js_persist_soon, (), {
    Module.navloreHost.files.persistSoon();
});
EM_JS(void, navlore_js_open_folder, (const char* folder), {
    Module.navloreHost.openFolder(UTF8ToString(folder));
});
// The next event of the page as "kind\twindow\tid\tvalue\ttext", or null when none waits.
EM_JS(char*, navlore_js_take_event, (), {
    var e = Module.navloreHost.takeEvent();
    if (e === null)
        return 0;
    var size = lengthBytesUTF8(e) + 1;
    var text = _malloc(size);
    stringToUTF8(e, text, size);
    return text;
});
// Asks the page for a picture of the main window (handle 0) or a dialog, written as file.
EM_JS(void, navlore_js_request_shot, (int handle, const char* file), {
    Module.navloreHost.requestShot(handle, UTF8ToString(file));
});
// Waits until an event waits (the page stays live meanwhile).
EM_ASYNC_JS(void, navlore_js_wait_event, (), {
    await Module.navloreHost.eventArrived();
});
// clang-format on

namespace navlore {

namespace {

std::string quoted(const std::string& text)
{
    return jsonString(text);
}

std::string stylesJson(const std::vector<std::string>& styles)
{
    std::string out = "[";
    for (std::size_t i = 0; i < styles.size(); ++i)
        out += (i ? "," : "") + quoted(styles[i]);
    return out + "]";
}

} // namespace

std::string pageFontCss(const DialogTemplate& t, int dpi)
{
    // The template's font where the machine has it; Hangul it lacks from the page's own font.
    return std::to_string(fontPixels(t, dpi)) + "px \"" + t.fontName +
           "\", \"Navlore Hangul\", sans-serif";
}

FontMeasure measurePageFont(const std::string& css)
{
    int out[3] = {};
    navlore_js_measure_font(css.c_str(), std::string(kDialogUnitLetters).c_str(), out);
    return {out[0], out[1], out[2]};
}

namespace {

// A control's state, with what a screen reader calls it (AccessibleNames).
std::string controlJson(const Window& window, const AccessibleNames& names, int index)
{
    const auto& c = window.controls()[static_cast<std::size_t>(index)];
    std::string out = "{\"text\":" + quoted(shownStaticText(c)) +
                      ",\"name\":" + quoted(names.name(window, index)) +
                      ",\"description\":" + quoted(names.description(window, index)) +
                      ",\"enabled\":" + (c.enabled ? "true" : "false") +
                      ",\"visible\":" + (c.visible ? "true" : "false") +
                      ",\"checked\":" + (c.checked ? "true" : "false") +
                      ",\"selection\":" + std::to_string(c.selection) + ",\"items\":[";
    for (std::size_t i = 0; i < c.items.size(); ++i)
        out += (i ? "," : "") + quoted(c.items[i]);
    return out + "]}";
}

std::string rectJson(const PixelRect& r)
{
    return "{\"left\":" + std::to_string(r.x) + ",\"top\":" + std::to_string(r.y) +
           ",\"width\":" + std::to_string(r.width) + ",\"height\":" + std::to_string(r.height) +
           "}";
}

std::string windowJson(const Window& window, bool child)
{
    const auto& t = window.dialogTemplate();
    const std::string css = pageFontCss(t, kPageDpi);
    const DialogUnits du = dialogUnits(measurePageFont(css));
    std::string out = "{\"id\":" + std::to_string(t.id) + ",\"caption\":" + quoted(t.caption) +
                      ",\"client\":" + rectJson(du.client(t)) + ",\"font\":" + quoted(css) +
                      ",\"baseY\":" + std::to_string(du.baseY) +
                      ",\"styles\":" + stylesJson(t.styles) +
                      ",\"child\":" + (child ? "true" : "false") + ",\"controls\":[";
    const auto& controls = window.controls();
    const AccessibleNames names(t);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto& c = controls[i];
        const auto& ct = *c.tmpl;
        out += std::string(i ? "," : "") + "{\"kind\":\"" + controlKindName(c.kind) +
               "\",\"id\":" + std::to_string(c.id) + ",\"rect\":" + rectJson(du.rect(ct)) +
               ",\"styles\":" + stylesJson(ct.styles) +
               ",\"limit\":" + std::to_string(c.limitBytes) +
               ",\"state\":" + controlJson(window, names, static_cast<int>(i)) + "}";
    }
    return out + "]}";
}

std::string iconJson()
{
    std::string out = "[";
    const auto pixels = appIconPixels(32);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        out += (i ? "," : "") + std::to_string(pixels[i]);
    return out + "]";
}

std::string menuJson(const std::vector<MenuItem>& items)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        out += std::string(i ? "," : "") + "{\"text\":" + quoted(item.text) +
               ",\"command\":" + std::to_string(item.command);
        if (item.isPopup())
            out += ",\"items\":" + menuJson(item.items);
        out += "}";
    }
    return out + "]";
}

// A key as the browser names it: KeyboardEvent.code for letters and digits (the key's place,
// whatever the keyboard's layout or the input method makes of it), KeyboardEvent.key for the rest.
std::string browserKey(int key)
{
    if (key >= 'A' && key <= 'Z')
        return std::string("Key") + static_cast<char>(key);
    if (key >= '0' && key <= '9')
        return std::string("Digit") + static_cast<char>(key);
    if (key >= static_cast<int>(NamedKey::F1) && key < static_cast<int>(NamedKey::F1) + 24)
        return "F" + std::to_string(key - static_cast<int>(NamedKey::F1) + 1);
    switch (static_cast<NamedKey>(key)) {
    case NamedKey::Backspace:
        return "Backspace";
    case NamedKey::Delete:
        return "Delete";
    case NamedKey::Insert:
        return "Insert";
    case NamedKey::Enter:
        return "Enter";
    case NamedKey::Escape:
        return "Escape";
    case NamedKey::Tab:
        return "Tab";
    default:
        return {};
    }
}

std::string acceleratorsJson(const CFrameWnd& frame)
{
    std::string out = "[";
    bool first = true;
    for (const auto& [chord, command] : frameAccelerators(frame)) {
        out += std::string(first ? "" : ",") + "{\"key\":" + quoted(browserKey(chord.key)) +
               ",\"ctrl\":" + (chord.ctrl ? "true" : "false") +
               ",\"shift\":" + (chord.shift ? "true" : "false") +
               ",\"alt\":" + (chord.alt ? "true" : "false") +
               ",\"edit\":" + (editAction(command) ? "true" : "false") +
               ",\"command\":" + std::to_string(command) + "}";
        first = false;
    }
    return out + "]";
}

// Characters (UTF-16 units) of UTF-8 text, as the page counts them for the caret.
std::size_t utf16Length(const std::string& utf8)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if ((b & 0xC0) != 0x80)
            n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

// One window shown in the page: its handle there, and the window's changes passed on.
class WebWindow final : public WindowObserver {
public:
    WebWindow(Window& window, int handle, bool child) : m_window(window), m_handle(handle)
    {
        m_window.setObserver(this);
        navlore_js_create_window(m_handle, windowJson(window, child).c_str());
    }
    ~WebWindow() override
    {
        m_window.setObserver(nullptr);
        navlore_js_destroy_window(m_handle);
    }
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    Window& window() { return m_window; }
    int handle() const { return m_handle; }

    void controlChanged(int index) override
    {
        show(index);
        // A label, unit or group title that changed renames the controls that show it.
        for (const int named : m_names.shownIn(index))
            show(named);
    }
    // The control the person is typing into (-1: none): what the window shows there meanwhile
    // (the input limit cut the text) is the person's, the caret at the end of what was kept.
    void setTyping(int index) { m_typing = index; }
    void focusChanged(int index) override { navlore_js_focus(m_handle, index); }
    void textSelected(int index) override { navlore_js_select_text(m_handle, index); }

    void show(int index)
    {
        const auto& c = m_window.controls()[static_cast<std::size_t>(index)];
        navlore_js_control(m_handle, index, controlJson(m_window, m_names, index).c_str());
        if (c.hasEditField()) {
            const auto change = index == m_typing ? TextChange::ByPerson : TextChange::ByProgram;
            navlore_js_caret(m_handle, index, caretAfter(change, utf16Length(c.text)));
        }
    }

private:
    Window& m_window;
    const AccessibleNames m_names{m_window.dialogTemplate()};
    int m_handle;
    int m_typing = -1;
};

class WebHost final : public Host, public SnapshotCamera {
public:
    explicit WebHost(bool snapshots) : m_snapshots(snapshots)
    {
        // The page's copies of the files the person picks or drops (web-host.js, placeFile):
        // placed anew on every visit.
        setTransientSaveFolder("/files");
    }

    void messageBox(const std::string& text, const std::string& caption) override
    {
        if (m_snapshots)
            return tellQuietly(text);
        navlore_js_message_box(text.c_str(), caption.c_str());
        m_answered = false;
        while (!m_answered && !m_quit)
            nextEvent();
    }

    Answer question(const std::string& text, const std::string& caption,
                    QuestionButtons buttons) override
    {
        if (m_snapshots)
            return askQuietly(text);
        const QuestionBox rule = questionBox(buttons);
        std::string texts = "[";
        int escape = 0;
        for (std::size_t i = 0; i < rule.buttons.size(); ++i) {
            texts += (i ? "," : "") + quoted(std::string(rule.buttons[i].text));
            if (rule.buttons[i].answer == rule.onEscape)
                escape = static_cast<int>(i);
        }
        navlore_js_question(text.c_str(), caption.c_str(), (texts + "]").c_str(), escape);
        m_answered = false;
        m_pressed = escape;
        while (!m_answered && !m_quit)
            nextEvent();
        return m_pressed >= 0 && m_pressed < static_cast<int>(rule.buttons.size())
                   ? rule.buttons[static_cast<std::size_t>(m_pressed)].answer
                   : rule.onEscape;
    }

    std::optional<std::string> openFileDialog(const std::string& filter) override
    {
        const auto type = openFileFilters(filter).front();
        std::string extensions = "[";
        for (const auto& e : patternExtensions(type.pattern))
            extensions += (extensions.size() > 1 ? "," : "") + quoted(e);
        navlore_js_open_file(("{\"description\":" + quoted(type.description) +
                              ",\"extensions\":" + extensions + "]}")
                                 .c_str());
        m_fileAnswer.reset();
        m_answered = false;
        while (!m_answered && !m_quit)
            nextEvent();
        return m_fileAnswer;
    }

    // The page cannot name a place on the person's disk: the file is written in the page's memory
    // and handed to the browser as a download once the command that asked for it is done (the
    // browser asks where, or puts it in the downloads folder).
    std::optional<std::string> saveFileDialog(const std::string& filter,
                                              const std::string& suggestedName) override
    {
        (void)filter;
        const auto slash = suggestedName.find_last_of("/\\");
        auto name = slash == std::string::npos ? suggestedName : suggestedName.substr(slash + 1);
        if (name.empty() || name == "." || name == "..")
            name = "navlore.txt";
        std::error_code ec;
        std::filesystem::create_directories(kHandedOverFolder, ec);
        const auto path = std::string(kHandedOverFolder) + "/" + name;
        std::filesystem::remove(path, ec);
        m_handOver = path;
        return path;
    }

    int runModal(CDialog& dialog) override
    {
        WebWindow shown(dialog, ++m_lastHandle, false);
        m_windows[shown.handle()] = &shown;
        dialog.startModal();
        if (m_dialogShown)
            m_dialogShown(dialog);
        while (!dialog.ended() && !m_quit)
            nextEvent();
        m_windows.erase(shown.handle());
        return dialog.result();
    }

    void showFrame(CFrameWnd& frame) override
    {
        m_frame = &frame;
        navlore_js_create_frame(
            0, ("{\"title\":" + quoted(frame.title()) + ",\"menu\":" + menuJson(frameMenu(frame)) +
                ",\"accelerators\":" + acceleratorsJson(frame) + ",\"icon\":" + iconJson() + "}")
                   .c_str());
        if (auto* view = frame.view()) {
            m_form = std::make_unique<WebWindow>(*view, ++m_lastHandle, true);
            m_windows[m_form->handle()] = m_form.get();
            // The main window starts with the focus on its first tab stop, as the desktop's do.
            if (const int first = nextTabStop(*view, -1, true); first >= 0 && view->focusId() < 0)
                view->setFocus(view->controls()[static_cast<std::size_t>(first)].id);
        }
    }

    void titleChanged(CFrameWnd& frame) override { navlore_js_title(frame.title().c_str()); }

    void closeFrame(CFrameWnd&) override
    {
        m_frameClosed = true;
        navlore_js_close_frame();
    }

    bool openFolder(const std::string& folder) override
    {
        navlore_js_open_folder(folder.c_str());
        return true;
    }

    bool frameClosed() const { return m_frameClosed; }

    void remember(WebWindow* shown) { m_windows[shown->handle()] = shown; }
    void forgetShown(WebWindow* shown)
    {
        if (shown)
            m_windows.erase(shown->handle());
    }

    // Snapshots: the page draws, the browser takes the picture (the tests, through Selenium) and
    // answers with a "shot" event whose value says whether it was written.
    bool shootMainWindow(const std::string& file) override { return shoot(0, file); }
    void onDialogShown(std::function<void(CDialog&)> shown) override
    {
        m_dialogShown = std::move(shown);
    }
    bool shootDialog(CDialog& dialog, const std::string& file) override
    {
        for (const auto& [handle, shown] : m_windows)
            if (&shown->window() == &dialog)
                return shoot(handle, file);
        return false;
    }

    void forgetFrame()
    {
        if (m_form)
            m_windows.erase(m_form->handle());
        m_form.reset();
        m_frame = nullptr;
    }

    // Takes one event, waiting for it when none waits.
    void nextEvent()
    {
        while (!takeEvent())
            navlore_js_wait_event();
    }

    // Takes one waiting event; false when none waits.
    bool takeEvent()
    {
        char* raw = navlore_js_take_event();
        if (!raw)
            return false;
        std::string event(raw);
        std::free(raw);
        handle(event);
        handOverWritten();
        tellUnsaved();
        navlore_js_persist_soon();
        return true;
    }

private:
    static constexpr const char* kHandedOverFolder = "/files/handed-over";

    // The file of the last save-file dialog, when the command has written it.
    void handOverWritten()
    {
        if (!m_handOver)
            return;
        const auto path = *std::exchange(m_handOver, std::nullopt);
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            navlore_js_hand_over(path.c_str());
    }

    // The main window's document or an open save dialog holds edits not yet saved.
    void tellUnsaved()
    {
        bool unsaved =
            m_frame && !m_frameClosed && m_frame->document() && m_frame->document()->IsModified();
        for (const auto& [handle, shown] : m_windows) {
            if (const auto* dialog = dynamic_cast<const CSaveDialog*>(&shown->window()))
                unsaved = unsaved || dialog->isModified();
        }
        if (unsaved != m_unsavedTold) {
            m_unsavedTold = unsaved;
            navlore_js_unsaved(unsaved ? 1 : 0);
        }
    }

    void handle(const std::string& event)
    {
        // kind \t window \t id \t value \t text
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (int k = 0; k < 4; ++k) {
            const auto tab = event.find('\t', start);
            if (tab == std::string::npos)
                return;
            fields.push_back(event.substr(start, tab - start));
            start = tab + 1;
        }
        const std::string text = event.substr(start);
        const std::string& kind = fields[0];
        const int handle = std::atoi(fields[1].c_str());
        const int id = std::atoi(fields[2].c_str());
        const int value = std::atoi(fields[3].c_str());

        if (kind == "shot") {
            m_answered = true;
            m_shotWritten = value != 0;
            return;
        }
        if (kind == "answer") {
            m_answered = true;
            m_pressed = value;
            return;
        }
        if (kind == "ok") {
            m_answered = true;
            return;
        }
        if (kind == "file") {
            m_answered = true;
            if (value)
                m_fileAnswer = text;
            return;
        }
        if (kind == "command") {
            if (m_frame && !m_frameClosed)
                m_frame->OnCommand(id);
            return;
        }
        if (kind == "drop") {
            // A save dropped on the page, placed among the page's files.
            if (m_frame && !m_frameClosed && !text.empty())
                m_frame->OnDropFiles({text});
            return;
        }
        const auto found = m_windows.find(handle);
        if (found == m_windows.end())
            return;
        WebWindow& shown = *found->second;
        Window& window = shown.window();
        const int index = window.indexOf(id);
        auto* dialog = dynamic_cast<CDialog*>(&window);
        if (kind == "click") {
            window.userClick(id);
        } else if (kind == "type") {
            shown.setTyping(index);
            window.userType(id, text);
        } else if (kind == "select") {
            window.userSelect(id, value);
        } else if (kind == "focus") {
            window.userFocus(id);
            return;
        } else if (kind == "key") {
            key(shown, text, index, value != 0, dialog);
            return;
        } else if (kind == "close") {
            if (dialog)
                dialog->closeBox();
            return;
        }
        if (index < 0 || !m_windows.count(handle))
            return;
        // What the toolkit shows may differ from what the window kept (the input limit, a
        // second click on a radio button): bring those controls back in step.
        for (const int i : controlsToResync(window, index))
            shown.show(i);
        shown.setTyping(-1);
    }

    void key(WebWindow& shown, const std::string& name, int index, bool shift, CDialog* dialog)
    {
        static const std::pair<std::string_view, WindowKey> names[] = {
            {"tab", WindowKey::Tab},   {"up", WindowKey::Up},       {"down", WindowKey::Down},
            {"left", WindowKey::Left}, {"right", WindowKey::Right}, {"enter", WindowKey::Enter},
            {"escape", WindowKey::Escape}};
        Window& window = shown.window();
        KeyRoute route;
        // "alt+c": Alt with a letter, for the control whose text marks it.
        if (name.size() == 5 && name.starts_with("alt+")) {
            route = routeMnemonic(window, name[4]);
        } else {
            const auto found = std::find_if(std::begin(names), std::end(names),
                                            [&](const auto& n) { return n.first == name; });
            if (found == std::end(names))
                return;
            const WindowKey which =
                found->second == WindowKey::Tab && shift ? WindowKey::BackTab : found->second;
            route = routeKey(window, index, which);
        }
        const auto idAt = [&](int i) { return window.controls()[static_cast<std::size_t>(i)].id; };
        switch (route.what) {
        case KeyRoute::Do::Focus:
            // The person's own move: the window is told, and the page moves the focus.
            window.userFocus(idAt(route.index));
            shown.focusChanged(route.index);
            if (route.selectText)
                shown.textSelected(route.index);
            break;
        case KeyRoute::Do::CheckRadio:
            window.userFocus(idAt(route.index));
            shown.focusChanged(route.index);
            window.userClick(idAt(route.index));
            for (const int i : controlsToResync(window, route.index))
                shown.show(i);
            break;
        case KeyRoute::Do::Click:
            window.userClick(idAt(route.index));
            break;
        case KeyRoute::Do::DialogEnter:
            if (dialog)
                dialog->keyEnter();
            break;
        case KeyRoute::Do::DialogEscape:
            if (dialog)
                dialog->keyEscape();
            break;
        default:
            break;
        }
    }

    bool shoot(int handle, const std::string& file)
    {
        navlore_js_request_shot(handle, file.c_str());
        m_answered = false;
        m_shotWritten = false;
        while (!m_answered && !m_quit)
            nextEvent();
        return m_shotWritten;
    }

    bool m_snapshots;
    std::function<void(CDialog&)> m_dialogShown;
    bool m_shotWritten = false;
    CFrameWnd* m_frame = nullptr;
    std::unique_ptr<WebWindow> m_form;
    std::map<int, WebWindow*> m_windows;
    int m_lastHandle = 0;
    bool m_frameClosed = false;
    bool m_quit = false;
    bool m_answered = false;
    int m_pressed = 0; // the button of the question being answered
    std::optional<std::string> m_fileAnswer;
    std::optional<std::string> m_handOver;
    bool m_unsavedTold = false;
};

WebHost* g_webHost = nullptr;

} // namespace

struct WebTestHost::Impl {
    WebHost host{false};
    std::unique_ptr<WebWindow> shown;
    int lastHandle = 100000;
};

WebTestHost::WebTestHost() : m_impl(std::make_unique<Impl>())
{
    g_webHost = &m_impl->host;
    setFileAccess(&webFileAccess());
}

WebTestHost::~WebTestHost()
{
    m_impl->host.forgetShown(m_impl->shown.get());
    m_impl->shown.reset();
    m_impl->host.forgetFrame();
    setFileAccess(nullptr);
    if (g_webHost == &m_impl->host)
        g_webHost = nullptr;
}

Host& WebTestHost::host()
{
    return m_impl->host;
}

void WebTestHost::show(Window& window)
{
    m_impl->host.forgetShown(m_impl->shown.get());
    m_impl->shown.reset();
    m_impl->shown = std::make_unique<WebWindow>(window, ++m_impl->lastHandle, false);
    m_impl->host.remember(m_impl->shown.get());
}

void WebTestHost::onDialogShown(std::function<void(CDialog&)> shown)
{
    m_impl->host.onDialogShown(std::move(shown));
}

bool WebTestHost::start(CWinApp& app)
{
    setHost(&m_impl->host);
    return app.InitInstance();
}

int WebTestHost::runMainLoop()
{
    runWebEvents(nullptr);
    return 0;
}

void runWebEvents(const Window* modal)
{
    if (!g_webHost)
        return;
    const auto* dialog = dynamic_cast<const CDialog*>(modal);
    while (dialog ? !dialog->ended() : !g_webHost->frameClosed())
        g_webHost->nextEvent();
}

void drainWebEvents()
{
    if (g_webHost)
        while (g_webHost->takeEvent()) {
        }
}

} // namespace navlore

extern "C" int navlore_run_web(int, char**, navlore::CWinApp& app,
                               const navlore::RunOptions& options)
{
    using namespace navlore;
    WebHost host(options.mode == RunMode::Snapshot);
    g_webHost = &host;
    setHost(&host);
    setFileAccess(&webFileAccess());
    int code = 0;
    if (!app.InitInstance())
        code = 1;
    else if (options.mode == RunMode::Snapshot)
        code = runSnapshots(app, options.folder, host);
    else if (options.mode == RunMode::Interactive)
        runWebEvents(nullptr);
    host.forgetFrame();
    setFileAccess(nullptr);
    setHost(nullptr);
    g_webHost = nullptr;
    return code;
}

#include "hosts/win32/Win32Host.h"
#include "hosts/win32/Win32Resources.h"

#include "framework/Framework.h"
#include "framework/HostEntry.h"
#include "framework/HostRules.h"
#include "framework/Resources.h"
#include "framework/Window.h"

// After the framework's headers: <windows.h> makes IDOK and IDCANCEL macros.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <commdlg.h>
#include <objbase.h>
#include <oleacc.h>
#include <shellapi.h>
#include <wincodec.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

namespace navlore {

std::wstring widen(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(const std::wstring& utf16)
{
    if (utf16.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

namespace {

// The system DLLs that only some runs need (the open-file dialog's, COM's for it and the PNG
// encoder) are loaded when first needed, from the system folder, so that a start that needs
// neither does not pay for loading them.
FARPROC systemProc(const wchar_t* dll, const char* name)
{
    wchar_t folder[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder) + L"\\" + dll;
    HMODULE module = LoadLibraryW(path.c_str());
    return module ? GetProcAddress(module, name) : nullptr;
}

template <class F> F systemFunction(const wchar_t* dll, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(systemProc(dll, name)));
}

// COM on this thread (a single-threaded apartment), started on first use and kept until the
// process ends.
bool comReady()
{
    static const bool ready = [] {
        using Init = HRESULT(WINAPI*)(LPVOID, DWORD);
        const auto init = systemFunction<Init>(L"ole32.dll", "CoInitializeEx");
        if (!init)
            return false;
        const HRESULT hr = init(nullptr, COINIT_APARTMENTTHREADED);
        // Already initialised on this thread, in any apartment, is as good.
        return SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
    }();
    return ready;
}

HRESULT createComObject(REFCLSID clsid, REFIID iid, void** out)
{
    using Create = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
    static const auto create = systemFunction<Create>(L"ole32.dll", "CoCreateInstance");
    if (!comReady() || !create)
        return E_FAIL;
    return create(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, out);
}

} // namespace

namespace {

std::wstring windowText(HWND hwnd)
{
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

std::wstring listText(HWND list, UINT lenMsg, UINT textMsg, int i)
{
    const auto n = SendMessageW(list, lenMsg, static_cast<WPARAM>(i), 0);
    if (n < 0)
        return {};
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    SendMessageW(list, textMsg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// The program's icon from navlore.exe's resources (navlore-win32.rc), in the size Windows uses at
// this DPI for a large icon (window frames' Alt+Tab, the About box) or a small one (title bars).
HICON appIcon(bool large)
{
    static HICON icons[2] = {};
    HICON& icon = icons[large ? 1 : 0];
    if (!icon) {
        const int size = GetSystemMetrics(large ? SM_CXICON : SM_CXSMICON);
        icon =
            static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_NAVLORE),
                                          IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    }
    return icon;
}

// A dialog template's font at dpi, with the dialog units it gives (the framework's rule, from
// the font as GDI measures it).
struct DialogFont {
    HFONT font = nullptr;
    DialogUnits units;

    int x(int du) const { return units.x(du); }
    int y(int du) const { return units.y(du); }
};

LOGFONTW templateLogFont(const DialogTemplate& t, int dpi)
{
    LOGFONTW lf{};
    lf.lfHeight = -fontPixels(t, dpi);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = HANGUL_CHARSET;
    const std::wstring face = widen(t.fontName);
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    return lf;
}

FontMeasure measureIn(HFONT font)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    const std::wstring letters = widen(std::string(kDialogUnitLetters));
    SIZE size{};
    GetTextExtentPoint32W(dc, letters.c_str(), static_cast<int>(letters.size()), &size);
    FontMeasure measure;
    measure.letters = static_cast<int>(size.cx);
    for (wchar_t d = L'0'; d <= L'9'; ++d) {
        SIZE one{};
        GetTextExtentPoint32W(dc, &d, 1, &one);
        measure.widestDigit = std::max(measure.widestDigit, static_cast<int>(one.cx));
    }
    measure.cellHeight = tm.tmHeight;
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return measure;
}

DialogFont dialogFontAt(const DialogTemplate& t, int dpi)
{
    const LOGFONTW lf = templateLogFont(t, dpi);
    DialogFont out;
    out.font = CreateFontIndirectW(&lf);
    out.units = dialogUnits(measureIn(out.font));
    return out;
}

// The DPI a window is drawn at: its screen's where Windows knows it (Windows 10 1607 and later),
// else the system's.
int windowDpi(HWND hwnd)
{
    using GetDpi = UINT(WINAPI*)(HWND);
    static const auto get = reinterpret_cast<GetDpi>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (get) {
        if (const UINT dpi = get(hwnd))
            return static_cast<int>(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The text of a single-line edit starts a pixel inside its border (at 96 DPI), as with Windows'
// Latin fonts, not the wider margins Windows gives an edit with a Korean font.
void setEditMargins(HWND edit, int dpi)
{
    const int margin = MulDiv(1, dpi, 96);
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
}

// Windows 10 1703 and later scale a dialog by themselves when its window changes DPI; the
// dialogs here are laid out again from their templates instead. Looked up at run time: older
// Windows have no such call.
void keepDialogManagerFromScaling(HWND dialog)
{
    using SetBehavior = BOOL(WINAPI*)(HWND, int, int);
    static const auto set = reinterpret_cast<SetBehavior>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetDialogDpiChangeBehavior")));
    constexpr int kDisableAll = 1; // DDC_DISABLE_ALL
    if (set)
        set(dialog, kDisableAll, kDisableAll);
}

// Writes DLGTEMPLATEEX data: words, with strings in UTF-16 and each item on a DWORD boundary.
class TemplateWriter {
public:
    void word(WORD w) { m_data.push_back(w); }
    void dword(DWORD d)
    {
        word(LOWORD(d));
        word(HIWORD(d));
    }
    void text(const std::wstring& s)
    {
        for (const wchar_t ch : s)
            word(static_cast<WORD>(ch));
        word(0);
    }
    std::vector<WORD> take() { return std::move(m_data); }

private:
    std::vector<WORD> m_data;
};

DWORD controlStyle(const DialogTemplate& dialog, std::size_t index)
{
    const ControlTemplate& t = dialog.controls[index];
    DWORD style = WS_CHILD;
    if (!t.hasStyle("hidden"))
        style |= WS_VISIBLE;
    if (t.hasStyle("disabled"))
        style |= WS_DISABLED;
    // The dialog manager's groups are the framework's: arrow keys in a radio group never leave it.
    if (startsGroup(dialog, index))
        style |= WS_GROUP;
    if (t.hasStyle("tabstop"))
        style |= WS_TABSTOP;
    if (t.hasStyle("border"))
        style |= WS_BORDER;
    if (t.hasStyle("vscroll"))
        style |= WS_VSCROLL;
    if (t.hasStyle("hscroll"))
        style |= WS_HSCROLL;
    switch (t.kind) {
    case ControlKind::Static:
        style |= SS_LEFT;
        break;
    case ControlKind::Icon:
        style |= SS_ICON;
        break;
    case ControlKind::Edit:
        style |= ES_LEFT;
        if (t.hasStyle("autohscroll"))
            style |= ES_AUTOHSCROLL;
        if (t.hasStyle("multiline"))
            style |= ES_MULTILINE;
        if (t.hasStyle("readonly"))
            style |= ES_READONLY;
        break;
    case ControlKind::Button:
        style |= BS_PUSHBUTTON;
        break;
    case ControlKind::DefButton:
        style |= BS_DEFPUSHBUTTON;
        break;
    case ControlKind::Radio:
        style |= BS_AUTORADIOBUTTON;
        break;
    case ControlKind::GroupBox:
        style |= BS_GROUPBOX;
        break;
    case ControlKind::ListBox:
        if (t.hasStyle("notify"))
            style |= LBS_NOTIFY;
        if (t.hasStyle("nointegralheight"))
            style |= LBS_NOINTEGRALHEIGHT;
        if (t.hasStyle("sort"))
            style |= LBS_SORT;
        break;
    case ControlKind::ComboBox:
        style |= t.hasStyle("droplist") ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
        if (t.hasStyle("autohscroll"))
            style |= CBS_AUTOHSCROLL;
        if (t.hasStyle("sort"))
            style |= CBS_SORT;
        break;
    }
    return style;
}

const wchar_t* controlClass(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Edit:
        return L"Edit";
    case ControlKind::Static:
    case ControlKind::Icon:
        return L"Static";
    case ControlKind::ListBox:
        return L"ListBox";
    case ControlKind::ComboBox:
        return L"ComboBox";
    default:
        return L"Button"; // buttons, radio buttons, group boxes
    }
}

} // namespace

FontMeasure measureTemplateFont(const DialogTemplate& t, int dpi)
{
    const LOGFONTW lf = templateLogFont(t, dpi);
    const HFONT font = CreateFontIndirectW(&lf);
    const FontMeasure measure = measureIn(font);
    DeleteObject(font);
    return measure;
}

std::vector<unsigned short> buildDialogTemplate(const DialogTemplate& t, bool child)
{
    DWORD style = DS_SETFONT;
    DWORD exStyle = 0;
    if (child) {
        style |= WS_CHILD | DS_CONTROL;
        exStyle |= WS_EX_CONTROLPARENT;
    } else {
        style |= WS_POPUP | DS_CENTER;
        if (t.hasStyle("caption"))
            style |= WS_CAPTION;
        if (t.hasStyle("sysmenu"))
            style |= WS_SYSMENU;
        if (t.hasStyle("modalframe"))
            style |= DS_MODALFRAME;
    }
    TemplateWriter w;
    w.word(1);      // dlgVer
    w.word(0xFFFF); // signature
    w.dword(0);     // helpID
    w.dword(exStyle);
    w.dword(style);
    w.word(0); // no controls: the view makes them (DialogView::makeControls)
    w.word(0); // x
    w.word(0); // y
    w.word(static_cast<WORD>(t.cx));
    w.word(static_cast<WORD>(t.cy));
    w.word(0); // no menu
    w.word(0); // the standard dialog class
    w.text(widen(t.caption));
    w.word(static_cast<WORD>(t.fontPoints > 0 ? t.fontPoints : 9));
    w.word(FW_NORMAL);
    w.word(static_cast<WORD>(HANGUL_CHARSET << 8)); // italic = 0, charset
    w.text(widen(t.fontName));
    return w.take();
}

// --- What a screen reader is told ---

// The name, description and role a screen reader reads for one control, put over the standard
// object Windows makes for it. Windows would name an edit, list or combo box by the static made
// just before it, which is not its label where a template lists its labels apart from their
// fields (the main form's three name fields), and under Wine a list or combo box by nothing; a
// button or radio button by its own text, not its group's title. The rest (value, state, places,
// children) is the standard object's. The texts are taken when the object is asked for: a screen
// reader asks again when it is told that the name changed (EVENT_OBJECT_NAMECHANGE).
// (__uuidof, not IID_IAccessible and the like: MinGW's oleacc import library has a symbol of that
// name that is no GUID, and a program that links it gets that one.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor" // released through Release() only
class NamedAccessible final : public IAccessible {
public:
    NamedAccessible(IAccessible* inner, std::wstring name, std::wstring description, long role)
        : m_inner(inner), m_name(std::move(name)), m_description(std::move(description)),
          m_role(role)
    {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IDispatch)) ||
            IsEqualIID(iid, __uuidof(IAccessible))) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // The children and the window: the standard object's. Nothing else, so that this object
        // is the one marshalled to a screen reader in another process.
        if (IsEqualIID(iid, __uuidof(IEnumVARIANT)) || IsEqualIID(iid, __uuidof(IOleWindow)))
            return m_inner->QueryInterface(iid, out);
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_refs); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = InterlockedDecrement(&m_refs);
        if (left == 0) {
            m_inner->Release();
            delete this;
        }
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override
    {
        return m_inner->GetTypeInfoCount(n);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID lcid, ITypeInfo** info) override
    {
        return m_inner->GetTypeInfo(i, lcid, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT n, LCID lcid,
                                            DISPID* ids) override
    {
        return m_inner->GetIDsOfNames(iid, names, n, lcid, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* info,
                                     UINT* arg) override
    {
        return m_inner->Invoke(id, iid, lcid, flags, params, result, info, arg);
    }

    // IAccessible: the control's own name, description and role; the rest as Windows gives it.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override
    {
        if (!isSelf(child))
            return m_inner->get_accName(child, out);
        return text(m_name, out);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override
    {
        if (!isSelf(child) || m_description.empty())
            return m_inner->get_accDescription(child, out);
        return text(m_description, out);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override
    {
        if (!isSelf(child))
            return m_inner->get_accRole(child, out);
        if (!out)
            return E_POINTER;
        out->vt = VT_I4;
        out->lVal = m_role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override
    {
        return m_inner->get_accParent(out);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override
    {
        return m_inner->get_accChildCount(n);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override
    {
        return m_inner->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override
    {
        return m_inner->get_accValue(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override
    {
        return m_inner->get_accState(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override
    {
        return m_inner->get_accHelp(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return m_inner->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override
    {
        return m_inner->get_accKeyboardShortcut(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override
    {
        return m_inner->get_accFocus(out);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override
    {
        return m_inner->get_accSelection(out);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override
    {
        return m_inner->get_accDefaultAction(child, out);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        return m_inner->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* cx, long* cy,
                                          VARIANT child) override
    {
        return m_inner->accLocation(x, y, cx, cy, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* out) override
    {
        return m_inner->accNavigate(dir, start, out);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override
    {
        return m_inner->accHitTest(x, y, out);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return m_inner->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return m_inner->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return m_inner->put_accValue(child, value);
    }

private:
    ~NamedAccessible() = default;
    static bool isSelf(const VARIANT& child)
    {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }
    static HRESULT text(const std::wstring& s, BSTR* out)
    {
        using Alloc = BSTR(WINAPI*)(const OLECHAR*, UINT);
        static const auto alloc = systemFunction<Alloc>(L"oleaut32.dll", "SysAllocStringLen");
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (s.empty())
            return S_FALSE;
        if (!alloc)
            return E_FAIL;
        *out = alloc(s.data(), static_cast<UINT>(s.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    IAccessible* m_inner;
    std::wstring m_name;
    std::wstring m_description;
    long m_role;
    LONG m_refs = 1;
};
#pragma GCC diagnostic pop

long msaaRole(ControlKind kind)
{
    switch (accessibleRole(kind)) {
    case AccessibleRole::Label:
        return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::Graphic:
        return ROLE_SYSTEM_GRAPHIC;
    case AccessibleRole::Edit:
        return ROLE_SYSTEM_TEXT;
    case AccessibleRole::PushButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::RadioButton:
        return ROLE_SYSTEM_RADIOBUTTON;
    case AccessibleRole::Grouping:
        return ROLE_SYSTEM_GROUPING;
    case AccessibleRole::List:
        return ROLE_SYSTEM_LIST;
    case AccessibleRole::ComboBox:
        return ROLE_SYSTEM_COMBOBOX;
    }
    return ROLE_SYSTEM_CLIENT;
}

// The answer to WM_GETOBJECT for a control's client object: Windows' standard object for it with
// the name, description and role given; 0 (let the control answer) where oleacc cannot be had.
LRESULT namedObject(HWND hwnd, WPARAM wp, const std::wstring& name, const std::wstring& description,
                    long role)
{
    using CreateStd = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
    using FromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    static const auto createStd =
        systemFunction<CreateStd>(L"oleacc.dll", "CreateStdAccessibleObject");
    static const auto fromObject = systemFunction<FromObject>(L"oleacc.dll", "LresultFromObject");
    if (!comReady() || !createStd || !fromObject)
        return 0;
    IAccessible* inner = nullptr;
    if (FAILED(createStd(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                         reinterpret_cast<void**>(&inner))) ||
        !inner)
        return 0;
    auto* named = new NamedAccessible(inner, name, description, role);
    const LRESULT result = fromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(named));
    named->Release();
    return result < 0 ? 0 : result;
}

// One framework window shown as a Windows dialog. Lives as long as its dialog window.
class DialogView final : public WindowObserver {
public:
    DialogView(Window& window, bool child)
        : m_window(window), m_names(window.dialogTemplate()), m_child(child)
    {}

    static INT_PTR CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static DialogView* of(HWND hwnd);
    // The view whose dialog holds hwnd (the dialog itself or any window inside it).
    static DialogView* holding(HWND hwnd);
    static void noteFocus();
    // Tab and Shift+Tab in a dialog: handled (true) by the framework's tab order.
    static bool tabKey(const MSG& msg);

    HWND hwnd() const { return m_hwnd; }
    HWND control(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_controls.size())
                   ? m_controls[static_cast<std::size_t>(index)]
                   : nullptr;
    }

    // Lays the dialog out again from its template at dpi: the template's font at that DPI, and
    // every control where the dialog manager would put it with that font's dialog units.
    void layOut(int dpi);

    void controlChanged(int index) override
    {
        sync(index);
        // A label, unit or group title that changed renames the controls that show it; a screen
        // reader that hears of it asks for the name again.
        for (const int named : m_names.shownIn(index)) {
            if (HWND c = control(named))
                NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, c, OBJID_CLIENT, CHILDID_SELF);
        }
    }
    void focusChanged(int index) override
    {
        if (HWND c = control(index); c && m_hwnd)
            SendMessageW(m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(c), TRUE);
    }
    void textSelected(int index) override
    {
        if (HWND c = control(index))
            SendMessageW(c, EM_SETSEL, 0, -1);
    }
    void windowEnded() override
    {
        // Wakes the dialog's loop, which ends it.
        if (m_hwnd)
            PostMessageW(m_hwnd, WM_NULL, 0, 0);
    }

private:
    void init(HWND hwnd);
    void makeControls(const DialogFont& f);
    void apply(const DialogFont& f, int dpi);
    void sizeToTemplate(const DialogFont& f);
    void setMargins(int dpi);
    void command(int id, int code, HWND from);
    int indexOf(HWND control) const;
    template <class F> void userAction(int index, F&& action);
    void syncAll();
    void sync(int index);
    // Every control that takes the focus answers a screen reader's WM_GETOBJECT with the name
    // the host rules give it (AccessibleNames).
    void nameForScreenReader(int index);
    static LRESULT CALLBACK namedControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    Window& m_window;
    const AccessibleNames m_names;
    bool m_child;
    HWND m_hwnd = nullptr;
    std::vector<HWND> m_controls;
    bool m_syncing = false;
    int m_acting = -1; // the control the person is acting on, -1 for none
    int m_focusIndex = -1;
    HFONT m_font = nullptr; // the controls' font, or null for the dialog's own
};

namespace {
std::vector<DialogView*> g_views;
// --quit-on-paint: the main loop ends once the main window (the frame or its form) has painted.
bool g_quitOnFirstPaint = false;

void mainWindowPainted()
{
    if (g_quitOnFirstPaint) {
        g_quitOnFirstPaint = false;
        PostQuitMessage(0);
    }
}
HWND g_lastFocus = nullptr;
// The controls that answer WM_GETOBJECT themselves: their view, index and own window procedure.
struct NamedControl {
    DialogView* view;
    int index;
    WNDPROC proc;
};
std::unordered_map<HWND, NamedControl> g_namedControls;
} // namespace

DialogView* DialogView::of(HWND hwnd)
{
    for (auto* v : g_views) {
        if (v->m_hwnd == hwnd)
            return v;
    }
    return nullptr;
}

DialogView* DialogView::holding(HWND hwnd)
{
    const HWND desktop = GetDesktopWindow();
    for (HWND h = hwnd; h && h != desktop; h = GetAncestor(h, GA_PARENT)) {
        if (auto* v = of(h))
            return v;
    }
    return nullptr;
}

void DialogView::noteFocus()
{
    // A person moving the focus (a click, Tab, the arrow keys) moves the window's focus too.
    const HWND focus = GetFocus();
    if (focus == g_lastFocus)
        return;
    g_lastFocus = focus;
    auto* view = holding(focus);
    if (!view)
        return;
    for (std::size_t i = 0; i < view->m_controls.size(); ++i) {
        const HWND c = view->m_controls[i];
        if (c && (c == focus || IsChild(c, focus))) {
            if (view->m_focusIndex != static_cast<int>(i)) {
                view->m_focusIndex = static_cast<int>(i);
                view->m_window.userFocus(view->m_window.controls()[i].id);
            }
            return;
        }
    }
}

// Tab and Shift+Tab move the focus by the framework's rules (routeKey): the tab stops in
// template order, a radio group entered at its checked button (the dialog manager under Wine
// enters it at its first). The dialog manager still sets the focus, so that an edit reached this
// way has its text selected.
bool DialogView::tabKey(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || (GetKeyState(VK_CONTROL) & 0x8000) ||
        (GetKeyState(VK_MENU) & 0x8000))
        return false;
    auto* view = holding(msg.hwnd);
    if (!view ||
        (SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) &
         (DLGC_WANTTAB | DLGC_WANTALLKEYS)))
        return false;
    int current = -1;
    for (std::size_t i = 0; i < view->m_controls.size(); ++i) {
        const HWND c = view->m_controls[i];
        if (c && (c == msg.hwnd || IsChild(c, msg.hwnd)))
            current = static_cast<int>(i);
    }
    const auto route = routeKey(view->m_window, current,
                                GetKeyState(VK_SHIFT) & 0x8000 ? WindowKey::BackTab : WindowKey::Tab);
    if (HWND target = route.what == KeyRoute::Do::Focus ? view->control(route.index) : nullptr)
        SendMessageW(view->m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
    return true;
}

void DialogView::init(HWND hwnd)
{
    m_hwnd = hwnd;
    g_views.push_back(this);
    // The controls are made here, each at its place in the units of the font this program lays
    // dialogs out with (dialogFontAt) and given that font once: the dialog manager would place
    // them with the font's own units, and a second layout would move and re-font every one.
    const int dpi = windowDpi(hwnd);
    DialogFont f = dialogFontAt(m_window.dialogTemplate(), dpi);
    if (!f.font) {
        // No such font to be had: the dialog's own, in its own units.
        RECT units{0, 0, 4, 8};
        MapDialogRect(hwnd, &units);
        f.units = {units.right, units.bottom};
    }
    makeControls(f);
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_window.controls()[i].kind == ControlKind::Icon && m_controls[i])
            SendMessageW(m_controls[i], STM_SETICON, reinterpret_cast<WPARAM>(appIcon(true)), 0);
    }
    setMargins(dpi);
    sizeToTemplate(f);
    m_font = f.font;
    syncAll();
    m_window.setObserver(this);
}

void DialogView::makeControls(const DialogFont& f)
{
    const DialogTemplate& t = m_window.dialogTemplate();
    const HFONT font =
        f.font ? f.font : reinterpret_cast<HFONT>(SendMessageW(m_hwnd, WM_GETFONT, 0, 0));
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // In template order, each below the one before: the order of Tab and of the radio groups.
    m_controls.assign(t.controls.size(), nullptr);
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& ct = t.controls[i];
        // As the dialog manager makes a dialog's controls: a border is the sunken 3D edge.
        DWORD style = controlStyle(t, i);
        DWORD exStyle = WS_EX_NOPARENTNOTIFY;
        if (style & WS_BORDER) {
            style &= ~static_cast<DWORD>(WS_BORDER);
            exStyle |= WS_EX_CLIENTEDGE;
        }
        const HWND c = CreateWindowExW(
            exStyle, controlClass(ct.kind),
            ct.kind == ControlKind::Icon ? L"" : widen(ct.text).c_str(), style, f.x(ct.x),
            f.y(ct.y), f.x(ct.cx), f.y(ct.cy), m_hwnd,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<DWORD>(ct.id))), instance,
            nullptr);
        if (c && font)
            SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        m_controls[i] = c;
        nameForScreenReader(static_cast<int>(i));
    }
}

void DialogView::nameForScreenReader(int index)
{
    const HWND c = control(index);
    const ControlKind kind = m_window.controls()[static_cast<std::size_t>(index)].kind;
    if (!c || kind == ControlKind::Static || kind == ControlKind::Icon ||
        kind == ControlKind::GroupBox)
        return;
    const auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(c, GWLP_WNDPROC));
    g_namedControls[c] = {this, index, proc};
    SetWindowLongPtrW(c, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&namedControlProc));
}

LRESULT CALLBACK DialogView::namedControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    const auto it = g_namedControls.find(hwnd);
    if (it == g_namedControls.end())
        return DefWindowProcW(hwnd, msg, wp, lp);
    const NamedControl named = it->second;
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(named.proc));
        g_namedControls.erase(it);
    } else if (msg == WM_GETOBJECT && static_cast<LONG>(lp) == OBJID_CLIENT) {
        const Window& w = named.view->m_window;
        const auto& names = named.view->m_names;
        if (const LRESULT r =
                namedObject(hwnd, wp, widen(names.name(w, named.index)),
                            widen(names.description(w, named.index)),
                            msaaRole(w.controls()[static_cast<std::size_t>(named.index)].kind)))
            return r;
    }
    return CallWindowProcW(named.proc, hwnd, msg, wp, lp);
}

int DialogView::indexOf(HWND control) const
{
    const auto it = std::find(m_controls.begin(), m_controls.end(), control);
    return it == m_controls.end() ? -1 : static_cast<int>(it - m_controls.begin());
}

// Runs a person's action on control index (-1: the dialog itself), then brings back in step what
// the window does not report (controlsToResync): an edit whose input limit cut the text, a radio
// button that Windows checked or cleared on its own.
template <class F> void DialogView::userAction(int index, F&& action)
{
    const int outer = m_acting;
    m_acting = index;
    action();
    // The action may have closed the window (a dialog that ended stays until its loop ends).
    if (std::find(g_views.begin(), g_views.end(), this) == g_views.end())
        return;
    for (const int i : controlsToResync(m_window, index))
        sync(i);
    m_acting = outer;
}

void DialogView::command(int id, int code, HWND from)
{
    auto* dialog = m_child ? nullptr : dynamic_cast<CDialog*>(&m_window);
    const int index = from ? indexOf(from) : -1;
    if (index < 0) {
        // Enter or Esc with no button of that id in the template.
        if (dialog && (id == IDOK || id == IDCANCEL))
            userAction(-1, [&] { dialog->dispatch(id, Notify::Clicked); });
        return;
    }
    const auto& c = m_window.controls()[static_cast<std::size_t>(index)];
    const int cid = c.id;
    switch (c.kind) {
    case ControlKind::Edit:
        if (code == EN_CHANGE)
            userAction(index, [&] { m_window.userType(cid, narrow(windowText(from))); });
        break;
    case ControlKind::Button:
    case ControlKind::DefButton:
    case ControlKind::Radio:
        if (code == BN_CLICKED) {
            userAction(index, [&] {
                // Esc sends the cancel button's command even while that button is disabled.
                if (!m_window.userClick(cid) && cid == IDCANCEL && dialog)
                    dialog->keyEscape();
            });
        }
        break;
    case ControlKind::ListBox:
        if (code == LBN_SELCHANGE) {
            const int sel = static_cast<int>(SendMessageW(from, LB_GETCURSEL, 0, 0));
            userAction(index, [&] { m_window.userSelect(cid, sel); });
        }
        break;
    case ControlKind::ComboBox:
        if (code == CBN_SELCHANGE) {
            const int sel = static_cast<int>(SendMessageW(from, CB_GETCURSEL, 0, 0));
            userAction(index, [&] { m_window.userSelect(cid, sel); });
        } else if (code == CBN_EDITCHANGE) {
            userAction(index, [&] { m_window.userType(cid, narrow(windowText(from))); });
        }
        break;
    default:
        break;
    }
}

void DialogView::syncAll()
{
    for (std::size_t i = 0; i < m_controls.size(); ++i)
        sync(static_cast<int>(i));
}

// Shows the state of one control. Notifications that Windows sends while the program's change
// is applied are not the person's and go nowhere.
void DialogView::sync(int index)
{
    const HWND h = control(index);
    if (!h)
        return;
    const auto& c = m_window.controls()[static_cast<std::size_t>(index)];
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    const std::wstring text = widen(c.text);
    switch (c.kind) {
    case ControlKind::Icon:
        break;
    case ControlKind::Edit:
        if (windowText(h) != text) {
            SetWindowTextW(h, text.c_str());
            const int caret = caretAfter(
                index == m_acting ? TextChange::ByPerson : TextChange::ByProgram, text.size());
            SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(caret), caret);
        }
        break;
    case ControlKind::Radio:
        if (windowText(h) != text)
            SetWindowTextW(h, text.c_str());
        if ((SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED) != c.checked)
            SendMessageW(h, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case ControlKind::ListBox:
    case ControlKind::ComboBox: {
        const bool list = c.kind == ControlKind::ListBox;
        const UINT count = list ? LB_GETCOUNT : CB_GETCOUNT;
        bool same = SendMessageW(h, count, 0, 0) == static_cast<LRESULT>(c.items.size());
        for (std::size_t i = 0; same && i < c.items.size(); ++i) {
            same = listText(h, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN,
                            list ? LB_GETTEXT : CB_GETLBTEXT,
                            static_cast<int>(i)) == widen(c.items[i]);
        }
        if (!same) {
            SendMessageW(h, WM_SETREDRAW, FALSE, 0);
            SendMessageW(h, list ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
            for (const auto& item : c.items) {
                const auto w = widen(item);
                SendMessageW(h, list ? LB_ADDSTRING : CB_ADDSTRING, 0,
                             reinterpret_cast<LPARAM>(w.c_str()));
            }
            SendMessageW(h, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(h, nullptr, TRUE);
        }
        // A combo box's edit field: what it shows, and where its caret is, before a change of
        // selection replaces its text.
        const bool withEdit = c.isComboWithEdit();
        const std::wstring shown = withEdit ? windowText(h) : std::wstring();
        DWORD editStart = 0;
        DWORD editEnd = 0;
        if (withEdit)
            SendMessageW(h, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&editStart),
                         reinterpret_cast<LPARAM>(&editEnd));
        const UINT getSel = list ? LB_GETCURSEL : CB_GETCURSEL;
        bool touched = false;
        if (!same || SendMessageW(h, getSel, 0, 0) != c.selection) {
            SendMessageW(h, list ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(c.selection),
                         0);
            touched = true;
        }
        if (withEdit && windowText(h) != text) {
            SetWindowTextW(h, text.c_str());
            touched = true;
        }
        if (withEdit && touched) {
            // The person's own text put back (their typing emptied the selection): the caret
            // stays where it was, so that typing goes on in order. A new text: as an edit's.
            if (shown == text) {
                SendMessageW(h, CB_SETEDITSEL, 0, MAKELPARAM(editStart, editEnd));
            } else {
                const int caret = caretAfter(
                    index == m_acting ? TextChange::ByPerson : TextChange::ByProgram, text.size());
                SendMessageW(h, CB_SETEDITSEL, 0, MAKELPARAM(caret, caret));
            }
        }
        break;
    }
    case ControlKind::Static:
        if (c.tmpl && c.tmpl->hasStyle("multiline")) {
            std::wstring lines = widen(shownStaticText(c));
            for (std::size_t at = 0; (at = lines.find(L'\n', at)) != std::wstring::npos; at += 2)
                lines.replace(at, 1, L"\r\n");
            if (windowText(h) != lines)
                SetWindowTextW(h, lines.c_str());
            break;
        }
        if (windowText(h) != text)
            SetWindowTextW(h, text.c_str());
        break;
    default: // buttons, group boxes
        if (windowText(h) != text)
            SetWindowTextW(h, text.c_str());
        break;
    }
    if ((IsWindowEnabled(h) != FALSE) != c.enabled)
        EnableWindow(h, c.enabled);
    if (((GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0) != c.visible)
        ShowWindow(h, c.visible ? SW_SHOWNA : SW_HIDE);
    m_syncing = wasSyncing;
}

void DialogView::layOut(int dpi)
{
    const DialogFont f = dialogFontAt(m_window.dialogTemplate(), dpi);
    if (f.font)
        apply(f, dpi);
}

void DialogView::apply(const DialogFont& f, int dpi)
{
    const DialogTemplate& t = m_window.dialogTemplate();
    for (std::size_t i = 0; i < m_controls.size() && i < t.controls.size(); ++i) {
        const HWND c = m_controls[i];
        if (!c)
            continue;
        const ControlTemplate& ct = t.controls[i];
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(f.font), FALSE);
        SetWindowPos(c, nullptr, f.x(ct.x), f.y(ct.y), f.x(ct.cx), f.y(ct.cy),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    setMargins(dpi);
    sizeToTemplate(f);
    if (m_font)
        DeleteObject(m_font);
    m_font = f.font;
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

// The dialog's size from the template in f's units; a dialog of its own keeps its centre.
void DialogView::sizeToTemplate(const DialogFont& f)
{
    const DialogTemplate& t = m_window.dialogTemplate();
    RECT r{0, 0, f.x(t.cx), f.y(t.cy)};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_EXSTYLE)));
    RECT was;
    GetWindowRect(m_hwnd, &was);
    if (was.right - was.left == r.right - r.left && was.bottom - was.top == r.bottom - r.top)
        return;
    if (m_child) {
        SetWindowPos(m_hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        const int x = (was.left + was.right - (r.right - r.left)) / 2;
        const int y = (was.top + was.bottom - (r.bottom - r.top)) / 2;
        SetWindowPos(m_hwnd, nullptr, x, y, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void DialogView::setMargins(int dpi)
{
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        const HWND c = m_controls[i];
        if (!c)
            continue;
        const auto kind = m_window.controls()[i].kind;
        if (kind == ControlKind::Edit && !(GetWindowLongW(c, GWL_STYLE) & ES_MULTILINE)) {
            setEditMargins(c, dpi);
        } else if (kind == ControlKind::ComboBox) {
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            if (GetComboBoxInfo(c, &info) && info.hwndItem && info.hwndItem != c)
                setEditMargins(info.hwndItem, dpi);
        }
    }
}

INT_PTR CALLBACK DialogView::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* view = reinterpret_cast<DialogView*>(lp);
        SetWindowLongPtrW(hwnd, DWLP_USER, lp);
        view->init(hwnd);
        const int focus = view->m_window.indexOf(view->m_window.focusId());
        if (HWND c = view->control(focus)) {
            SendMessageW(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(c), TRUE);
            return FALSE;
        }
        return TRUE;
    }
    auto* view = reinterpret_cast<DialogView*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (!view)
        return FALSE;
    switch (msg) {
    case WM_PAINT:
        if (view->m_child)
            mainWindowPainted();
        return FALSE;
    case WM_DPICHANGED:
        // A dialog of its own moved to a screen of another DPI: laid out at that DPI, where
        // Windows suggests.
        if (!view->m_child) {
            view->layOut(HIWORD(wp));
            const auto* suggested = reinterpret_cast<const RECT*>(lp);
            SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        if (!view->m_syncing)
            view->command(static_cast<int>(static_cast<short>(LOWORD(wp))), HIWORD(wp),
                          reinterpret_cast<HWND>(lp));
        return TRUE;
    case WM_CLOSE:
        if (auto* dialog = dynamic_cast<CDialog*>(&view->m_window); dialog && !view->m_child) {
            if (!dialog->ended())
                view->userAction(-1, [&] { dialog->closeBox(); });
        }
        return TRUE;
    case WM_NCDESTROY: {
        SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        if (view->m_window.observer() == view)
            view->m_window.setObserver(nullptr);
        g_views.erase(std::remove(g_views.begin(), g_views.end(), view), g_views.end());
        if (g_lastFocus && !IsWindow(g_lastFocus))
            g_lastFocus = nullptr;
        // The controls are gone: the font they were given can go too.
        if (view->m_font)
            DeleteObject(view->m_font);
        delete view;
        return FALSE;
    }
    default:
        return FALSE;
    }
}

HWND createDialogView(Window& window, HWND parent, bool child)
{
    const auto data = buildDialogTemplate(window.dialogTemplate(), child);
    auto* view = new DialogView(window, child);
    HWND hwnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                           reinterpret_cast<LPCDLGTEMPLATEW>(data.data()), parent,
                                           &DialogView::proc, reinterpret_cast<LPARAM>(view));
    if (!hwnd) // WM_INITDIALOG never came
        delete view;
    else
        keepDialogManagerFromScaling(hwnd);
    return hwnd;
}

HWND controlWindow(HWND dialog, int index)
{
    auto* view = DialogView::of(dialog);
    return view ? view->control(index) : nullptr;
}

namespace {

constexpr wchar_t kFrameClass[] = L"NavloreFrame";

// The Win32 host's state; one host at a time.
struct HostState {
    CFrameWnd* frame = nullptr;
    HWND frameHwnd = nullptr;
    HWND formHwnd = nullptr;
    HACCEL accelerators = nullptr;
    HWND savedFocus = nullptr;
    std::function<void(CDialog&, HWND)> dialogShownHook;
};

HostState* g_state = nullptr;

// The frame takes the form's size; the menu bar may wrap, so the client area is measured again.
void fitFrameToForm(HostState& s)
{
    RECT form;
    GetWindowRect(s.formHwnd, &form);
    const int cx = form.right - form.left;
    const int cy = form.bottom - form.top;
    SetWindowPos(s.formHwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r{0, 0, cx, cy};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongW(s.frameHwnd, GWL_STYLE)),
                       GetMenu(s.frameHwnd) != nullptr, 0);
    SetWindowPos(s.frameHwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(s.frameHwnd, &client);
    if (client.bottom != cy || client.right != cx)
        SetWindowPos(s.frameHwnd, nullptr, 0, 0, r.right - r.left + cx - client.right,
                     r.bottom - r.top + cy - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Every message of every loop goes through here: the main window's accelerators, Tab by the
// framework's tab order, the dialog manager's keys (arrows in radio groups, Enter, Esc) for the
// dialog that holds the target.
void dispatchOne(MSG& msg)
{
    if (g_state && g_state->frameHwnd && g_state->accelerators &&
        (msg.hwnd == g_state->frameHwnd || IsChild(g_state->frameHwnd, msg.hwnd)) &&
        TranslateAcceleratorW(g_state->frameHwnd, g_state->accelerators, &msg))
        return;
    if (DialogView::tabKey(msg)) {
        DialogView::noteFocus();
        return;
    }
    if (auto* view = DialogView::holding(msg.hwnd); view && IsDialogMessageW(view->hwnd(), &msg)) {
        DialogView::noteFocus();
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    DialogView::noteFocus();
}

HWND ownerWindow()
{
    HWND active = GetActiveWindow();
    if (active && IsWindowEnabled(active))
        return active;
    return g_state ? g_state->frameHwnd : nullptr;
}

// An accelerator of the main window as the accelerator table takes it.
ACCEL acceleratorOf(const KeyChord& chord, int command)
{
    ACCEL out{};
    out.fVirt = FVIRTKEY | (chord.ctrl ? FCONTROL : 0) | (chord.shift ? FSHIFT : 0) |
                (chord.alt ? FALT : 0);
    switch (static_cast<NamedKey>(chord.key)) {
    case NamedKey::Backspace:
        out.key = VK_BACK;
        break;
    case NamedKey::Delete:
        out.key = VK_DELETE;
        break;
    case NamedKey::Insert:
        out.key = VK_INSERT;
        break;
    case NamedKey::Enter:
        out.key = VK_RETURN;
        break;
    case NamedKey::Escape:
        out.key = VK_ESCAPE;
        break;
    case NamedKey::Tab:
        out.key = VK_TAB;
        break;
    default:
        // Letters and digits are their own virtual keys.
        out.key = static_cast<WORD>(chord.key >= static_cast<int>(NamedKey::F1)
                                        ? VK_F1 + (chord.key - static_cast<int>(NamedKey::F1))
                                        : chord.key);
        break;
    }
    out.cmd = static_cast<WORD>(command);
    return out;
}

// The edit commands have no handler of the program's own: they go to the edit that has the focus,
// as its own keys would.
void editCommand(int command)
{
    HWND focus = GetFocus();
    wchar_t cls[16] = {};
    const auto action = editAction(command);
    if (!action || !focus || !GetClassNameW(focus, cls, 16) || lstrcmpiW(cls, L"Edit") != 0)
        return;
    static const UINT messages[] = {WM_COPY, WM_CUT, WM_PASTE, WM_UNDO}; // in EditAction's order
    SendMessageW(focus, messages[static_cast<int>(*action)], 0, 0);
}

LRESULT CALLBACK frameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* frame = reinterpret_cast<CFrameWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_PAINT:
        mainWindowPainted();
        break;
    case WM_DPICHANGED:
        // The window moved to a screen of another DPI: the form is laid out again from its
        // template at that DPI, and the frame fits it where Windows suggests.
        if (g_state && g_state->formHwnd) {
            if (auto* form = DialogView::of(g_state->formHwnd))
                form->layOut(HIWORD(wp));
            const auto* suggested = reinterpret_cast<const RECT*>(lp);
            SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            fitFrameToForm(*g_state);
            return 0;
        }
        break;
    case WM_NCCREATE:
        SetWindowLongPtrW(
            hwnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
        break;
    case WM_COMMAND:
        // Menu items and accelerators; the form's controls talk to the form itself.
        if (frame && lp == 0) {
            const int id = LOWORD(wp);
            if (!frame->OnCommand(id))
                editCommand(id);
            return 0;
        }
        break;
    case WM_CLOSE:
        // The close box is the same as "종료(&X)": unsaved changes are asked about first, and the
        // window closes (through closeFrame) only when the program agrees.
        if (frame)
            frame->OnClose();
        return 0;
    case WM_DROPFILES: {
        // Files dragged from Explorer (DragAcceptFiles in showFrame).
        auto* drop = reinterpret_cast<HDROP>(wp);
        std::vector<std::string> paths;
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
            paths.push_back(narrow(path));
        }
        DragFinish(drop);
        if (frame)
            frame->OnDropFiles(paths);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE && g_state) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd, focus))
                g_state->savedFocus = focus;
        }
        break;
    case WM_SETFOCUS:
        if (g_state && g_state->formHwnd) {
            if (g_state->savedFocus && IsWindow(g_state->savedFocus) &&
                IsChild(g_state->formHwnd, g_state->savedFocus))
                SetFocus(g_state->savedFocus);
            else
                SetFocus(g_state->formHwnd);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void registerFrameClass()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = frameProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = appIcon(true);
    wc.hIconSm = appIcon(false);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFrameClass;
    RegisterClassExW(&wc);
}

} // namespace

void pumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        dispatchOne(msg);
    }
}

struct Win32Host::Private {
    HostState state;
    bool quietMessages = false;
};

Win32Host::Win32Host() : d(std::make_unique<Private>())
{
    g_state = &d->state;
}

Win32Host::~Win32Host()
{
    if (d->state.frameHwnd)
        DestroyWindow(d->state.frameHwnd);
    if (d->state.accelerators)
        DestroyAcceleratorTable(d->state.accelerators);
    if (g_state == &d->state)
        g_state = nullptr;
}

HWND Win32Host::mainWindow() const
{
    return d->state.frameHwnd;
}

HWND Win32Host::formWindow() const
{
    return d->state.formHwnd;
}

void Win32Host::setDialogShownHook(std::function<void(CDialog&, HWND)> hook)
{
    d->state.dialogShownHook = std::move(hook);
}

void Win32Host::leaveWindowsToProcessEnd()
{
    d->state.frameHwnd = nullptr;
    d->state.formHwnd = nullptr;
}

void Win32Host::setQuietMessages(bool quiet)
{
    d->quietMessages = quiet;
}

void Win32Host::messageBox(const std::string& text, const std::string& caption)
{
    if (d->quietMessages)
        return tellQuietly(text);
    MessageBoxW(ownerWindow(), widen(text).c_str(), widen(caption).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

Answer Win32Host::question(const std::string& text, const std::string& caption,
                           QuestionButtons buttons)
{
    if (d->quietMessages)
        return askQuietly(text);
    // The system draws the buttons in the language of Windows: 예, 아니요, 취소 on a Korean one.
    const QuestionBox rule = questionBox(buttons);
    switch (MessageBoxW(ownerWindow(), widen(text).c_str(), widen(caption).c_str(),
                        (rule.buttons.size() == 3 ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION)) {
    case IDYES:
        return Answer::Yes;
    case IDNO:
        return Answer::No;
    default:
        return rule.onEscape;
    }
}

std::optional<std::string> Win32Host::openFileDialog(const std::string& filter)
{
    return openFileDialogIn(filter, {});
}

std::optional<std::string> Win32Host::openFileDialogIn(const std::string& filter,
                                                       const std::string& folder)
{
    // Each entry as "description\0pattern\0" (the editor's own, then all files), and one more
    // \0 at the end.
    std::wstring filters;
    for (const auto& entry : openFileFilters(filter)) {
        filters += widen(entry.description);
        filters.push_back(L'\0');
        filters += widen(entry.pattern);
        filters.push_back(L'\0');
    }
    filters.push_back(L'\0');
    std::vector<wchar_t> path(32768, L'\0');
    const auto initialFolder = widen(folder);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ownerWindow();
    ofn.lpstrFilter = filters.c_str();
    ofn.nFilterIndex = 1;
    // Where this editor's last save was; Windows' own choice when there is none.
    if (!folder.empty())
        ofn.lpstrInitialDir = initialFolder.c_str();
    ofn.lpstrFile = path.data();
    ofn.nMaxFile = static_cast<DWORD>(path.size());
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                OFN_NOCHANGEDIR | OFN_ENABLESIZING;
    using GetOpenFileName = BOOL(WINAPI*)(LPOPENFILENAMEW);
    static const auto getOpenFileName =
        systemFunction<GetOpenFileName>(L"comdlg32.dll", "GetOpenFileNameW");
    // The dialog's folder view is a COM object of this thread.
    if (!getOpenFileName || !comReady() || !getOpenFileName(&ofn))
        return std::nullopt;
    return narrow(path.data());
}

std::optional<std::string> Win32Host::saveFileDialog(const std::string& filter,
                                                     const std::string& suggestedName)
{
    std::wstring filters = widen(filter);
    std::replace(filters.begin(), filters.end(), L'|', L'\0');
    filters.push_back(L'\0');
    std::vector<wchar_t> path(32768, L'\0');
    const auto suggested = widen(suggestedName);
    std::copy_n(suggested.begin(), std::min(suggested.size(), path.size() - 1), path.begin());
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ownerWindow();
    ofn.lpstrFilter = filters.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path.data();
    ofn.nMaxFile = static_cast<DWORD>(path.size());
    ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT |
                OFN_NOCHANGEDIR | OFN_ENABLESIZING;
    using GetSaveFileName = BOOL(WINAPI*)(LPOPENFILENAMEW);
    static const auto getSaveFileName =
        systemFunction<GetSaveFileName>(L"comdlg32.dll", "GetSaveFileNameW");
    if (!getSaveFileName || !comReady() || !getSaveFileName(&ofn))
        return std::nullopt;
    return narrow(path.data());
}

int Win32Host::runModal(CDialog& dialog)
{
    dialog.startModal();
    if (dialog.ended())
        return dialog.result();
    HWND owner = ownerWindow();
    HWND hwnd = createDialogView(dialog, owner, false);
    if (!hwnd) {
        dialog.EndDialog(IDCANCEL);
        return dialog.result();
    }
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    ShowWindow(hwnd, SW_SHOW);
    bool hooked = !d->state.dialogShownHook;
    MSG msg;
    while (!dialog.ended()) {
        // The hook runs once the dialog has drawn itself and nothing else waits.
        if (!hooked && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            hooked = true;
            d->state.dialogShownHook(dialog, hwnd);
            continue;
        }
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending: the dialog ends as its close box would end it.
            PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 1);
            if (!dialog.ended())
                dialog.EndDialog(IDCANCEL);
            break;
        }
        dispatchOne(msg);
    }
    // The owner comes back before the dialog goes, so that it becomes the active window again.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    DestroyWindow(hwnd);
    return dialog.result();
}

// The frame's menu as it is now; nullptr when it has none.
static HMENU frameMenuHandle(const CFrameWnd& frame)
{
    const auto items = frameMenu(frame);
    if (items.empty())
        return nullptr;
    HMENU menu = CreateMenu();
    walkMenu(
        items, menu,
        [](HMENU parent, const MenuItem& item) {
            HMENU sub = CreatePopupMenu();
            AppendMenuW(parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub),
                        widen(item.text).c_str());
            return sub;
        },
        [](HMENU parent, const MenuItem& item) {
            AppendMenuW(parent, MF_STRING, static_cast<UINT_PTR>(item.command),
                        widen(item.text).c_str());
        });
    return menu;
}

void Win32Host::showFrame(CFrameWnd& frame)
{
    auto& s = d->state;
    if (!s.frameHwnd) {
        registerFrameClass();
        s.frame = &frame;
        HMENU menu = frameMenuHandle(frame);
        std::vector<ACCEL> table;
        for (const auto& [chord, command] : frameAccelerators(frame))
            table.push_back(acceleratorOf(chord, command));
        if (!table.empty())
            s.accelerators = CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
        const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
        s.frameHwnd = CreateWindowExW(0, kFrameClass, widen(frame.title()).c_str(), style,
                                      CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, menu,
                                      GetModuleHandleW(nullptr), &frame);
        // Saves dropped on the window open in the editor they fit (WM_DROPFILES).
        if (s.frameHwnd)
            DragAcceptFiles(s.frameHwnd, TRUE);
        if (frame.view()) {
            s.formHwnd = createDialogView(*frame.view(), s.frameHwnd, true);
            if (s.formHwnd) {
                fitFrameToForm(s);
                ShowWindow(s.formHwnd, SW_SHOW);
            }
        }
    }
    ShowWindow(s.frameHwnd, SW_SHOW);
    UpdateWindow(s.frameHwnd);
}

void Win32Host::menuChanged(CFrameWnd& frame)
{
    HWND hwnd = d->state.frameHwnd;
    if (!hwnd)
        return;
    HMENU old = GetMenu(hwnd);
    SetMenu(hwnd, frameMenuHandle(frame));
    if (old)
        DestroyMenu(old);
    DrawMenuBar(hwnd);
}

void Win32Host::titleChanged(CFrameWnd& frame)
{
    if (d->state.frameHwnd)
        SetWindowTextW(d->state.frameHwnd, widen(frame.title()).c_str());
}

void Win32Host::closeFrame(CFrameWnd&)
{
    // The window goes when the loop has ended; the command that closed it may still be running.
    if (d->state.frameHwnd)
        ShowWindow(d->state.frameHwnd, SW_HIDE);
    PostQuitMessage(0);
}

// Shows the folder in Explorer (the backups folder of the file menu).
bool Win32Host::openFolder(const std::string& folder)
{
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", widen(folder).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

void Win32Host::readProfileSettings(const std::string& registryKey, const std::string& appName)
{
    // Opened for reading only: nothing is ever created or written under the key.
    const std::wstring path =
        L"Software\\" + widen(registryKey) + L"\\" + widen(appName) + L"\\Settings";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return;
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    RegQueryValueExW(key, L"PreviewPages", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
}

int Win32Host::run()
{
    MSG msg{};
    while (true) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(msg.wParam);
        if (got < 0)
            return 1;
        dispatchOne(msg);
    }
}

namespace {

// PW_RENDERFULLCONTENT (Windows 8.1 and later): the window as the compositor shows it.
constexpr UINT kRenderFullContent = 2;

bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace

bool writeWindowPng(HWND window, const std::wstring& path)
{
    RECT r;
    if (!GetWindowRect(window, &r))
        return false;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return false;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h; // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = bitmap != nullptr;
    if (ok) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        if (underWine()) {
            // Wine's PrintWindow draws neither the frame nor the child windows; its window DC
            // reads back what the window and its controls have drawn.
            HDC source = GetWindowDC(window);
            ok = BitBlt(dc, 0, 0, w, h, source, 0, 0, SRCCOPY) != FALSE;
            ReleaseDC(window, source);
        } else {
            ok = PrintWindow(window, dc, kRenderFullContent) != FALSE;
        }
        GdiFlush();
        SelectObject(dc, old);
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    const UINT stride = static_cast<UINT>((w * 3 + 3) & ~3);
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    ok = ok &&
         SUCCEEDED(createComObject(CLSID_WICImagingFactory, IID_IWICImagingFactory,
                                   reinterpret_cast<void**>(&factory))) &&
         SUCCEEDED(factory->CreateStream(&stream)) &&
         SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
         SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
         SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
         SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) &&
         SUCCEEDED(frame->Initialize(nullptr)) &&
         SUCCEEDED(frame->SetSize(static_cast<UINT>(w), static_cast<UINT>(h))) &&
         SUCCEEDED(frame->SetPixelFormat(&format)) &&
         IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) &&
         SUCCEEDED(frame->WritePixels(static_cast<UINT>(h), stride, stride * static_cast<UINT>(h),
                                      static_cast<BYTE*>(bits))) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    if (frame)
        frame->Release();
    if (encoder)
        encoder->Release();
    if (stream)
        stream->Release();
    if (factory)
        factory->Release();
    if (bitmap)
        DeleteObject(bitmap);
    return ok;
}

namespace {

// The Win32 host's camera for snapshot mode: the windows as Windows drew them.
class Win32Camera final : public SnapshotCamera {
public:
    explicit Win32Camera(Win32Host& host) : m_host(host) {}
    bool shootMainWindow(const std::string& file) override
    {
        pumpMessages();
        return m_host.mainWindow() && writeWindowPng(m_host.mainWindow(), widen(file));
    }
    void onDialogShown(std::function<void(CDialog&)> shown) override
    {
        if (!shown) {
            m_host.setDialogShownHook(nullptr);
            return;
        }
        m_host.setDialogShownHook([this, shown](CDialog& dialog, HWND hwnd) {
            m_dialog = hwnd;
            shown(dialog);
            m_dialog = nullptr;
        });
    }
    bool shootDialog(CDialog&, const std::string& file) override
    {
        return m_dialog && writeWindowPng(m_dialog, widen(file));
    }

private:
    Win32Host& m_host;
    HWND m_dialog = nullptr;
};

} // namespace

} // namespace navlore

int navlore_run_win32(int argc, char** argv, navlore::CWinApp& app,
                      const navlore::RunOptions& options)
{
    (void)argc;
    (void)argv;
    using navlore::RunMode;
    // DPI awareness (per monitor, or the system's) comes from the manifest (navlore-win32.rc);
    // COM starts when the open-file dialog or the image encoder first needs it.
    int code = 0;
    {
        navlore::Win32Host host;
        navlore::setHost(&host);
        if (options.mode == RunMode::QuitOnPaint)
            navlore::g_quitOnFirstPaint = true;
        // No one answers a message box in snapshot mode, not even one about the file to open
        // first.
        host.setQuietMessages(options.mode == RunMode::Snapshot);
        if (!app.InitInstance()) {
            code = 1;
        } else if (!host.mainWindow()) {
            std::fputs("navlore: cannot create the main window\n", stderr);
            code = 1;
        } else if (options.mode == RunMode::Snapshot) {
            navlore::Win32Camera camera(host);
            code = navlore::runSnapshots(app, options.folder, camera);
        } else {
            code = host.run();
        }
        navlore::setHost(nullptr);
        host.leaveWindowsToProcessEnd();
    }
    return code;
}

#pragma once

// The window framework: windows built from dialog templates, their controls known by id, message
// tables from (id, notification) to handlers, and what a person does to the controls.
//
// A Window holds the one state of every control. Hosts draw it (the Qt host mirrors it in real
// widgets; script mode and most tests draw nothing) and report the person's actions back through
// the user*() calls. Changes the program makes (setText, setCurSel, ...) send no notification;
// the user*() calls send the notification a person's action would.

#include "framework/FrameworkIds.h"
#include "framework/Resources.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace navlore {

// Notifications that reach a window's message table.
enum class Notify {
    Command,   // a menu or accelerator command (id = command id)
    Clicked,   // a push button or radio button was clicked (id = control id)
    SelChange, // a list box or combo box selection was changed by the person
};

struct Control {
    const ControlTemplate* tmpl = nullptr;
    ControlKind kind = ControlKind::Static;
    int id = -1;
    std::string text; // UTF-8; for a combo box, what its edit field or face shows
    // The text as the program last put it there; an edit whose text differs was typed into.
    std::string shownText;
    std::vector<std::string> items;
    int selection = -1;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    std::size_t limitBytes = 0; // edits: maximum input in code page 949 bytes, 0 = none

    // Code page 949 bytes that the program last showed in this control, with the text they were
    // shown as; while the text is unchanged, reading the control gives these bytes back.
    bool hasRawBytes = false;
    std::string rawBytes;
    std::string rawShownText;

    // Starts a group (radio groups, tab groups): see startsGroup in HostRules.h.
    bool startsGroup = false;

    bool isComboWithEdit() const;
    // An edit, or a combo box with an edit field: a control with a text field and a caret.
    bool hasEditField() const { return kind == ControlKind::Edit || isComboWithEdit(); }
};

class Window;
struct Refusal; // DataExchange.h

// A host's view of one window, told about every change of the window's state.
class WindowObserver {
public:
    virtual ~WindowObserver() = default;
    virtual void controlChanged(int index) = 0; // index into Window::controls()
    virtual void focusChanged(int index) = 0;   // -1: no control
    virtual void windowEnded() {}               // a modal dialog ended
    virtual void textSelected(int index) { (void)index; } // the program selected an edit's text
};

class Window {
public:
    explicit Window(int templateId);
    // A window from a template of its own; the template must outlive the window.
    explicit Window(const DialogTemplate& dialogTemplate);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const DialogTemplate& dialogTemplate() const { return *m_template; }
    int templateId() const { return m_template->id; }

    std::vector<Control>& controls() { return m_controls; }
    const std::vector<Control>& controls() const { return m_controls; }
    Control* control(int id);
    const Control* control(int id) const;
    int indexOf(int id) const; // -1 when no control has the id
    // As control(), for the program's own calls: a miss counts in unknownIdCalls().
    const Control* findControl(int id) const;

    // --- The program's side: no notifications. A call with an id that the template lacks does
    // nothing (and reads as empty, unchecked, -1 or 0) as on the platform, and is counted: a
    // mistyped id would otherwise silently disable a control. ---
    void setText(int id, std::string_view utf8);
    std::string text(int id) const;
    void setTextFromBytes(int id, std::string_view cp949); // remembers the bytes, see Control
    void addString(int id, std::string_view utf8);
    void resetContent(int id);
    void setCurSel(int id, int index); // -1 clears; out of range clears as the platform does
    int getCurSel(int id) const;
    int getCount(int id) const;
    void setCheck(int id, bool checked);
    bool isChecked(int id) const;
    void enableWindow(int id, bool enabled);
    bool isWindowEnabled(int id) const;
    void showWindow(int id, bool visible);
    bool isWindowVisible(int id) const;
    void limitText(int id, std::size_t bytes);
    void setFocus(int id);
    int focusId() const { return m_focusId; }
    // Selects the whole text of edit id, as a failed check does before the person corrects it.
    void selectText(int id);
    // The edit whose whole text the program selected, until the person types or moves the focus;
    // -1 for none.
    int selectedTextId() const { return m_selectedTextId; }
    // Whether the person changed the text of an edit since the program last set it.
    bool controlsEdited() const;
    // The index of the checked radio button in the group that starts at firstId, -1 for none.
    int radioGroupValue(int firstId) const;
    void setRadioGroupValue(int firstId, int value);
    // How many of the calls above named an id that the template lacks; the tests hold it at 0.
    int unknownIdCalls() const { return m_unknownIdCalls; }

    // --- The person's side: what a host reports. Each returns false when the action is
    // impossible (no such control, wrong kind, disabled or hidden, entry out of range). ---
    bool userType(int id, std::string_view utf8); // replaces the text; the input limit cuts it
    bool userClick(int id);                       // push button or radio button
    bool userSelect(int id, int index);           // list box or combo box entry
    bool userFocus(int id);

    // A command or notification into the window's message table. Returns true when handled.
    virtual bool dispatch(int id, Notify code);

    // Data exchange between the controls and the members bound to them. Reading stops at the
    // first control that fails its check, the members before it already read (DataExchange.h).
    bool updateData(bool saveAndValidate = true);
    // Reads the controls all or nothing: every control is checked first without changing any
    // member; on the first failure its message shows once, the focus goes to that control with
    // its text selected, and no member changes (what the person typed stays in the controls).
    // Only when every check passes are the members read. Returns whether they were.
    bool updateDataAllOrNothing();
    // What every check of a reading pass refuses of the values the controls show now, in the
    // exchange's order; nothing is shown and no member changes.
    std::vector<Refusal> refusedValues();
    virtual void DoDataExchange(class DataExchange& dx);

    // The accessible name of control id where no text on screen names it (a list whose entries
    // the window changes); empty where the window gives none (AccessibleNames in HostRules.h).
    virtual std::string unlabelledName(int id) const
    {
        (void)id;
        return {};
    }

    void setObserver(WindowObserver* observer) { m_observer = observer; }
    WindowObserver* observer() const { return m_observer; }

protected:
    void changed(int index);
    // The person changed the text of edit id (not a combo box's edit field). No notification
    // reaches the message table; a window that follows its edits (unsaved changes) overrides this.
    virtual void textEdited(int id) { (void)id; }

private:
    int groupRange(int index, int& last) const;
    int programIndex(int id) const; // indexOf, counting a miss

    const DialogTemplate* m_template;
    std::vector<Control> m_controls;
    std::vector<std::pair<int, int>> m_indexById; // (id, index), sorted by id
    // The index by id - m_firstId (-1: none), when the ids span at most kMaxIdTable.
    static constexpr std::int64_t kMaxIdTable = 4096;
    int m_firstId = 0;
    std::vector<std::int16_t> m_indexFromId;
    int m_focusId = -1;
    int m_selectedTextId = -1;
    mutable int m_unknownIdCalls = 0;
    WindowObserver* m_observer = nullptr;
};

// One entry of a window class's message table.
template <class T> struct MessageEntry {
    int id;
    Notify code;
    void (T::*handler)();
};

// Looks up (id, code) in a message table and calls the handler. Returns true when found.
template <class T, std::size_t N>
bool dispatchMessage(T* self, const MessageEntry<T> (&map)[N], int id, Notify code)
{
    for (const auto& entry : map) {
        if (entry.id == id && entry.code == code) {
            (self->*entry.handler)();
            return true;
        }
    }
    return false;
}

// Control objects: a window and a control id, with the calls that the feature code makes on a
// list box, combo box or button it keeps as a member.
class CWndRef {
public:
    CWndRef() = default;
    void attach(Window& window, int id)
    {
        m_window = &window;
        m_id = id;
    }
    int id() const { return m_id; }
    void ShowWindow(bool visible) { m_window->showWindow(m_id, visible); }
    void EnableWindow(bool enabled) { m_window->enableWindow(m_id, enabled); }
    bool IsWindowEnabled() const { return m_window->isWindowEnabled(m_id); }

protected:
    Window* m_window = nullptr;
    int m_id = -1;
};

class CListBox : public CWndRef {
public:
    int AddString(std::string_view text)
    {
        m_window->addString(m_id, text);
        return GetCount() - 1;
    }
    void ResetContent() { m_window->resetContent(m_id); }
    int GetCurSel() const { return m_window->getCurSel(m_id); }
    void SetCurSel(int index) { m_window->setCurSel(m_id, index); }
    int GetCount() const { return m_window->getCount(m_id); }
};

class CComboBox : public CListBox {};

class CButton : public CWndRef {};

} // namespace navlore

#pragma once

// The rules every window host follows, written once: snapshots, the main window's menu and
// accelerator texts, radio groups, the tab order, Enter, which controls a host brings back in step
// after a person's action, where the caret goes, what a screen reader calls each control, and the
// program's icon. A host keeps only what its toolkit needs: turning these answers into widgets,
// keys, pixels and accessibility properties.

#include "framework/Host.h"
#include "framework/Resources.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace navlore {

class CDialog;
class CFrameWnd;
class CWinApp;
class Window;
struct Control;

// --- Snapshots ---

// What a host gives snapshot mode: pictures of its windows as they are on screen. Snapshot mode
// shows nothing to a person; message boxes are answered by the host (one line on standard error).
class SnapshotCamera {
public:
    virtual ~SnapshotCamera() = default;
    // Lets the host draw everything that waits, then writes a PNG of the main window (its frame,
    // menu bar and form). False when nothing was written.
    virtual bool shootMainWindow(const std::string& file) = 0;
    // From now on, shown is called with every modal dialog once it is laid out and painted, inside
    // the dialog's own loop.
    virtual void onDialogShown(std::function<void(CDialog&)> shown) = 0;
    // A PNG of the dialog that is being shown (called from the onDialogShown hook).
    virtual bool shootDialog(CDialog& dialog, const std::string& file) = 0;
};

// The image file of a window: "<folder>/<templateId>.png", or "<folder>/<templateId>-<mode>.png".
std::string snapshotFile(const std::string& folder, int templateId, const std::string& mode = {});

// Snapshot mode: creates folder when missing; writes the main window (file of its form's
// template id), then the main window in each of the application's form modes
// (CWinApp::snapshotModes, "<id>-<mode>.png"), then every dialog template that is not a child
// window, run modally once as it first appears without a file (CWinApp::createDialog), in
// template id order, each pictured and ended with IDCANCEL. Returns 0 when every image was
// written, 1 otherwise.
int runSnapshots(CWinApp& app, const std::string& folder, SnapshotCamera& camera);

// A message box or question in snapshot mode, where nobody answers it: one line on standard
// error, "navlore: <text>", a question's with the answer it takes, " (아니요)"; that answer, No.
void tellQuietly(const std::string& text);
Answer askQuietly(const std::string& text);

// A question box's buttons, in order, each with its text and its answer. Enter answers with the
// first (예, the default button); Esc and the close box with onEscape: 취소 where there is one,
// else 아니요. Tab goes round the buttons and never out of the box.
struct QuestionButton {
    Answer answer;
    std::string_view text;
};
struct QuestionBox {
    std::vector<QuestionButton> buttons;
    Answer onEscape;
};
QuestionBox questionBox(QuestionButtons buttons);

// --- Dialog units ---

// What a host measures of a template's font as its toolkit draws it, in pixels: the width of the
// 52 Latin letters in one run (kDialogUnitLetters), the widest of the ten digits, and the height
// of the character cell (ascent and descent, no leading).
struct FontMeasure {
    int letters = 0;
    int widestDigit = 0;
    int cellHeight = 0;
};
inline constexpr std::string_view kDialogUnitLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The pixel height of a template's font at dpi: its points (9 where it gives none) as Windows
// turns them into pixels.
int fontPixels(const DialogTemplate& t, int dpi);

// Windows' MulDiv: a * b / c rounded to the nearest whole number, halves away from zero.
int mulDiv(int a, int b, int c);

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A window's dialog units, from its font as drawn. Across: half the letters' average width,
// rounded as the dialog manager rounds it, or more where the font's digits are wide for that,
// so that a digit gets at most 6/7 of the unit: the number edits of the templates hold their
// widest values whole only so, and fonts that stand in for "굴림" where it is missing (Nanum
// Gothic; Malgun Gothic's digits are as wide as its unit) would cut the first digit off (2929
// shown as "929"). Down: the cell's height.
struct DialogUnits {
    int baseX = 0;
    int baseY = 0;
    // Dialog units in pixels: a quarter of baseX across, an eighth of baseY down.
    int x(int units) const { return mulDiv(units, baseX, 4); }
    int y(int units) const { return mulDiv(units, baseY, 8); }
    // A control's place and size; each mapped on its own, as a dialog's controls are created.
    PixelRect rect(const ControlTemplate& c) const;
    // The window's client area.
    PixelRect client(const DialogTemplate& t) const;
};
DialogUnits dialogUnits(const FontMeasure& font);

// --- The main window's menu and accelerators ---

// A key of an accelerator text, as the toolkits name keys: letters (upper case) and digits by
// their ASCII code, the rest below.
enum class NamedKey : int {
    Backspace = 0x100,
    Delete,
    Insert,
    Enter,
    Escape,
    Tab,
    F1 = 0x200, // F1 .. F24 follow in order
};

struct KeyChord {
    int key = 0; // 'A'..'Z', '0'..'9', or a NamedKey
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// "Ctrl+N", "Shift+F6", "Alt+Backspace", "F6": modifiers joined by '+' in front of one key.
// nullopt for anything else.
std::optional<KeyChord> parseAccelerator(std::string_view keys);

// The accelerators of the main window (the frame's resource id), parsed, each with its command;
// texts that do not parse are left out.
std::vector<std::pair<KeyChord, int>> frameAccelerators(const CFrameWnd& frame);

// The main window's menu (the frame's resource id) as the application adjusts it
// (CWinApp::adjustMenuItem); empty without one.
std::vector<MenuItem> frameMenu(const CFrameWnd& frame);

// The entries of an open-file dialog for filter ("description|pattern|", as the editors give it):
// the editor's own entry first, then all files (the string table's text) with the pattern "*.*".
struct FileFilterEntry {
    std::string description;
    std::string pattern;
};
std::vector<FileFilterEntry> openFileFilters(const std::string& filter);
// The file name extensions a pattern names ("*.tm4;savedata.cds" gives ".tm4" and ".cds"), for
// a file picker that filters by extension only; none where a pattern's extension is a wildcard.
std::vector<std::string> patternExtensions(const std::string& pattern);

// Walks a menu in order: popup(parent, item) makes a popup and returns it, command(parent, item)
// adds an item; the popups' items are walked into what popup returned.
template <class Parent, class Popup, class Command>
void walkMenu(const std::vector<MenuItem>& items, Parent parent, Popup&& popup, Command&& command)
{
    for (const auto& item : items) {
        if (item.isPopup())
            walkMenu(item.items, popup(parent, item), popup, command);
        else
            command(parent, item);
    }
}

// What an edit command that no handler of the program took does to the edit with the focus.
enum class EditAction { Copy, Cut, Paste, Undo };
std::optional<EditAction> editAction(int command);

// --- Groups, the tab order, Enter ---

// Whether control index of t starts a group: it has the group style, or it follows a radio button
// and is not one (a radio group ends where its radio buttons end, so that the arrow keys never
// leave it).
bool startsGroup(const DialogTemplate& t, std::size_t index);

// Whether a control in its present state can take the focus (enabled, visible, not a label).
bool takesFocus(const Window& window, int index);

// The radio buttons of the group that holds control index, in template order.
std::vector<int> radioGroup(const Window& window, int index);

// Where an arrow key moves the focus and the check from radio button index: the next (forward) or
// previous button of its group that can take the focus, round from the last to the first. -1 when
// none other can (the keys never leave the group).
int nextRadio(const Window& window, int index, bool forward);

// Where Tab (forward) or Shift+Tab moves the focus from control index (-1: none has it): the next
// tab stop in template order that can take the focus, round the end; a radio group is entered at
// its checked button. -1 when no control can take it.
int nextTabStop(const Window& window, int index, bool forward);

// The control whose click Enter sends in a dialog: the push button with the focus, else the
// default push button, else IDOK (which the template may lack).
int enterTarget(const Window& window, int focusIndex);

// --- Keys in a window ---

// The keys whose meaning in a window is the program's, not the toolkit's.
enum class WindowKey { Tab, BackTab, Up, Down, Left, Right, Enter, Escape };

// What a key pressed in a window does, with control focusIndex holding the focus (-1: none).
struct KeyRoute {
    enum class Do {
        Toolkit,      // the toolkit's own meaning (an arrow in a list or a combo box)
        Nothing,      // swallowed: nowhere to go
        Focus,        // the focus to control index (Tab); an edit's text selected
        CheckRadio,   // the focus and the check to radio button index (arrows in a group)
        Click,        // the push button index with the focus is pressed (Enter)
        DialogEnter,  // Enter to the dialog: its default button
        DialogEscape, // Esc to the dialog
    };
    Do what = Do::Toolkit;
    int index = -1;
    bool selectText = false; // with Focus: the control is an edit, its text selected
};
KeyRoute routeKey(const Window& window, int focusIndex, WindowKey key);

// The letter a control's text marks with '&' for Alt, in lower case ("저장(&S)" -> 's'); 0 when it
// marks none ("&&" is an ampersand shown, not a mark).
char mnemonicLetter(std::string_view text);

// Alt with letter in a dialog, as a Windows dialog takes it: the first visible, enabled control
// whose text marks that letter (in either case) acts. A push button is pressed (Click), a radio
// button gets the focus and the check (CheckRadio), and a static text or group box hands the focus
// to the first control after it that can take it (Focus; an edit's text selected). Nothing when
// no control marks the letter.
KeyRoute routeMnemonic(const Window& window, char letter);

// --- Bringing a host's controls in step ---

// The controls that a host brings back in step with the window's state after the person acted on
// control index, beyond those the window reported through WindowObserver::controlChanged: the
// control itself (the toolkit may show what the state refused: text past the input limit, a radio
// button unchecked by a second click) and, for a radio button, the rest of its group (the toolkit
// may have cleared them on its own).
std::vector<int> controlsToResync(const Window& window, int index);

// Where the caret goes when a host shows an edit's new text, in characters (UTF-16 units) of the
// text shown: at the start when the program set the text, as a Windows edit leaves it after
// SetWindowText; at the end when the person's own typing was cut by the input limit, so that
// typing goes on where it stopped.
enum class TextChange { ByProgram, ByPerson };
int caretAfter(TextChange change, std::size_t shownLength);

// The text a static control shows, its lines ended by '\n': in a multi-line static every pair of
// line feeds is one line break, not an empty line (the advice texts break their lines so, some
// inside a word); any other control's text as it is.
std::string shownStaticText(const Control& c);

// --- What a screen reader is told ---

// The role a control plays for assistive technology, one per kind of control.
enum class AccessibleRole {
    Label,       // a static text
    Graphic,     // an icon
    Edit,        // a text field
    PushButton,  // a push button, the default one included
    RadioButton, // one choice of a radio group
    Grouping,    // a group box
    List,        // a list box; its entries are its options
    ComboBox,    // a drop-down or drop-list combo box
};
AccessibleRole accessibleRole(ControlKind kind);

// Where the accessible name of each control of a template comes from, worked out once from where
// the controls sit, as a sighted person reads the window (template order alone does not say it:
// the main form lists its three name labels before their three edits, the Side Story editor puts
// "매력:" after the edits):
// - an edit, list or combo box is named by the static on its line to its left, the nearest one
//   in its group box that is no field's unit, else by the static just above it (a field's label
//   over it, as the main form's combo boxes have theirs);
// - a static right after an edit or combo box on its line and in its group box, about as near to
//   it as to any field after it and not ending in a colon, is that field's unit ("년", "마리",
//   "(1~999)"): its description, not a label (a list box has none);
// - a radio button is named by its group's title joined with its own text ("선 공, 주인공"); a
//   group's title is its group box's caption, or, for an untitled group box, the static just
//   above it (the main form's mode captions);
// - a list without a label takes its group's title, else the name its window gives it
//   (Window::unlabelledName);
// - a push button, a radio button and a group box name themselves.
// Names follow the texts as they change: they are read from the window's controls each time.
class AccessibleNames {
public:
    explicit AccessibleNames(const DialogTemplate& t);

    // The control's name: the label's or its own text, its mnemonic '&' gone, spaces run
    // together, without the trailing colon of a label ("자금   :" gives "자금").
    std::string name(const Window& window, int index) const;
    // What is said after the name: a field's unit; empty for none.
    std::string description(const Window& window, int index) const;
    // The controls whose name or description shows control index's text (a label, a unit, a
    // group's title); a host names them again when that text changes.
    const std::vector<int>& shownIn(int index) const { return m_shownIn[std::size_t(index)]; }

    // The static (or group box) each control's name is read from, -1 for its own text.
    int labelOf(int index) const { return m_sources[std::size_t(index)].label; }
    int unitOf(int index) const { return m_sources[std::size_t(index)].unit; }
    int titleOf(int index) const { return m_sources[std::size_t(index)].title; }

private:
    struct Source {
        int label = -1;
        int unit = -1;
        int title = -1; // the group's title: a group box with a caption, or a static
    };
    std::vector<Source> m_sources;
    std::vector<std::vector<int>> m_shownIn;
};

// What a screen reader says for a control's state, beside its name: an edit's text, the entry
// a list or combo box shows; empty for the other kinds.
std::string accessibleValue(const Control& c);

// A text as a screen reader should hear it: the mnemonic '&' gone ("&&" stays one '&'), line
// breaks and runs of spaces one space, no spaces at either end, a trailing colon dropped.
std::string spokenText(std::string_view text);

// --- The program's icon ---

// A small ship's wheel on a transparent ground, size x size pixels (16 and 32 are the sizes
// used), row by row from the top, each 0xAARRGGBB with straight (not premultiplied) alpha.
std::vector<std::uint32_t> appIconPixels(int size);

} // namespace navlore

#pragma once

// The rules every window host follows, written once: snapshots, the main window's menu and
// accelerator texts, radio groups, the tab order, Enter, which controls a host brings back in step
// after a person's action, where the caret goes, and the program's icon. A host keeps only what
// its toolkit needs: turning these answers into widgets, keys and pixels.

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
// the editor's own entry first, then "모든 파일 (*.*)" with the pattern "*.*".
struct FileFilterEntry {
    std::string description;
    std::string pattern;
};
std::vector<FileFilterEntry> openFileFilters(const std::string& filter);
inline constexpr std::string_view kAllFilesFilter = "모든 파일 (*.*)";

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

// --- The program's icon ---

// A small ship's wheel on a transparent ground, size x size pixels (16 and 32 are the sizes
// used), row by row from the top, each 0xAARRGGBB with straight (not premultiplied) alpha.
std::vector<std::uint32_t> appIconPixels(int size);

} // namespace navlore

/*
 * Holds the rules every window host follows alike: snapshot file names and the snapshot run, quiet
 * answers to messages, dialog-unit arithmetic, the main window's menu and accelerators read from
 * the resources, file filters, focus moves by Tab, arrows, Enter and mnemonics, the text a control
 * shows, the names a screen reader is given, and the program's icon drawn in code. The functions
 * read a Window's controls and the resource tables and return decisions (a KeyRoute, an index, an
 * id, a text) that the host carries out with its own toolkit.
 */
#include "framework/HostRules.h"

#include "core/System.h"
#include "framework/Framework.h"
#include "framework/FrameworkIds.h"
#include "framework/Window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace navlore {

// --- Snapshots ---

std::string snapshotFile(const std::string& folder, int templateId, const std::string& mode)
{
    // The mode text is used unchanged: template 101 gives folder/101.png, and with mode "x"
    // folder/101-x.png.
    return folder + "/" + std::to_string(templateId) + (mode.empty() ? "" : "-" + mode) + ".png";
}

int runSnapshots(CWinApp& app, const std::string& folder, SnapshotCamera& camera)
{
    std::error_code error;
    // The error code keeps a failed create from throwing; its value is not looked at here.
    std::filesystem::create_directories(pathFromUtf8(folder), error);
    // Stays true only while every shot so far was written; each shot call stands left of && so it
    // still runs after an earlier failure.
    bool written = true;
    if (auto* frame = app.m_pMainWnd.get()) {
        auto* form = frame->view();
        // The main window's picture is named after the form's dialog template, or after the
        // frame's resource id when it has no view.
        const int mainId = form ? form->templateId() : frame->resourceId();
        written = camera.shootMainWindow(snapshotFile(folder, mainId)) && written;
        // Without a form there are no modes. Modes are applied one after another to the same form
        // with nothing reset between them, so each mode's steps start from the state the previous
        // mode left.
        for (const auto& mode : form ? app.snapshotModes() : std::vector<SnapshotMode>{}) {
            for (const auto& step : mode.steps) {
                // A negative select is a click on control id; otherwise entry select of list id is
                // chosen.
                if (step.select < 0)
                    form->userClick(step.id);
                else
                    form->userSelect(step.id, step.select);
            }
            written = camera.shootMainWindow(snapshotFile(folder, mainId, mode.name)) && written;
        }
    }
    // From here on every dialog shown is pictured and ended with IDCANCEL at once, so each DoModal
    // below returns without a person.
    camera.onDialogShown([&](CDialog& dialog) {
        written = camera.shootDialog(dialog, snapshotFile(folder, dialog.templateId())) && written;
        dialog.EndDialog(IDCANCEL);
    });
    // Each dialog template in the resource table's order; templates with the child style are not
    // pictured on their own.
    for (const auto& [id, t] : resources().dialogs) {
        if (t.hasStyle("child"))
            continue;
        // A null dialog from createDialog means that template gets no picture.
        if (auto dialog = app.createDialog(id))
            dialog->DoModal();
    }
    // Removes the hook so that dialogs shown after the run are neither pictured nor ended.
    camera.onDialogShown(nullptr);
    // Exit code 0 only when every picture was written, otherwise 1.
    return written ? 0 : 1;
}

void tellQuietly(const std::string& text)
{
    // One line on standard error with the navlore prefix; nothing waits for an answer.
    std::fprintf(stderr, "navlore: %s\n", text.c_str());
}

Answer askQuietly(const std::string& text)
{
    // Logs the question together with the answer it gets, e.g. "navlore: <text> (아니요)", and
    // answers No without waiting.
    std::fprintf(stderr, "navlore: %s (%s)\n", text.c_str(), std::string(kAnswerNo).c_str());
    return Answer::No;
}

// Buttons in display order, plus what closing the box without a button answers: Cancel where there
// is a 취소 button, No where there is none, as Host::question promises.
QuestionBox questionBox(QuestionButtons buttons)
{
    if (buttons == QuestionButtons::YesNoCancel)
        return {{{Answer::Yes, kAnswerYes}, {Answer::No, kAnswerNo}, {Answer::Cancel, kAnswerCancel}},
                Answer::Cancel};
    return {{{Answer::Yes, kAnswerYes}, {Answer::No, kAnswerNo}}, Answer::No};
}

// --- Dialog units ---

int fontPixels(const DialogTemplate& t, int dpi)
{
    // A template without its own font size counts as 9 points; 9 points at 96 dpi give 9 * 96 / 72
    // = 12 pixels.
    return mulDiv(t.fontPoints > 0 ? t.fontPoints : 9, dpi, 72);
}

// a * b / c rounded to the nearest, halves away from zero, with the product in 64 bits so it
// cannot overflow int: mulDiv(11, 96, 72) = (1056 + 36) / 72 = 15, mulDiv(-3, 1, 2) = (-3 - 1) / 2
// = -2. c must not be 0.
int mulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>((product >= 0 ? product + c / 2 : product - c / 2) / c);
}

PixelRect DialogUnits::rect(const ControlTemplate& c) const
{
    // Position and size both go through the same horizontal and vertical scaling.
    return {x(c.x), y(c.y), x(c.cx), y(c.cy)};
}

PixelRect DialogUnits::client(const DialogTemplate& t) const
{
    return {0, 0, x(t.cx), y(t.cy)};
}

DialogUnits dialogUnits(const FontMeasure& font)
{
    // Horizontal unit: the larger of two roundings, e.g. letters 364 gives (14 + 1) / 2 = 7 and
    // widestDigit 7 gives (49 + 5) / 6 = 9, so 9; the vertical unit is the font's cell height.
    return {std::max((font.letters / 26 + 1) / 2, (font.widestDigit * 7 + 5) / 6),
            font.cellHeight};
}

// --- The main window's menu and accelerators ---

std::optional<KeyChord> parseAccelerator(std::string_view keys)
{
    // Reads text such as "Ctrl+Shift+F5": every part before the last + must be Ctrl, Shift or Alt,
    // and the last part names the key. Any other modifier, an unknown key, F0 or F25 gives
    // nullopt, and a letter is stored upper case, so "Ctrl+s" and "Ctrl+S" are one chord.
    KeyChord chord;
    while (true) {
        const auto plus = keys.find('+');
        const std::string_view part = keys.substr(0, plus);
        // With no + left, the whole rest is the key part; a trailing + leaves it empty, which
        // matches nothing and gives nullopt.
        if (plus == std::string_view::npos) {
            static const std::pair<std::string_view, NamedKey> named[] = {
                {"Backspace", NamedKey::Backspace}, {"Delete", NamedKey::Delete},
                {"Insert", NamedKey::Insert},       {"Enter", NamedKey::Enter},
                {"Escape", NamedKey::Escape},       {"Tab", NamedKey::Tab}};
            for (const auto& [name, key] : named) {
                if (part == name)
                    chord.key = static_cast<int>(key);
            }
            // One letter or digit is that key, so "F" alone is the letter F, while "F1" to "F24"
            // are NamedKey::F1 + n - 1 ("F5" is F1 + 4).
            if (part.size() == 1 && std::isalnum(static_cast<unsigned char>(part[0]))) {
                chord.key = std::toupper(static_cast<unsigned char>(part[0]));
            } else if (part.size() >= 2 && part.size() <= 3 && part[0] == 'F' &&
                       std::all_of(part.begin() + 1, part.end(), [](char c) {
                           return std::isdigit(static_cast<unsigned char>(c));
                       })) {
                const int n = std::stoi(std::string(part.substr(1)));
                if (n >= 1 && n <= 24)
                    chord.key = static_cast<int>(NamedKey::F1) + n - 1;
            }
            if (chord.key == 0)
                return std::nullopt;
            return chord;
        }
        if (part == "Ctrl")
            chord.ctrl = true;
        else if (part == "Shift")
            chord.shift = true;
        else if (part == "Alt")
            chord.alt = true;
        else
            return std::nullopt;
        // Drops the modifier and its + and reads on.
        keys.remove_prefix(plus + 1);
    }
}

// The accelerator table of the frame's resource id as chord and command pairs in table order;
// entries whose keys do not parse are dropped, and a frame without a table gets none.
std::vector<std::pair<KeyChord, int>> frameAccelerators(const CFrameWnd& frame)
{
    std::vector<std::pair<KeyChord, int>> out;
    const auto& tables = resources().accelerators;
    if (const auto it = tables.find(frame.resourceId()); it != tables.end()) {
        for (const auto& a : it->second.entries) {
            if (const auto chord = parseAccelerator(a.keys))
                out.emplace_back(*chord, a.command);
        }
    }
    return out;
}

namespace {

// Copies the menu tree, letting the application rewrite or drop each command item; popups are
// recursed into but never offered to adjustMenuItem, so a popup stays even when all its items are
// dropped. Without an application every item stays as the resource has it.
std::vector<MenuItem> adjustedMenu(const std::vector<MenuItem>& items, const CWinApp* app)
{
    std::vector<MenuItem> out;
    for (const auto& item : items) {
        MenuItem copy = item;
        bool shown = true;
        if (item.isPopup())
            copy.items = adjustedMenu(item.items, app);
        else if (app)
            app->adjustMenuItem(copy, shown);
        if (shown)
            out.push_back(std::move(copy));
    }
    return out;
}

} // namespace

std::vector<MenuItem> frameMenu(const CFrameWnd& frame)
{
    const auto& menus = resources().menus;
    const auto it = menus.find(frame.resourceId());
    // Built from the resource on each call, so a changed adjustMenuItem answer shows when the menu
    // is asked for again; an unknown resource id gives an empty menu.
    return it == menus.end() ? std::vector<MenuItem>() : adjustedMenu(it->second.items, frame.app());
}

// Splits "description|pattern|" into one entry and always appends the all-files entry:
// "Saves|*.sav|" gives {Saves, *.sav} and then {IDS_ALL_FILES text, *.*}. Text without a bar
// becomes its own description with *.*, and an empty filter gives only the all-files entry.
std::vector<FileFilterEntry> openFileFilters(const std::string& filter)
{
    std::vector<FileFilterEntry> out;
    const auto bar = filter.find('|');
    if (bar != std::string::npos) {
        // Without a closing bar the pattern runs to the end of the text.
        const auto end = filter.find('|', bar + 1);
        out.push_back({filter.substr(0, bar),
                       filter.substr(bar + 1, end == std::string::npos ? end : end - bar - 1)});
    } else if (!filter.empty()) {
        out.push_back({filter, "*.*"});
    }
    out.push_back({loadString(IDS_ALL_FILES), "*.*"});
    return out;
}

// Splits a pattern at ; and keeps each part's extension from its last dot when the rest is letters
// and digits only: "*.tm4;*.*;data" gives {".tm4"}, since ".*" and a part without a dot give
// nothing.
std::vector<std::string> patternExtensions(const std::string& pattern)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from <= pattern.size()) {
        // find gives npos past the last part; clamping to size ends that part at the string's end
        // and moves from past size, which ends the loop.
        const auto end = std::min(pattern.find(';', from), pattern.size());
        const std::string one = pattern.substr(from, end - from);
        const auto dot = one.rfind('.');
        const std::string extension = dot == std::string::npos ? "" : one.substr(dot);
        if (extension.size() > 1 &&
            std::all_of(extension.begin() + 1, extension.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            out.push_back(extension);
        from = end + 1;
    }
    return out;
}

// Maps the four standard Edit commands to an edit action; any other command gives nullopt.
std::optional<EditAction> editAction(int command)
{
    switch (command) {
    case ID_EDIT_COPY:
        return EditAction::Copy;
    case ID_EDIT_CUT:
        return EditAction::Cut;
    case ID_EDIT_PASTE:
        return EditAction::Paste;
    case ID_EDIT_UNDO:
        return EditAction::Undo;
    default:
        return std::nullopt;
    }
}

// --- Groups, the tab order, Enter ---

bool startsGroup(const DialogTemplate& t, std::size_t index)
{
    // Either the template's group style, or being the first non-radio after a radio, so a run of
    // radio buttons closes itself. at() throws std::out_of_range for an index past the end.
    const auto& c = t.controls.at(index);
    return c.hasStyle("group") || (index > 0 && t.controls[index - 1].kind == ControlKind::Radio &&
                                   c.kind != ControlKind::Radio);
}

namespace {

const Control& at(const Window& window, int index)
{
    // No bounds check; the callers check the index first.
    return window.controls()[static_cast<std::size_t>(index)];
}

int count(const Window& window)
{
    return static_cast<int>(window.controls().size());
}

} // namespace

bool takesFocus(const Window& window, int index)
{
    // Out-of-range indexes give false; statics, icons and group boxes never take the focus, nor
    // does any hidden or disabled control.
    if (index < 0 || index >= count(window))
        return false;
    const auto& c = at(window, index);
    return c.enabled && c.visible && c.kind != ControlKind::Static && c.kind != ControlKind::Icon &&
           c.kind != ControlKind::GroupBox;
}

// Walks back to the control that starts the group (or to control 0) and collects the radio
// buttons, in order, up to the next group start. This reads each Control's own startsGroup flag;
// an index outside the window or a group without radios gives none.
std::vector<int> radioGroup(const Window& window, int index)
{
    std::vector<int> radios;
    if (index < 0 || index >= count(window))
        return radios;
    int first = index;
    while (first > 0 && !at(window, first).startsGroup)
        --first;
    for (int i = first; i < count(window); ++i) {
        if (i > first && at(window, i).startsGroup)
            break;
        if (at(window, i).kind == ControlKind::Radio)
            radios.push_back(i);
    }
    return radios;
}

// The next radio of index's group in the given direction, wrapping round and skipping any that
// cannot take the focus; -1 when index is not a radio of its group or no other radio can. With
// radios {3, 4, 5} and index 3, backwards tries 5 and then 4.
int nextRadio(const Window& window, int index, bool forward)
{
    const auto radios = radioGroup(window, index);
    const auto found = std::find(radios.begin(), radios.end(), index);
    if (found == radios.end())
        return -1;
    const int n = static_cast<int>(radios.size());
    const int from = static_cast<int>(found - radios.begin());
    for (int step = 1; step < n; ++step) {
        // Adding n before the second % turns a negative remainder into a valid position.
        const int r =
            radios[static_cast<std::size_t>(((from + (forward ? step : -step)) % n + n) % n)];
        if (takesFocus(window, r))
            return r;
    }
    return -1;
}

// Steps through the controls in template order, wrapping, to the next one with the tabstop style
// that takes the focus. An out-of-range index starts at the end going forward, so the first step
// lands on control 0, and at 0 going back, landing on the last. Control index itself comes last,
// so it is returned when it is the only tab stop; -1 when none qualifies.
int nextTabStop(const Window& window, int index, bool forward)
{
    const int n = count(window);
    if (index < 0 || index >= n)
        index = forward ? n - 1 : 0;
    // Tab leaves the radio group it is in, whichever of its buttons has the focus.
    const auto leaving = at(window, index).kind == ControlKind::Radio ? radioGroup(window, index)
                                                                      : std::vector<int>{};
    for (int step = 1; step <= n; ++step) {
        const int i = ((index + (forward ? step : -step)) % n + n) % n;
        const auto& c = at(window, i);
        // Controls without a template never count as tab stops.
        if (!c.tmpl || !c.tmpl->hasStyle("tabstop") || !takesFocus(window, i) ||
            std::find(leaving.begin(), leaving.end(), i) != leaving.end())
            continue;
        // Tab into a radio group lands on its checked button when that one can take the focus,
        // else on the radio first reached.
        if (c.kind == ControlKind::Radio) {
            for (int r : radioGroup(window, i)) {
                if (at(window, r).checked && takesFocus(window, r))
                    return r;
            }
        }
        return i;
    }
    return -1;
}

// The id Enter presses: the focused push button's own id, else the first default button whose id
// is not -1, else IDOK.
int enterTarget(const Window& window, int focusIndex)
{
    if (focusIndex >= 0 && focusIndex < count(window)) {
        const auto& c = at(window, focusIndex);
        if (c.kind == ControlKind::Button || c.kind == ControlKind::DefButton)
            return c.id;
    }
    for (const auto& c : window.controls()) {
        if (c.kind == ControlKind::DefButton && c.id != -1)
            return c.id;
    }
    return IDOK;
}

// --- Keys in a window ---

KeyRoute routeKey(const Window& window, int focusIndex, WindowKey key)
{
    using Do = KeyRoute::Do;
    // A focus index outside the window counts as no focus.
    const Control* focused = focusIndex >= 0 && focusIndex < count(window)
                                 ? &at(window, focusIndex)
                                 : nullptr;
    switch (key) {
    case WindowKey::Tab:
    case WindowKey::BackTab: {
        // As in a Windows dialog, Tab into an edit selects its text: typing replaces it.
        const int next = nextTabStop(window, focusIndex, key == WindowKey::Tab);
        if (next < 0)
            return {Do::Nothing};
        return {Do::Focus, next, at(window, next).hasEditField()};
    }
    case WindowKey::Up:
    case WindowKey::Down:
    case WindowKey::Left:
    case WindowKey::Right: {
        // Arrow keys anywhere but on a radio button are left to the toolkit.
        if (!focused || focused->kind != ControlKind::Radio)
            return {Do::Toolkit};
        // The focus and the check move together, and never out of the group.
        const int next =
            nextRadio(window, focusIndex, key == WindowKey::Down || key == WindowKey::Right);
        return next < 0 ? KeyRoute{Do::Nothing} : KeyRoute{Do::CheckRadio, next};
    }
    case WindowKey::Enter:
        // A push button with the focus is the one Enter presses; elsewhere Enter goes to the
        // dialog, which presses its default button.
        if (focused && enterTarget(window, focusIndex) == focused->id)
            return {Do::Click, focusIndex};
        return {Do::DialogEnter};
    case WindowKey::Escape:
        return {Do::DialogEscape};
    }
    // Only reached for a key value outside the enumeration.
    return {Do::Toolkit};
}

// The letter after the first single &, in lower case; && is a literal ampersand and is stepped
// over, so "Save && &Quit" gives 'q'. A trailing & or no & at all gives 0.
char mnemonicLetter(std::string_view text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        const char next = text[i + 1];
        if (next != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(next)));
        ++i;
    }
    return 0;
}

// Finds the first visible, enabled control in template order whose mnemonic is letter, in either
// case. A button is clicked and a radio is checked; a label or group box passes the focus to the
// first control after it that takes it, or does nothing when none does. A match of any other kind
// is passed over and the search goes on; letter 0 does nothing.
KeyRoute routeMnemonic(const Window& window, char letter)
{
    using Do = KeyRoute::Do;
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    if (wanted == 0)
        return {Do::Nothing};
    for (int i = 0; i < count(window); ++i) {
        const auto& c = at(window, i);
        if (!c.visible || !c.enabled || mnemonicLetter(c.text) != wanted)
            continue;
        switch (c.kind) {
        case ControlKind::Button:
        case ControlKind::DefButton:
            return {Do::Click, i};
        case ControlKind::Radio:
            return {Do::CheckRadio, i};
        case ControlKind::Static:
        case ControlKind::GroupBox:
            for (int next = i + 1; next < count(window); ++next) {
                if (takesFocus(window, next))
                    return {Do::Focus, next, at(window, next).hasEditField()};
            }
            return {Do::Nothing};
        default:
            break;
        }
    }
    return {Do::Nothing};
}

// --- Bringing a host's controls in step ---

std::vector<int> controlsToResync(const Window& window, int index)
{
    // A radio button brings its whole group; any other control brings itself, and an index outside
    // the window brings none.
    if (index < 0 || index >= count(window))
        return {};
    if (at(window, index).kind == ControlKind::Radio)
        return radioGroup(window, index);
    return {index};
}

int caretAfter(TextChange change, std::size_t shownLength)
{
    // Text set by the program leaves the caret at 0; any other change leaves it at shownLength.
    return change == TextChange::ByProgram ? 0 : static_cast<int>(shownLength);
}

// For a multiline static each pair of newlines loses one: "a\n\nb" shows as "a\nb", and three or
// four newlines in a row show as two. Other controls show their text as it is.
std::string shownStaticText(const Control& c)
{
    if (c.kind != ControlKind::Static || !c.tmpl || !c.tmpl->hasStyle("multiline"))
        return c.text;
    std::string lines = c.text;
    for (std::size_t at = 0; (at = lines.find("\n\n", at)) != std::string::npos; ++at)
        lines.erase(at, 1);
    return lines;
}

// --- What a screen reader is told ---

AccessibleRole accessibleRole(ControlKind kind)
{
    // An unknown kind value reads as a label.
    switch (kind) {
    case ControlKind::Static:
        return AccessibleRole::Label;
    case ControlKind::Icon:
        return AccessibleRole::Graphic;
    case ControlKind::Edit:
        return AccessibleRole::Edit;
    case ControlKind::Button:
    case ControlKind::DefButton:
        return AccessibleRole::PushButton;
    case ControlKind::Radio:
        return AccessibleRole::RadioButton;
    case ControlKind::GroupBox:
        return AccessibleRole::Grouping;
    case ControlKind::ListBox:
        return AccessibleRole::List;
    case ControlKind::ComboBox:
        return AccessibleRole::ComboBox;
    }
    return AccessibleRole::Label;
}

namespace {

// A control's place in dialog units; a combo box by its face only (the rest of its template
// height is the dropped list's).
struct Box {
    // Edges in dialog units; right and bottom lie just past the control.
    int x, y, right, bottom;
};

constexpr int kComboFaceHeight = 12;
// How far a label may reach past the start of its field, and a unit start before the end of its
// own (templates overlap them by a unit or two).
constexpr int kSlack = 2;
// A static further than this from the end of the field before it is no unit of that field.
constexpr int kUnitReach = 8;
// A unit may stand this much nearer to the field after it than to its own ("생년월일: [ ]년 [ ]월
// [ ]일" leaves one unit less after "월" than before it).
constexpr int kUnitTie = 1;
// How far above its field a label may sit.
constexpr int kLabelAbove = 14;
// How far a group's title may sit above its box, and reach into it.
constexpr int kTitleAbove = 6;
constexpr int kTitleInside = 4;

Box boxOf(const ControlTemplate& c)
{
    // A combo box 60 units high counts as 12, one 10 high as 10.
    const int height = c.kind == ControlKind::ComboBox ? std::min(c.cy, kComboFaceHeight) : c.cy;
    return {c.x, c.y, c.x + c.cx, c.y + height};
}

bool sameLine(const Box& a, const Box& b)
{
    // The vertical spans overlap; boxes that only touch at an edge are not on one line.
    return a.y < b.bottom && b.y < a.bottom;
}

bool isField(ControlKind kind)
{
    // Only these kinds look for a label, a unit and a group title; other kinds are named from
    // their own text.
    return kind == ControlKind::Edit || kind == ControlKind::ComboBox ||
           kind == ControlKind::ListBox;
}

// The innermost group box that holds control index (its top left corner), -1 for none.
int enclosingGroup(const DialogTemplate& t, std::size_t index)
{
    // Only the control's top left corner is tested against each box; of several boxes holding it
    // the smallest by area wins, and a tie keeps the earlier one.
    const auto& c = t.controls[index];
    int best = -1;
    long bestArea = 0;
    for (std::size_t g = 0; g < t.controls.size(); ++g) {
        const auto& box = t.controls[g];
        if (g == index || box.kind != ControlKind::GroupBox)
            continue;
        if (c.x < box.x || c.x >= box.x + box.cx || c.y < box.y || c.y >= box.y + box.cy)
            continue;
        const long area = long(box.cx) * box.cy;
        if (best < 0 || area < bestArea) {
            best = static_cast<int>(g);
            bestArea = area;
        }
    }
    return best;
}

// A group's title: the group box itself when it has a caption, else the static just above it.
int groupTitle(const DialogTemplate& t, int group)
{
    // Without a caption, the lowest static whose bottom lies from kTitleAbove units above the
    // box's top to kTitleInside units into it, and whose left edge is no more than kTitleInside
    // left of the box and left of its right edge; a tie keeps the earlier one, and -1 when none.
    if (group < 0)
        return -1;
    const auto& box = t.controls[std::size_t(group)];
    // A caption counts only when something is left to speak, so one made only of spaces or a lone
    // & falls through to the static above.
    if (!spokenText(box.text).empty())
        return group;
    int best = -1;
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const auto& c = t.controls[i];
        const int bottom = c.y + c.cy;
        if (c.kind != ControlKind::Static || bottom < box.y - kTitleAbove ||
            bottom > box.y + kTitleInside || c.x < box.x - kTitleInside || c.x >= box.x + box.cx)
            continue;
        if (best < 0 || bottom > t.controls[std::size_t(best)].y + t.controls[std::size_t(best)].cy)
            best = static_cast<int>(i);
    }
    return best;
}

} // namespace

// Works in three passes: the units of fields, then each control's label and title, then m_shownIn,
// the reverse of both. Every table is indexed like the template's controls, so name and
// description use the window's control index in the same order.
AccessibleNames::AccessibleNames(const DialogTemplate& t)
    : m_sources(t.controls.size()), m_shownIn(t.controls.size())
{
    const std::size_t n = t.controls.size();
    std::vector<Box> boxes;
    std::vector<int> groups;
    for (std::size_t i = 0; i < n; ++i) {
        boxes.push_back(boxOf(t.controls[i]));
        groups.push_back(enclosingGroup(t, i));
    }
    auto isStatic = [&](std::size_t i) { return t.controls[i].kind == ControlKind::Static; };

    // Units first: a static on a field's line, right after its end and no nearer to a field after
    // it, belongs to that field.
    std::vector<bool> isUnit(n, false);
    for (std::size_t s = 0; s < n; ++s) {
        if (!isStatic(s))
            continue;
        const std::string& raw = t.controls[s].text;
        // A static ending in a colon, trailing spaces aside, is never a unit.
        if (const auto last = raw.find_last_not_of(' ');
            last != std::string::npos && raw[last] == ':')
            continue; // "직감:" labels what follows it
        int before = -1, after = -1;
        // before: the field ending nearest at or left of the static's start (within kSlack), list
        // boxes excluded; after: the field starting nearest at or right of the static's end. Both
        // must be on the static's line and in its group.
        for (std::size_t f = 0; f < n; ++f) {
            if (!isField(t.controls[f].kind) || !sameLine(boxes[f], boxes[s]) ||
                groups[f] != groups[s])
                continue;
            // A list box has no units: what stands beside it labels the field after it.
            if (t.controls[f].kind != ControlKind::ListBox &&
                boxes[f].right <= boxes[s].x + kSlack &&
                (before < 0 || boxes[f].right > boxes[std::size_t(before)].right))
                before = static_cast<int>(f);
            if (boxes[f].x >= boxes[s].right - kSlack &&
                (after < 0 || boxes[f].x < boxes[std::size_t(after)].x))
                after = static_cast<int>(f);
        }
        if (before < 0)
            continue;
        // E.g. a field ending at 100, a static from 103 to 115, the next field at 118: the gap
        // before is 3, and 3 + 1 < 3 fails, so it is a unit. With the next field at 116, 1 + 1 < 3
        // holds, and the static labels that field instead.
        const int gapBefore = boxes[s].x - boxes[std::size_t(before)].right;
        const bool nearerAfter =
            after >= 0 && boxes[std::size_t(after)].x - boxes[s].right + kUnitTie < gapBefore;
        if (gapBefore > kUnitReach || nearerAfter)
            continue;
        isUnit[s] = true;
        // A field with several units keeps the leftmost one.
        auto& unit = m_sources[std::size_t(before)].unit;
        if (unit < 0 || boxes[s].x < boxes[std::size_t(unit)].x)
            unit = static_cast<int>(s);
    }

    // A group box gets its own title; a radio or field gets the title of the innermost group
    // around it.
    for (std::size_t i = 0; i < n; ++i) {
        auto& source = m_sources[i];
        const auto kind = t.controls[i].kind;
        if (kind == ControlKind::GroupBox)
            source.title = groupTitle(t, static_cast<int>(i));
        else if (kind == ControlKind::Radio || isField(kind))
            source.title = groupTitle(t, groups[i]);
        if (!isField(kind))
            continue;
        const Box& field = boxes[i];
        int left = -1, above = -1;
        // The label: the nearest static to the field's left on its line, else the lowest static at
        // most kLabelAbove units above it that overlaps it sideways. Units and statics of another
        // group never count.
        for (std::size_t s = 0; s < n; ++s) {
            if (!isStatic(s) || isUnit[s] || groups[s] != groups[i])
                continue;
            const Box& label = boxes[s];
            if (sameLine(label, field) && label.right <= field.x + kSlack) {
                if (left < 0 || label.right > boxes[std::size_t(left)].right)
                    left = static_cast<int>(s);
            } else if (label.bottom <= field.y + kSlack && field.y - label.bottom <= kLabelAbove &&
                       label.x < field.right && field.x < label.right) {
                if (above < 0 || label.bottom > boxes[std::size_t(above)].bottom)
                    above = static_cast<int>(s);
            }
        }
        // A label to the left wins over one above.
        source.label = left >= 0 ? left : above;
    }

    // For each static or group box, the controls whose name or description it gives; a group box
    // that titles itself is left out.
    for (std::size_t i = 0; i < n; ++i) {
        for (const int from : {m_sources[i].label, m_sources[i].unit, m_sources[i].title}) {
            if (from >= 0 && from != static_cast<int>(i))
                m_shownIn[std::size_t(from)].push_back(static_cast<int>(i));
        }
    }
}

// Texts are read from the live window, so a label whose text changed is spoken as it now reads.
std::string AccessibleNames::name(const Window& window, int index) const
{
    const auto& controls = window.controls();
    const auto& c = controls[std::size_t(index)];
    const auto& source = m_sources[std::size_t(index)];
    auto textOf = [&](int i) {
        return i < 0 ? std::string() : spokenText(shownStaticText(controls[std::size_t(i)]));
    };
    switch (c.kind) {
    case ControlKind::Radio: {
        // A radio reads "<group title>, <own text>", or its own text alone without a title.
        const std::string title = textOf(source.title);
        const std::string own = spokenText(c.text);
        return title.empty() ? own : title + ", " + own;
    }
    case ControlKind::Edit:
    case ControlKind::ComboBox:
    case ControlKind::ListBox: {
        // A field reads its label, else its group title, else the window's unlabelledName for its
        // id.
        for (const int from : {source.label, source.title}) {
            if (auto text = textOf(from); !text.empty())
                return text;
        }
        return spokenText(window.unlabelledName(c.id));
    }
    case ControlKind::GroupBox:
        return textOf(source.title);
    case ControlKind::Icon:
        return {};
    default:
        return textOf(index);
    }
}

// A field's unit as spoken text; empty when it has none.
std::string AccessibleNames::description(const Window& window, int index) const
{
    const int unit = m_sources[std::size_t(index)].unit;
    return unit < 0 ? std::string() : spokenText(window.controls()[std::size_t(unit)].text);
}

std::string accessibleValue(const Control& c)
{
    switch (c.kind) {
    case ControlKind::Edit:
    case ControlKind::ComboBox:
        return c.text;
    case ControlKind::ListBox:
        // The selected entry, or empty when nothing is selected or the selection is out of range.
        return c.selection >= 0 && c.selection < static_cast<int>(c.items.size())
                   ? c.items[std::size_t(c.selection)]
                   : std::string();
    default:
        return {};
    }
}

// Drops single & markers and keeps && as one &, folds runs of spaces, tabs and line breaks into
// one space with none at either end, and takes off a final colon with the spaces before it: "
// &Name :  " gives "Name".
std::string spokenText(std::string_view text)
{
    std::string out;
    bool space = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                ++i;
            else
                continue;
        }
        if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') {
            // A space is owed only after some text, so leading blanks vanish and trailing ones are
            // never written.
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += ch;
    }
    if (!out.empty() && out.back() == ':') {
        out.pop_back();
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
    }
    return out;
}

// --- The program's icon ---

std::vector<std::uint32_t> appIconPixels(int size)
{
    // Drawn on a 32-unit square: a brown rim of radius 10 and four spokes across it, three units
    // wide, under a blue hub of radius 4. Each pixel is sampled 4 x 4 times for smooth edges.
    constexpr std::uint32_t kWood = 0x784614; // 120, 70, 20
    constexpr std::uint32_t kHub = 0x2850A0;  // 40, 80, 160
    constexpr int kSamples = 4;
    // Drawing units per pixel: at size 16 each pixel covers 2 units.
    const double unit = 32.0 / size;
    const double pi = std::acos(-1.0);
    // One 0xAARRGGBB value per pixel, row by row from the top; pixels nothing covers stay 0, fully
    // transparent.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int wood = 0;
            int hub = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Sample centres with the origin at the square's middle: at size 32, pixel 0's
                    // samples run from 0.125 - 16 to 0.875 - 16.
                    const double px = (x + (sx + 0.5) / kSamples) * unit - 16;
                    const double py = (y + (sy + 0.5) / kSamples) * unit - 16;
                    const double r = std::hypot(px, py);
                    // The hub covers whatever lies under it, rim and spokes included.
                    if (r <= 4) {
                        ++hub;
                        continue;
                    }
                    // The rim: within 1.5 units of radius 10.
                    bool onWood = std::abs(r - 10) <= 1.5;
                    // Four spokes at 0, 45, 90 and 135 degrees, each a bar 28 units long through
                    // the centre.
                    for (int i = 0; i < 4 && !onWood; ++i) {
                        const double a = pi / 4 * i;
                        const double along = px * std::cos(a) + py * std::sin(a);
                        const double across = -px * std::sin(a) + py * std::cos(a);
                        onWood = std::abs(along) <= 14 && std::abs(across) <= 1.5;
                    }
                    wood += onWood ? 1 : 0;
                }
            }
            const int covered = wood + hub;
            if (covered == 0)
                continue;
            const auto channel = [&](int shift) {
                // The colour averages wood and hub weighted by their sample counts.
                return static_cast<std::uint32_t>(
                    (((kWood >> shift) & 0xFF) * wood + ((kHub >> shift) & 0xFF) * hub) / covered);
            };
            // Alpha is the covered share of the 16 samples: 8 of them give 255 * 8 / 16 = 127.
            const auto alpha = static_cast<std::uint32_t>(255 * covered / (kSamples * kSamples));
            pixels[static_cast<std::size_t>(y) * size + x] =
                alpha << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
        }
    }
    return pixels;
}

} // namespace navlore

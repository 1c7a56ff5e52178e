#pragma once

// The program's resources: dialog templates, menus, accelerator tables and the string table, read
// from the resource script res/navlore.rc that is compiled into the executable.
//
// Resource script format (UTF-8, one statement per line, '#' starts a comment line):
//
//   STRINGTABLE                         a block of   <id> "<text>"   lines, closed by END
//   MENU <id>                           a block of   ITEM "<text>" <command>
//                                                    POPUP "<text>" ... END   (nests)
//   ACCELERATORS <id>                   a block of   "<keys>" <command>   e.g. "Ctrl+N" 57600,
//                                                    "Shift+Delete", "Alt+Backspace", "F6"
//   DIALOG <id> "<caption>" <cx> <cy> "<font>" <points> [style ...]
//       <KIND> <id> "<text>" <x> <y> <cx> <cy> [style ...]
//   END
//
// Strings are in double quotes; inside them \" is a quote, \\ a backslash and \n a line feed.
// Numbers are decimal, sizes and positions in dialog units. A control id of -1 means "no id".
// res/navlore.rc writes its ids as the names of res/resource.h and framework/FrameworkIds.h; the
// build replaces each by its number (cmake/ResolveResourceIds.cmake), so the parser sees numbers.
//
// Dialog styles: child, caption, sysmenu, modalframe.
// Control kinds: STATIC, EDIT, BUTTON (push button), DEFBUTTON (default push button), RADIO
// (automatic radio button), GROUPBOX, LISTBOX, COMBOBOX, ICON (text is the icon id, e.g. "128").
// Control styles:
//   group          starts a group (radio groups, tab groups)
//   tabstop        takes the focus with Tab
//   border         draws a border (edits, list boxes)
//   autohscroll    edit scrolls horizontally
//   multiline      edit or static with several lines
//   readonly       edit that cannot be typed into
//   notify         list box reports selection changes
//   vscroll, hscroll  scroll bars
//   nointegralheight  list box keeps its exact height
//   sort           list or combo box sorts its entries (never used by this program)
//   dropdown       combo box with an edit field
//   droplist       combo box without an edit field
//   disabled, hidden  initial state (every control of this program starts visible and enabled)

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace navlore {

enum class ControlKind {
    Static,
    Edit,
    Button,
    DefButton,
    Radio,
    GroupBox,
    ListBox,
    ComboBox,
    Icon
};

// The kind's name in lower case, as the hosts and script mode name it ("defbutton" for the
// default button).
const char* controlKindName(ControlKind kind);

struct ControlTemplate {
    ControlKind kind = ControlKind::Static;
    int id = -1;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::vector<std::string> styles;
    bool hasStyle(std::string_view style) const;
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    int cx = 0, cy = 0;
    std::string fontName;
    int fontPoints = 0;
    std::vector<std::string> styles;
    std::vector<ControlTemplate> controls; // template order = tab order
    bool hasStyle(std::string_view style) const;
    const ControlTemplate* control(int id) const;
};

struct MenuItem {
    std::string text;            // with & before the mnemonic
    int command = 0;             // 0 for a popup
    std::vector<MenuItem> items; // sub-items of a popup
    bool isPopup() const { return command == 0; }
};

struct Menu {
    int id = 0;
    std::vector<MenuItem> items;
};

struct Accelerator {
    std::string keys; // "Ctrl+N", "Shift+F6", ...
    int command = 0;
};

struct AcceleratorTable {
    int id = 0;
    std::vector<Accelerator> entries;
};

struct ResourceSet {
    std::map<int, std::string> strings;
    std::map<int, Menu> menus;
    std::map<int, AcceleratorTable> accelerators;
    std::map<int, DialogTemplate> dialogs;
};

// Parses a resource script. On a syntax error returns false and puts "line N: what" in error.
bool parseResourceScript(std::string_view script, ResourceSet& out, std::string& error);

// The program's own resources, parsed once from the embedded script (aborts on a broken script,
// which the tests catch).
const ResourceSet& resources();
const DialogTemplate& dialogTemplate(int id);
// The string table entry, or an empty string.
std::string loadString(int id);
// The string table entry with %1, %2, ... replaced by the arguments in order.
std::string formatString(int id, std::initializer_list<std::string_view> arguments);

} // namespace navlore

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
// res/navlore.rc writes its ids as the names of res/resource.h and platform/FrameworkIds.h; the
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

// Game name tables, one entry per line, UTF-8. The built-in ones (res/tables/*.txt) are neutral
// placeholders; a player's own table with the same file name in the per-user data folder
// (userDataFolder()) is used in their place when it has exactly the table's number of lines and
// is UTF-8 text. Loaded once, on the first call of any of these.
// The character names (character_names.txt, 73) come in two versions: 'A' as the file has them,
// for protagonist variants 1 to 4, and 'B' for variants 5 to 7, in which texts 2 and 3 trade
// their names while the numbers in brackets stay in place. Any other version gives version A.
const std::vector<std::string>& characterNames(char version = 'A');
const std::vector<std::string>& itemNames();        // item_names.txt, 208, by item id
const std::vector<std::string>& factionNames();     // faction_names.txt, 24, by faction id
const std::vector<std::string>& protagonistNames(); // protagonist_names.txt, 7, variants 1..7
// One message for each of the player's tables that was found but ignored, naming the file and
// what it should hold; empty when every table found was used.
const std::vector<std::string>& nameTableProblems();

struct NameTables {
    std::vector<std::string> characters, items, factions, protagonists;
    std::vector<std::string> problems;
};
// The tables as they are read with folder as the per-user data folder (empty: built-in only).
NameTables loadNameTables(const std::string& folder);

} // namespace navlore

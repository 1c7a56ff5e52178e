#pragma once

// Ids that come with the window framework rather than with the program: the standard dialog
// buttons, the standard commands of the File, Edit, Window and Help menus, and the framework's
// own string table entries. res/resource.h includes this header, so that the resource script and
// every piece of code name each of these ids the one way.

namespace navlore {

// Standard dialog buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Standard commands of the menu and the accelerators.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;

// The framework's string table entries.
inline constexpr int AFX_IDS_APP_TITLE = 57344;         // caption of the message boxes
inline constexpr int AFX_IDS_UNTITLED = 57345;          // name of the untitled document
inline constexpr int AFX_IDP_PARSE_INT = 61712;         // not a whole number
inline constexpr int AFX_IDP_PARSE_INT_RANGE = 61714;   // %1 and %2: the bounds
inline constexpr int AFX_IDP_PARSE_STRING_SIZE = 61716; // %1: the length limit in bytes
inline constexpr int IDS_NOT_CP949 = 61800;             // text that code page 949 cannot hold

} // namespace navlore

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

// Why a save file could not be read or written (FileError), framework/FileMessages.h.
inline constexpr int IDS_REASON_CANNOT_READ = 61810;
inline constexpr int IDS_REASON_CANNOT_WRITE = 61811;
inline constexpr int IDS_REASON_TOO_SHORT = 61812;
inline constexpr int IDS_REASON_UNKNOWN_VARIANT = 61813;
inline constexpr int IDS_REASON_CHANGED = 61814;
inline constexpr int IDS_REASON_LOCKED = 61815;
inline constexpr int IDS_REASON_PARTLY_WRITTEN = 61816;
inline constexpr int IDS_REASON_READ_ONLY = 61817;
inline constexpr int IDS_REASON_ACCESS_DENIED = 61818;
inline constexpr int IDS_REASON_JOURNAL_FAILED = 61819; // %1: the journal folder
inline constexpr int IDS_REASON_CHANGED_WHILE_SAVING = 61820;
inline constexpr int IDS_REASON_IN_USE = 61821;
inline constexpr int IDS_REASON_MISSING = 61822;
// Why a backup could not be made (BackupError); %1: the backup folder.
inline constexpr int IDS_BACKUP_NO_FOLDER = 61830;
inline constexpr int IDS_BACKUP_TOO_LARGE = 61831;
inline constexpr int IDS_BACKUP_CANNOT_READ = 61832;
inline constexpr int IDS_BACKUP_CANNOT_WRITE = 61833;
// Why a restore failed (RestoreError), and a byte count; %1, %2: byte counts.
inline constexpr int IDS_RESTORE_CANNOT_READ = 61840;
inline constexpr int IDS_RESTORE_LENGTH_DIFFERS = 61841;
inline constexpr int IDS_BYTE_COUNT = 61842;
// What the journals of unfinished saves did (JournalNoticeKind); %1: the save, %2: the journal.
inline constexpr int IDS_JOURNAL_ROLLED_BACK = 61850;
inline constexpr int IDS_JOURNAL_KEPT_CHANGED = 61851;
inline constexpr int IDS_JOURNAL_KEPT_DAMAGED = 61852;
inline constexpr int IDS_JOURNAL_KEPT_NOT_A_SAVE = 61853;
inline constexpr int IDS_JOURNAL_UNRESOLVED = 61854;
inline constexpr int IDS_JOURNAL_NOT_A_FILE = 61855;
inline constexpr int IDS_JOURNAL_HELD = 61856;
// Saving and leaving, and the open-file dialog's second file type.
inline constexpr int IDS_CANNOT_SAVE_FILE = 61860;
inline constexpr int IDS_NO_SAVE_OPEN = 61861;
inline constexpr int IDS_ASK_SAVE_CHANGES = 61862;
inline constexpr int IDS_ALL_FILES = 61863;

} // namespace navlore

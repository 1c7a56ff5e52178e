#pragma once

#include "framework/FrameworkIds.h"

// Resource ids of res/navlore.rc: dialog templates, commands, strings and controls. The resource
// script names them as they are named here; the build replaces each name by its number.
//
// The control ids 1000 to 1174 are shared between dialogs: the same number names a different
// control in each template (1000 is the first name on the main form, the current year in the
// Tallomar 3 editor and the leadership in the Side Story editor). The IDC_ names in the first
// block are those of the main form; every other dialog has its own prefixed names below, and
// code of a dialog uses only its own names.

// Templates and the main window's resources (menu, accelerators, icon and title string).
constexpr int IDR_MAINFRAME = 128;
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_NAVLORE_FORM = 101;
constexpr int IDD_TM3 = 139;     // Tallomar 3 editor
constexpr int IDD_SPHINX = 140;  // sphinx quiz solver
constexpr int IDD_ALERT = 141;   // input error box of the solvers
constexpr int IDD_COIN = 142;    // coin game adviser
constexpr int IDD_LATERAL = 143; // Side Story editor
constexpr int IDD_RENAME = 144;  // renaming the selected entry
constexpr int IDD_NAMES = 145;   // the four name tables
constexpr int IDD_SETTINGS = 146; // Navlore's settings
constexpr int IDD_RESTORE = 147; // restoring a save from one of its backups
constexpr int IDD_CHANGES = 148; // what a save or a restore would change

// Commands of the menu that are the program's own; the standard ones (ID_FILE_OPEN, ...) come
// with the framework, as do the dialog buttons IDOK and IDCANCEL and the framework's strings
// (AFX_IDS_APP_TITLE, AFX_IDP_PARSE_INT, ...): platform/FrameworkIds.h.
constexpr int ID_EDIT_TM3 = 32771;
constexpr int ID_SPHINX_QUIZ = 32772;
constexpr int ID_COIN_GAME = 32773;
constexpr int ID_EDIT_SIDESTORY = 32774;
constexpr int ID_FILE_BACKUP_FOLDER = 32775; // 파일 → 백업 폴더 열기
constexpr int ID_NAMES_RENAME = 32776;       // 파일 → 선택한 항목 이름 바꾸기, F2
constexpr int ID_NAMES_TABLES = 32777;       // 파일 → 이름표
constexpr int ID_FILE_SETTINGS = 32778;      // 파일 → 설정...
// 파일 → the saves opened last, newest first; shown only while the list holds that many.
constexpr int ID_FILE_RECENT1 = 32780;
constexpr int ID_FILE_RECENT2 = 32781;
constexpr int ID_FILE_RECENT3 = 32782;
constexpr int ID_FILE_RECENT4 = 32783;
constexpr int ID_FILE_RESTORE = 32779;       // 파일 → 백업에서 복원
constexpr int ID_FILE_VIEW_CHANGES = 32784;  // 파일 → 변경 내용 보기, Ctrl+D

// Messages and texts of the shell's windows (string table).
constexpr int IDS_RECENT_SAVE_MISSING = 2001;    // above the path of a recent save gone
constexpr int IDS_OTHER_GAME_QUESTION = 2002;    // %1: what the player calls the other game's saves
constexpr int IDS_CANNOT_MAKE_BACKUP_FOLDER = 2010;
constexpr int IDS_CANNOT_OPEN_BACKUP_FOLDER = 2011;
constexpr int IDS_CANNOT_MAKE_NAMES_FOLDER = 2012;
constexpr int IDS_CANNOT_OPEN_NAMES_FOLDER = 2013;
constexpr int IDS_CANNOT_STORE_SETTINGS = 2014;
constexpr int IDS_CANNOT_RESTORE = 2020;
constexpr int IDS_RESTORE_SAME_AS_FILE = 2021;   // after a backup's row: the file holds the same
constexpr int IDS_RESTORE_UNRECORDED = 2022;     // %1: the file name of backups of no folder
constexpr int IDS_RESTORE_NO_BACKUPS = 2023;     // the game has none
constexpr int IDS_RESTORE_PICKS_SAVE = 2024;     // the chosen backups' folder was not recorded
constexpr int IDS_RESTORE_TARGET = 2025;         // %1: the save, %2: its size
constexpr int IDS_RESTORE_TARGET_UNREADABLE = 2026; // %1: the save, %2: why it cannot be read
constexpr int IDS_RESTORE_EMPTY_LIST = 2027;     // the list of a save with no backups
constexpr int IDS_RESTORE_QUESTION = 2028;       // %1: the save, %2: when the backup was made
constexpr int IDS_RESTORE_BACKS_UP_FIRST = 2029; // added to the question while backups are on
constexpr int IDS_FIELD_READ_ONLY = 2030; // a value the editor shows and never writes
constexpr int IDS_NO_CHANGES = 2031;       // the list of what a save would change, empty
constexpr int IDS_CHANGES_ROW = 2032;      // %1: the field, %2: its value now, %3: the new one
constexpr int IDS_CHANGES_NO_VALUE = 2033; // a side that lacks the field
constexpr int IDS_CHANGES_TYPED = 2034;    // %1: the field, %2: the text typed
constexpr int IDS_CHANGES_REFUSED = 2035;  // %1: the field, %2: the text typed, %3: the reason
constexpr int IDS_CHANGES_PENDING = 2036;  // heading; %1: the save
constexpr int IDS_CHANGES_BACKUP = 2037;   // heading; %1: the save, %2: when the backup was made
constexpr int IDS_CHANGES_OTHER_BYTES = 2038; // %1: bytes outside known fields that differ
constexpr int IDS_FIELD_NOT_A_CHOICE = 2039;  // %1: the entries a choice can take

// ---------------------------------------------------------------------------------------------
// Main form (IDD_NAVLORE_FORM). The value edits, combos, labels and captions of the lower half
// are shared by the four edit modes, which give them their meaning and captions.

// Protagonist
constexpr int IDC_FIRST_NAME = 1000;
constexpr int IDC_MIDDLE_NAME = 1001;
constexpr int IDC_FAMILY_NAME = 1002;
constexpr int IDC_MONEY = 1003;
constexpr int IDC_FACTION_NAME = 1004;
constexpr int IDC_BASE_CHARACTER = 1031; // static: display name of the protagonist variant
constexpr int IDC_SAVE_SLOT = 1032;      // static: number of the open save slot
constexpr int IDC_PAIR_DATA = 1153;

// Mode buttons and the mode's list
constexpr int IDC_LIST = 1060;
constexpr int IDC_BTN_CHARACTER = 1061;
constexpr int IDC_BTN_ITEM = 1062;
constexpr int IDC_BTN_CITY = 1063;
constexpr int IDC_BTN_FLEET = 1064;

// Value edits with their labels, caption and group box
constexpr int IDC_VALUE1 = 1065;
constexpr int IDC_VALUE2 = 1066;
constexpr int IDC_VALUE3 = 1067;
constexpr int IDC_VALUE4 = 1068;
constexpr int IDC_VALUE5 = 1069;
constexpr int IDC_VALUE6 = 1070;
constexpr int IDC_LABEL_VALUE1 = 1088;
constexpr int IDC_LABEL_VALUE2 = 1089;
constexpr int IDC_LABEL_VALUE3 = 1090;
constexpr int IDC_LABEL_VALUE4 = 1091;
constexpr int IDC_LABEL_VALUE5 = 1092;
constexpr int IDC_LABEL_VALUE6 = 1093;
constexpr int IDC_CAPTION_VALUES = 1106;
constexpr int IDC_GROUP_VALUES = 1087;
constexpr int IDC_MAXIMUM = 1071;
constexpr int IDC_APPLY = 1072;

// Combo boxes with their labels, caption and group box
constexpr int IDC_COMBO1 = 1111;
constexpr int IDC_COMBO2 = 1112;
constexpr int IDC_COMBO3 = 1113;
constexpr int IDC_COMBO4 = 1114;
constexpr int IDC_COMBO5 = 1115;
constexpr int IDC_COMBO6 = 1116;
constexpr int IDC_COMBO7 = 1117;
constexpr int IDC_LABEL_COMBO1 = 1095;
constexpr int IDC_LABEL_COMBO2 = 1096;
constexpr int IDC_LABEL_COMBO3 = 1097;
constexpr int IDC_LABEL_COMBO4 = 1098;
constexpr int IDC_LABEL_COMBO5 = 1099;
constexpr int IDC_LABEL_COMBO6 = 1118;
constexpr int IDC_LABEL_COMBO7 = 1119;
constexpr int IDC_CAPTION_COMBOS = 1107;
constexpr int IDC_GROUP_COMBOS = 1094;

// City shares: holder labels and percent edits, caption and group box
constexpr int IDC_SHARE1 = 1080;
constexpr int IDC_SHARE2 = 1081;
constexpr int IDC_SHARE3 = 1082;
constexpr int IDC_LABEL_SHARE1 = 1103;
constexpr int IDC_LABEL_SHARE2 = 1104;
constexpr int IDC_LABEL_SHARE3 = 1105;
constexpr int IDC_CAPTION_SHARES = 1108;
constexpr int IDC_GROUP_SHARES = 1100;

// Radio groups: recruit status, taking city shares, item ownership
constexpr int IDC_RECRUIT = 1126;
constexpr int IDC_NOT_RECRUITED = 1127;
constexpr int IDC_UNRECRUITABLE = 1128;
constexpr int IDC_CAPTION_RECRUIT = 1109;
constexpr int IDC_GROUP_RECRUIT = 1101;
constexpr int IDC_SHARE_TAKE = 1120;
constexpr int IDC_SHARE_MONOPOLY = 1121;
constexpr int IDC_CAPTION_SHARE_TAKE = 1110;
constexpr int IDC_GROUP_SHARE_TAKE = 1102;
constexpr int IDC_ITEM_OWNED = 1131;
constexpr int IDC_ITEM_NOT_OWNED = 1132;
constexpr int IDC_ITEM_ALL_OWNED = 1133;
constexpr int IDC_CAPTION_ITEM = 1129; // above the unnamed group box around 1131 to 1133

// ---------------------------------------------------------------------------------------------
// Tallomar 3 editor (IDD_TM3)

// Protagonist
constexpr int IDC_TM3_CUR_YEAR = 1000;
constexpr int IDC_TM3_CUR_MONTH = 1001;
constexpr int IDC_TM3_CUR_DAY = 1002;
constexpr int IDC_TM3_NAME1 = 1003;
constexpr int IDC_TM3_NAME2 = 1004;
constexpr int IDC_TM3_BIRTH_YEAR = 1065;
constexpr int IDC_TM3_BIRTH_MONTH = 1066;
constexpr int IDC_TM3_BIRTH_DAY = 1067;
constexpr int IDC_TM3_MONEY = 1068;   // 소지금
constexpr int IDC_TM3_SAVINGS = 1069; // 저금
constexpr int IDC_TM3_DEBT = 1070;    // 빚
constexpr int IDC_TM3_BLOOD_TYPE = 1111;
constexpr int IDC_TM3_NATION = 1112;
constexpr int IDC_TM3_JOB = 1113;
constexpr int IDC_TM3_VITALITY = 1080;  // 체력, ability 0
constexpr int IDC_TM3_INTELLECT = 1081; // 지력, ability 1
constexpr int IDC_TM3_MIGHT = 1134;     // 무력, ability 2
constexpr int IDC_TM3_CHARM = 1135;     // 매력, ability 3
constexpr int IDC_TM3_LUCK = 1136;      // 운, ability 4
constexpr int IDC_TM3_FAME = 1137;
constexpr int IDC_TM3_NOTORIETY = 1138;

// Skills and languages
constexpr int IDC_TM3_SKILL_LIST = 1151;
constexpr int IDC_TM3_SKILL_LEVEL = 1114;

constexpr int IDC_TM3_SAVE = 1139;
constexpr int IDC_TM3_VIEW_CHANGES = 1190; // 변경 내용 보기

// Fleet
constexpr int IDC_TM3_SHIP_LIST = 1140;
constexpr int IDC_TM3_SHIP_TYPE = 1115;
constexpr int IDC_TM3_CANNON = 1116;
constexpr int IDC_TM3_FIGUREHEAD = 1117;
constexpr int IDC_TM3_CREW = 1141;
constexpr int IDC_TM3_PROPULSION = 1142;
constexpr int IDC_TM3_MAX_PROPULSION = 1143;
constexpr int IDC_TM3_MAX_WEIGHT = 1144;
constexpr int IDC_TM3_MAX_CAPACITY = 1145;
constexpr int IDC_TM3_DURABILITY = 1146;
constexpr int IDC_TM3_MAX_DURABILITY = 1147;
constexpr int IDC_TM3_TURRETS = 1148;
constexpr int IDC_TM3_MAX_TURRETS = 1149;

// ---------------------------------------------------------------------------------------------
// Sphinx quiz solver (IDD_SPHINX). Its "종료" button is IDCANCEL.

// Question 2
constexpr int IDC_SPHINX_Q2_MONSTERS = 1154;
constexpr int IDC_SPHINX_Q2_LEGS = 1155;
constexpr int IDC_SPHINX_Q2_ANSWER = 1156;
constexpr int IDC_SPHINX_SOLVE_Q2 = 1061;
// Question 3
constexpr int IDC_SPHINX_Q3_LEGS_BEFORE = 1159;
constexpr int IDC_SPHINX_Q3_CHANGED = 1160;
constexpr int IDC_SPHINX_Q3_LEGS_AFTER = 1161;
constexpr int IDC_SPHINX_Q3_ANSWER = 1157;
constexpr int IDC_SPHINX_SOLVE_Q3 = 1064;
// Question 4
constexpr int IDC_SPHINX_Q4_LEGS_BEFORE = 1162;
constexpr int IDC_SPHINX_Q4_CHANGED = 1163;
constexpr int IDC_SPHINX_Q4_LEGS_AFTER = 1164;
constexpr int IDC_SPHINX_Q4_ANSWER = 1158;
constexpr int IDC_SPHINX_SOLVE_Q4 = 1063;

// ---------------------------------------------------------------------------------------------
// Input error box (IDD_ALERT): only its "OK" button, IDOK.

// ---------------------------------------------------------------------------------------------
// Coin game adviser (IDD_COIN). Its "종 료" button is IDOK.

constexpr int IDC_COIN_RIVAL_FIRST = 1165;       // 베로디노 moves first
constexpr int IDC_COIN_PROTAGONIST_FIRST = 1166; // 주인공 moves first
constexpr int IDC_COIN_RESULT = 1167;            // static: predicted winner
constexpr int IDC_COIN_ADVICE = 1168;            // static: how to play
constexpr int IDC_COIN_COUNT = 1169;
constexpr int IDC_COIN_PREDICT = 1170;

// ---------------------------------------------------------------------------------------------
// Side Story editor (IDD_LATERAL). Its "종  료" button is IDOK.

// Protagonist
constexpr int IDC_LAT_LEADERSHIP = 1000;     // 통솔력
constexpr int IDC_LAT_SEAMANSHIP = 1001;     // 항해술
constexpr int IDC_LAT_KNOWLEDGE = 1002;      // 지식
constexpr int IDC_LAT_CHARM = 1003;          // 매력
constexpr int IDC_LAT_INTUITION = 1004;      // 직감
constexpr int IDC_LAT_COURAGE = 1065;        // 용기
constexpr int IDC_LAT_SWORDSMANSHIP = 1066;  // 검술
constexpr int IDC_LAT_SAIL_LEVEL = 1067;     // 항해레벨
constexpr int IDC_LAT_BATTLE_LEVEL = 1068;   // 전투레벨
constexpr int IDC_LAT_SAIL_EXP = 1069;       // 항해경험
constexpr int IDC_LAT_BATTLE_EXP = 1070;     // 전투경험
constexpr int IDC_LAT_MONEY = 1080;          // 자금
constexpr int IDC_LAT_AGE = 1081;            // 나이
constexpr int IDC_LAT_TRADE_FAME = 1134;     // 교역명성
constexpr int IDC_LAT_PIRATE_FAME = 1135;    // 해적명성
constexpr int IDC_LAT_ADVENTURE_FAME = 1136; // 모험명성
constexpr int IDC_LAT_LEARN_ALL = 1165;      // 모든 기능 습득
constexpr int IDC_LAT_NAME1 = 1171;          // static: first name line
constexpr int IDC_LAT_NAME2 = 1172;          // static: second name line

constexpr int IDC_LAT_SAVE = 1139;
constexpr int IDC_LAT_VIEW_CHANGES = 1190; // 변경 내용 보기

// Ships; the values marked "per type" belong to the ship's type, not to the ship
constexpr int IDC_LAT_SHIP_LIST = 1060;
constexpr int IDC_LAT_SHIP_TYPE = 1111;
constexpr int IDC_LAT_CANNON = 1112;
constexpr int IDC_LAT_MAX_CANNONS = 1137;    // 최대 대포
constexpr int IDC_LAT_CANNONS = 1138;        // 현 대포수
constexpr int IDC_LAT_MAX_CREW = 1141;       // 최대선원
constexpr int IDC_LAT_CREW = 1142;           // 현 선원
constexpr int IDC_LAT_TURNING = 1143;        // 선회
constexpr int IDC_LAT_MAX_TURNING = 1144;    // 최대선회, per type
constexpr int IDC_LAT_PROPULSION = 1145;     // 추진
constexpr int IDC_LAT_MAX_PROPULSION = 1146; // 최대추진, per type
constexpr int IDC_LAT_DURABILITY = 1147;     // 내구
constexpr int IDC_LAT_MAX_DURABILITY = 1148; // 최대내구
constexpr int IDC_LAT_REQUIRED_CREW = 1149;  // 필요운항, per type
constexpr int IDC_LAT_MAX_CARGO = 1173;      // 최대적하
constexpr int IDC_LAT_MAX_CAPACITY = 1174;   // 최대용량, per type

// ---------------------------------------------------------------------------------------------
// Renaming the selected entry (IDD_RENAME): 확인 is IDOK, 취소 IDCANCEL.

constexpr int IDC_RENAME_TARGET = 1175;      // combo: what to rename (the entry, its holders, ...)
constexpr int IDC_RENAME_PLACEHOLDER = 1176; // static: the built-in name
constexpr int IDC_RENAME_CURRENT = 1177;     // static: the name in use
constexpr int IDC_RENAME_NEW = 1178;         // edit: the new name

// ---------------------------------------------------------------------------------------------
// The name tables (IDD_NAMES): 확인 is IDOK, 취소 IDCANCEL.

constexpr int IDC_NAMES_TABLE = 1179;  // combo: 인물, 아이템, 세력, 주인공
constexpr int IDC_NAMES_LIST = 1180;   // list: "number  placeholder  name" rows
constexpr int IDC_NAMES_EDIT = 1181;   // edit: the selected row's name
constexpr int IDC_NAMES_SET = 1182;    // 바꾸기: the edit's name to the selected row
constexpr int IDC_NAMES_IMPORT = 1183; // 가져오기...
constexpr int IDC_NAMES_EXPORT = 1184; // 내보내기...

// ---------------------------------------------------------------------------------------------
// Navlore's settings (IDD_SETTINGS): 확인 is IDOK, 취소 IDCANCEL.

constexpr int IDC_SETTINGS_BACKUPS_ON = 1600;     // radio: make backups
constexpr int IDC_SETTINGS_BACKUPS_OFF = 1601;    // radio: make none
constexpr int IDC_SETTINGS_BACKUPS_KEPT = 1602;   // edit: how many backups of a save to keep
constexpr int IDC_SETTINGS_BACKUP_FOLDER = 1603;  // 백업 폴더 열기
constexpr int IDC_SETTINGS_NAMES_FOLDER = 1604;   // 이름표 폴더 열기

// ---------------------------------------------------------------------------------------------
// Restoring a save from a backup (IDD_RESTORE): 닫기 is IDCANCEL.

constexpr int IDC_RESTORE_GAME = 1620;    // combo: Tallomar4, Tallomar3, Tallomar외전
constexpr int IDC_RESTORE_SAVE = 1621;    // combo: the saves that have backups, by full path
constexpr int IDC_RESTORE_TARGET = 1622;  // static: where 복원 writes, or why it cannot
constexpr int IDC_RESTORE_LIST = 1623;    // list: the chosen save's backups, newest first
constexpr int IDC_RESTORE_RESTORE = 1624; // 복원
constexpr int IDC_RESTORE_COMPARE = 1625; // 백업과 비교

// ---------------------------------------------------------------------------------------------
// What a save or a restore would change (IDD_CHANGES): 닫기 is IDOK.

constexpr int IDC_CHANGES_HEADING = 1640; // static: what is compared with what
constexpr int IDC_CHANGES_LIST = 1641;    // list: a row per field that would change

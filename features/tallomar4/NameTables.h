#pragma once

// The Tallomar 4 names the main form shows for characters, items, factions and protagonists.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace navlore {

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
// Puts tables in place of those in use (a test's own tables): the functions above give them from
// now on. A reference that they returned before shows the new table; iterators into it and the
// texts' data do not survive the call.
void useNameTables(NameTables tables);

// --- Names the player gives inside the program ---

enum class NameKind { Character, Item, Faction, Protagonist };
inline constexpr NameKind kNameKinds[] = {NameKind::Character, NameKind::Item, NameKind::Faction,
                                          NameKind::Protagonist};
const char* nameTableFileName(NameKind kind); // "character_names.txt", ...
std::size_t nameTableSize(NameKind kind);     // 73, 208, 24, 7
// The table of kind in tables, whole lines as the file has them.
std::vector<std::string>& tableOf(NameTables& tables, NameKind kind);
const std::vector<std::string>& tableOf(const NameTables& tables, NameKind kind);
// The tables in use (version A of the characters), and the built-in ones.
const NameTables& nameTablesInUse();
const NameTables& builtInNameTables();

// The part of entry `index` of a table line that the player names: for characters the text after
// the "[k]" prefix, which stays the program's; the whole line for the others.
std::string namePart(NameKind kind, const std::string& line);
// The line of entry index holding name: for characters the built-in "[k]" prefix, then the name.
// Line breaks in name are dropped, so that a table keeps one line per entry.
std::string lineWithName(NameKind kind, std::size_t index, std::string_view name);

// The first line of the message for a name table that could not be written.
inline constexpr std::string_view kCannotSaveNames = "이름표를 저장할 수 없습니다.";
// Writes lines as the player's table of kind in folder (made when missing), one name per line,
// UTF-8, through a temporary file that replaces the old table only once it is whole on disk.
// Returns an empty text on success, else kCannotSaveNames, the table's path and the reason on
// three lines; the old table is then untouched.
std::string saveNameTable(const std::string& folder, NameKind kind,
                          const std::vector<std::string>& lines);
// Puts lines in use as the table of kind and writes it to the per-user data folder; returns what
// saveNameTable returns. The names stay in use even when they cannot be written.
std::string setNamesInUse(NameKind kind, std::vector<std::string> lines);

// The shareable names file: every table in one UTF-8 text.
//   # Navlore 이름표 1
//   [character]
//   1<TAB>name
//   ...
//   [item] ... [faction] ... [protagonist] ...
// The header is the first line; then sections, each with one "number<TAB>name" line for every
// entry of its table (numbers from 1, in any order). Blank lines and lines starting with '#' are
// skipped; a section may be left out, and its table stays as it is. Character names are the part
// after "[k]".
inline constexpr std::string_view kNamesFileHeader = "# Navlore 이름표 1";
std::string exportNames(const NameTables& tables);
struct NamesImport {
    bool ok = false;
    NameTables tables; // current with the file's sections in place, when ok
    std::string error; // "N번째 줄: ..." naming the line and what it should hold, when not ok
};
// Reads a names file whole; nothing of current changes unless the whole file fits.
NamesImport importNames(std::string_view text, const NameTables& current);

} // namespace navlore

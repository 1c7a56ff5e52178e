#pragma once

// The Tallomar 4 names the main form shows for characters, items, factions and protagonists.

#include <string>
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

} // namespace navlore

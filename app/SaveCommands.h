#pragma once

// The command line for saves: reading, comparing and setting a save's fields without a window
// (the README's "Saves on the command line" gives the commands, the JSON and the exit statuses).
//
//   navlore show SAVE [--json] [--game ID]
//   navlore diff A B [--json] [--game ID]
//   navlore set SAVE NAME=VALUE... [--game ID]
//   navlore apply SAVE CHANGES.json|- [--game ID]
//   navlore fields

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace navlore {

// The exit statuses of the save commands.
enum SaveCommandStatus : int {
    kCommandDone = 0,    // done; for diff: the saves hold the same
    kSavesDiffer = 1,    // diff: the saves differ
    kCommandUsage = 2,   // usage error: options, NAME=VALUE, the JSON of apply, two games
    kSaveUnreadable = 3, // a save cannot be read, or is no save of a game Navlore edits
    kChangeRefused = 4,  // set, apply: an unknown field, or a value the editor refuses
    kSaveNotWritten = 5, // set, apply: the save cannot be written; the file is as it was
};

// Whether word (the first argument) is one of the save commands.
bool isSaveCommand(std::string_view word);

// Runs the save command of args (args[0] the program, args[1] the command), reading apply's
// changes from `in` when they are "-", and returns its exit status. Starts no window toolkit.
int runSaveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

// The README's list of every field name, per format (`navlore fields`): Markdown.
std::string fieldList();

} // namespace navlore

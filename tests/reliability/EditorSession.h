#pragma once

// One session of a person with one of the three editors, on a file of any content, with the
// checks that no save may break. The fuzzers run one session per input; the tests run sessions
// on generated saves.

#include "tests/reliability/RandomPerson.h"
#include "tests/reliability/SaveFields.h"

#include <string>
#include <vector>

namespace navlore::reliability {

// The file name each editor's open dialog lists ("savedat1.tm4", "savedata.cds", "oejeon.dat").
std::string saveFileName(SaveFormat format);

struct SessionResult {
    bool accepted = false;           // the editor took the file
    bool tampered = false;           // the file was spoiled on disk before the last save
    int actions = 0;                 // the person's actions
    std::vector<std::string> faults; // every check that failed; empty when all held
};

// Writes `file` as saveFileName(format) into folder `dir`, opens it through the editor as a
// person would (the main form's Open command, or the menu command that opens the editor dialog),
// lets a random person work in it, and saves. Checks:
//  - a file the editor refuses is left exactly as it was, and the refusal shows a message;
//  - every save keeps the file's length and changes no byte outside writtenFields(format, file);
//  - when the choices ask for it, the file is cut short (or, for Tallomar 4, loses its
//    protagonist) on disk before the last save: that save must be refused with a message and
//    leave the spoiled file exactly as it was.
SessionResult runEditorSession(SaveFormat format, const std::string& dir, const Bytes& file,
                               Choices& choices, int maxActions = 24);

} // namespace navlore::reliability

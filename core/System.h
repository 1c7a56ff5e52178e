#pragma once

// What differs between the systems outside the windows and the save files: the program's
// arguments, standard input and output, and paths. Every text inside the program is UTF-8; on
// Windows it becomes UTF-16 only at the system's own calls.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace navlore {

// The program's arguments in UTF-8: argv as given on Linux, the UTF-16 command line on Windows
// (whose argv is in the ANSI code page and loses every character outside it).
std::vector<std::string> programArguments(int argc, char** argv);

// Standard input, output and error carry bytes unchanged (no CR LF translation on Windows). On
// Windows, navlore.exe has no console of its own: a stream that was not redirected goes to the
// console of the program that started it, when there is one, which shows the UTF-8 as UTF-8.
void setUpStandardStreams();

// A path of the file system from its UTF-8 text, and back.
std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string utf8FromPath(const std::filesystem::path& path);

// Whether something exists at path (a file, a folder or anything else).
bool pathExists(const std::string& path);

// Whether the existing file at path can be opened for reading; nothing is read, and a FIFO or a
// device never blocks the open.
bool canOpenForReading(const std::string& path);

// Whether c separates the folders of a path: '/' everywhere, and '\\' on Windows too.
bool isPathSeparator(char c);

#ifdef _WIN32
// UTF-8 and the UTF-16 of the Windows API. Malformed input becomes U+FFFD.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);
#endif

} // namespace navlore

#pragma once

#include "core/SaveImage.h"

#include <string>

namespace navlore::test {

// A new folder under the system's temporary folder, removed with everything in it on
// destruction. Paths are UTF-8, as everywhere in the program.
class TempDir final {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // Writes bytes to <dir>/<name> and returns the full path.
    std::string write(const std::string& name, const Bytes& bytes) const;

private:
    std::string m_path;
};

// The whole file; empty when it cannot be read.
Bytes readFile(const std::string& path);
// Creates or replaces the file at path with exactly these bytes.
void writeFile(const std::string& path, const Bytes& bytes);
// Overwrites the start of the existing file at path with these bytes, without truncating or
// replacing it, as a game saving would.
void writeInPlace(const std::string& path, const Bytes& bytes);

} // namespace navlore::test

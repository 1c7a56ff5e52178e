#pragma once

#include "platform/SaveImage.h"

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

Bytes readFile(const std::string& path);

} // namespace navlore::test

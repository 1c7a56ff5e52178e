/*
 * Gives tests private temporary folders and reads and writes whole files by UTF-8 path, with every
 * path converted through pathFromUtf8.
 */
#include "tests/support/TempFile.h"

#include "core/System.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace navlore::test {

TempDir::TempDir()
{
    // A new folder of a random name under the system's temporary folder (mkdtemp's job, which
    // Windows does not have).
    std::random_device seed;
    // Names have up to twelve decimal digits. create_directory returns false when a folder with
    // that name already exists, so a clash just retries with a new name, up to 100 tries in all.
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto name = "navlore-test-" + std::to_string(random() % 1000000000000ULL);
        std::error_code ec;
        if (std::filesystem::create_directory(base / name, ec)) {
            m_path = utf8FromPath(base / name);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code form keeps the destructor from throwing, so a folder that cannot be removed
    // is left in place without any error.
    std::filesystem::remove_all(pathFromUtf8(m_path), ec);
}

std::string TempDir::write(const std::string& name, const Bytes& bytes) const
{
    const auto full = m_path + "/" + name;
    writeFile(full, bytes);
    return full;
}

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(pathFromUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(pathFromUtf8(path), std::ios::binary);
    // If the file cannot be opened, the two iterators start out equal, so the result is empty.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeInPlace(const std::string& path, const Bytes& bytes)
{
    // Opening with in|out requires the file to exist and does not truncate it, so any bytes beyond
    // bytes.size() keep their old values.
    std::ofstream out(pathFromUtf8(path), std::ios::binary | std::ios::in | std::ios::out);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace navlore::test

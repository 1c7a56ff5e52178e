/*
 * The POSIX side of System.h: arguments and paths are UTF-8 bytes as given, so they pass through
 * unconverted, and the streams need no setup.
 */
#include "core/System.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace navlore {

std::vector<std::string> programArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void setUpStandardStreams() {}

std::filesystem::path pathFromUtf8(std::string_view utf8)
{
    return std::filesystem::path(utf8);
}

std::string utf8FromPath(const std::filesystem::path& path)
{
    return path.string();
}

bool pathExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool canOpenForReading(const std::string& path)
{
    int fd;
    do {
        // O_NONBLOCK keeps a FIFO with no writer from blocking, O_NOCTTY keeps a terminal from
        // becoming the controlling one, and an open interrupted by a signal is retried.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool isPathSeparator(char c)
{
    return c == '/';
}

} // namespace navlore

/*
 * Forks a child that opens the path read-only, takes an exclusive flock, and reports the result
 * through the ready pipe. The child then blocks on the release pipe until the parent writes to it.
 * The constructor waits for that report.
 */
#include "tests/support/LockHolder.h"

#ifndef _WIN32

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace navlore::test {

LockHolder::LockHolder(const std::string& path)
{
    if (::pipe(m_ready) != 0 || ::pipe(m_release) != 0)
        return;
    m_child = ::fork();
    if (m_child == 0) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        // The child sends 1 only if both the open and the flock succeed, otherwise 0.
        char c = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
        (void)!::write(m_ready[1], &c, 1);
        (void)!::read(m_release[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    // A failed pipe or fork, or a report of 0, leaves m_locked false.
    m_locked = m_child > 0 && ::read(m_ready[0], &c, 1) == 1 && c == 1;
}

void LockHolder::release()
{
    if (m_child > 0) {
        char c = 0;
        (void)!::write(m_release[1], &c, 1);
        int status = 0;
        ::waitpid(m_child, &status, 0);
        // Resetting the child here keeps a second release, or the destructor, from writing and
        // waiting again.
        m_child = -1;
    }
    m_locked = false;
}

LockHolder::~LockHolder()
{
    release();
    for (int fd : {m_ready[0], m_ready[1], m_release[0], m_release[1]})
        if (fd >= 0)
            ::close(fd);
}

} // namespace navlore::test

#endif

#pragma once

#ifndef _WIN32

#include <string>
#include <sys/types.h>

namespace navlore::test {

// Another program holding an exclusive advisory lock (flock) on a file: a child process that
// takes the lock and keeps it until release() or the end of the scope.
class LockHolder final {
public:
    explicit LockHolder(const std::string& path);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // True once the child holds the lock.
    bool locked() const { return m_locked; }
    // Lets the child drop the lock and waits until it has ended.
    void release();

private:
    pid_t m_child = -1;
    int m_ready[2] = {-1, -1};
    int m_release[2] = {-1, -1};
    bool m_locked = false;
};

} // namespace navlore::test

#endif

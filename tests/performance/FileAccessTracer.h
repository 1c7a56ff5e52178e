#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>

namespace navlore::test {

// The system calls that a piece of code made on one file, by kind.
struct FileCalls {
    int opens = 0;       // open, openat, openat2, creat naming the file (failed ones included)
    int sizeQueries = 0; // fstat, stat, lstat, newfstatat, statx, lseek on the file
    int reads = 0;       // read, pread64, readv, preadv, preadv2 on a descriptor of the file
    int writes = 0;      // write, pwrite64, writev, pwritev, pwritev2 on a descriptor of the file
    int closes = 0;      // close of a descriptor of the file
    std::map<long, int> others; // any other call on the file or its descriptors, by call number

    friend bool operator==(const FileCalls&, const FileCalls&) = default;
};

std::string describe(const FileCalls& calls);

// Lets test failures show the counts as describe() words them.
inline void PrintTo(const FileCalls& calls, std::ostream* out)
{
    *out << describe(calls);
}

struct TraceResult {
    enum class Status {
        Traced,       // the child ran to its end with status 0 under the tracer
        NotTraceable, // this system does not let a process be traced (calls are empty)
        ChildFailed,  // the child crashed or ended with another status
    };
    Status status = Status::NotTraceable;
    FileCalls calls;
};

// Runs body in a forked child traced with ptrace, and counts the system calls the child makes on
// the file at path: calls that name the path, and calls on a descriptor that an open of the path
// returned. Nothing is injected into the child; it is only watched. The body runs in the child
// only: what it changes in memory is not seen by the caller, what it writes to files is.
TraceResult traceFileCalls(const std::string& path, const std::function<void()>& body);

} // namespace navlore::test

/*
 * Counts the system calls a piece of code makes on one file by running it in a forked child under
 * ptrace. The child stops itself; the parent's Tracer then steps it from one system call to the
 * next. On each entry, shapeOf tells whether the call names the file by path or by descriptor. A
 * call counts when its path resolves to the watched file or its descriptor is one that an earlier
 * open of that path returned. Successful opens add their descriptor on exit, and closes remove it.
 * traceFileCalls returns the counts together with whether tracing worked, so callers can skip on
 * systems that forbid ptrace.
 */
#include "tests/performance/FileAccessTracer.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace navlore::test {

namespace {

// The child's exit code when PTRACE_TRACEME fails; run() turns it into NotTraceable.
constexpr int kCannotTrace = 77;

enum class Kind { Open, SizeQuery, Read, Write, Close, Other };

// Where a call names its file: by path in argument `pathArg`, or by descriptor in `fdArg`.
struct CallShape {
    Kind kind;
    int pathArg; // -1 when the call takes no path
    int fdArg;   // -1 when the call takes no descriptor
};

CallShape shapeOf(long nr)
{
    switch (nr) {
#ifdef SYS_open
    case SYS_open:
        return CallShape{Kind::Open, 0, -1};
#endif
#ifdef SYS_creat
    case SYS_creat:
        return CallShape{Kind::Open, 0, -1};
#endif
    case SYS_openat:
#ifdef SYS_openat2
    case SYS_openat2:
#endif
        return CallShape{Kind::Open, 1, -1};
#ifdef SYS_stat
    case SYS_stat:
    case SYS_lstat:
        return CallShape{Kind::SizeQuery, 0, -1};
#endif
    case SYS_newfstatat:
    case SYS_statx:
        // A path, or with an empty path the descriptor in argument 0.
        return CallShape{Kind::SizeQuery, 1, 0};
    case SYS_fstat:
    case SYS_lseek:
        return CallShape{Kind::SizeQuery, -1, 0};
    case SYS_read:
    case SYS_pread64:
    case SYS_readv:
    case SYS_preadv:
    case SYS_preadv2:
        return CallShape{Kind::Read, -1, 0};
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_pwritev2:
        return CallShape{Kind::Write, -1, 0};
    case SYS_close:
        return CallShape{Kind::Close, -1, 0};
    case SYS_mmap:
        // mmap's descriptor is its fifth argument.
        return CallShape{Kind::Other, -1, 4};
#ifdef SYS_access
    case SYS_access:
    case SYS_readlink:
    case SYS_truncate:
    case SYS_unlink:
    case SYS_chmod:
    case SYS_rename:
        return CallShape{Kind::Other, 0, -1};
#endif
    case SYS_faccessat:
    case SYS_faccessat2:
    case SYS_readlinkat:
    case SYS_unlinkat:
    case SYS_fchmodat:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_utimensat:
        return CallShape{Kind::Other, 1, -1};
    default:
        // Every other call counts when its first argument is a descriptor of the file (fsync,
        // ftruncate, fcntl, flock, fadvise, ...).
        return CallShape{Kind::Other, -1, 0};
    }
}

// A NUL-terminated string from the child's memory (at most 4096 bytes).
std::string peekString(pid_t pid, std::uint64_t address)
{
    std::string out;
    while (out.size() < 4096) {
        errno = 0;
        // PEEKDATA returns data in its result, so an error is told only through errno, which is
        // cleared first.
        const long word = ::ptrace(PTRACE_PEEKDATA, pid, address + out.size(), nullptr);
        if (errno != 0)
            break;
        // Reads a whole word at a time and stops at the first NUL within it.
        char bytes[sizeof word];
        std::memcpy(bytes, &word, sizeof word);
        for (const char c : bytes) {
            if (c == '\0')
                return out;
            out.push_back(c);
        }
    }
    return out;
}

// The child: stops itself so that the parent can set up, runs the body, and leaves without
// running the test program's exit handlers.
[[noreturn]] void runChild(const std::function<void()>& body)
{
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
        ::_exit(kCannotTrace);
    ::raise(SIGSTOP);
    body();
    ::_exit(0);
}

class Tracer final {
public:
    Tracer(pid_t pid, std::string path) : m_pid(pid), m_path(std::move(path))
    {
        std::error_code ignored;
        m_canonical = std::filesystem::weakly_canonical(m_path, ignored);
    }

    // Follows the child to its end.
    TraceResult::Status run()
    {
        using Status = TraceResult::Status;
        int status = 0;
        if (::waitpid(m_pid, &status, 0) != m_pid)
            return Status::ChildFailed;
        if (!WIFSTOPPED(status)) {
            m_ended = true;
            // Ending before the first stop means either TRACEME failed (exit code kCannotTrace) or
            // the child failed.
            return WIFEXITED(status) && WEXITSTATUS(status) == kCannotTrace ? Status::NotTraceable
                                                                            : Status::ChildFailed;
        }
        ::ptrace(PTRACE_SETOPTIONS, m_pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
        int signal = 0;
        for (;;) {
            // Each PTRACE_SYSCALL runs the child to the next entry or exit, and re-delivers any
            // signal held from the previous stop.
            if (::ptrace(PTRACE_SYSCALL, m_pid, nullptr, signal) != 0)
                return Status::ChildFailed;
            signal = 0;
            if (::waitpid(m_pid, &status, 0) != m_pid)
                return Status::ChildFailed;
            if (WIFEXITED(status) || WIFSIGNALED(status)) {
                m_ended = true;
                // Traced only when the body ran to its _exit(0); a crash or other exit code is
                // ChildFailed.
                return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Status::Traced
                                                                     : Status::ChildFailed;
            }
            if (WSTOPSIG(status) == (SIGTRAP | 0x80))
                onSyscallStop();
            else
                signal = WSTOPSIG(status);
        }
    }

    const FileCalls& calls() const { return m_calls; }
    // True once the child has been waited for to its end.
    bool ended() const { return m_ended; }

private:
    bool isThePath(const std::string& path) const
    {
        if (path == m_path)
            return true;
        // A path with another file name cannot be the file, which spares the canonicalisation for
        // most calls.
        if (path.empty() || std::filesystem::path(path).filename() != m_canonical.filename())
            return false;
        std::error_code ignored;
        return std::filesystem::weakly_canonical(path, ignored) == m_canonical;
    }

    void onSyscallStop()
    {
        __ptrace_syscall_info info{};
        // The call returns the number of bytes filled, so 0 or less means no usable information
        // and the stop is ignored.
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, m_pid, sizeof info, &info) <= 0)
            return;
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY)
            onEntry(static_cast<long>(info.entry.nr), info.entry.args);
        else if (info.op == PTRACE_SYSCALL_INFO_EXIT)
            onExit(info.exit.rval);
    }

    void onEntry(long nr, const std::uint64_t* args)
    {
        // Cleared first so an exit stop never pairs with an earlier, unrelated entry.
        m_pending.reset();
        const auto shape = shapeOf(nr);
        bool ours = false;
        const auto path = shape.pathArg >= 0 && args[shape.pathArg] != 0
                              ? peekString(m_pid, args[shape.pathArg])
                              : std::string();
        // A path, when present, decides alone; the descriptor is consulted only for calls without
        // one.
        if (!path.empty()) {
            ours = isThePath(path);
        } else if (shape.fdArg >= 0) {
            ours = m_fds.count(static_cast<int>(args[shape.fdArg])) > 0;
        }
        if (!ours)
            return;
        switch (shape.kind) {
        case Kind::Open:
            ++m_calls.opens;
            break;
        case Kind::SizeQuery:
            ++m_calls.sizeQueries;
            break;
        case Kind::Read:
            ++m_calls.reads;
            break;
        case Kind::Write:
            ++m_calls.writes;
            break;
        case Kind::Close:
            ++m_calls.closes;
            // Removed on entry: once the call is made, the descriptor no longer refers to the
            // file, even if close reports an error.
            m_fds.erase(static_cast<int>(args[0]));
            break;
        case Kind::Other:
            ++m_calls.others[nr];
            break;
        }
        // Set only for calls on the file, so onExit learns the descriptor of an open of the path
        // and of no other.
        m_pending = shape.kind;
    }

    void onExit(std::int64_t result)
    {
        // Example: openat of the path returns 3, so later read(3, …) and close(3) count, and
        // close(3) removes 3 again.
        if (m_pending == Kind::Open && result >= 0)
            m_fds.insert(static_cast<int>(result));
        m_pending.reset();
    }

    pid_t m_pid;
    std::string m_path;
    std::filesystem::path m_canonical;
    // Descriptors currently open on the watched file.
    std::set<int> m_fds;
    std::optional<Kind> m_pending;
    FileCalls m_calls;
    bool m_ended = false;
};

} // namespace

std::string describe(const FileCalls& calls)
{
    std::ostringstream out;
    out << calls.opens << " open, " << calls.sizeQueries << " size query, " << calls.reads
        << " read, " << calls.writes << " write, " << calls.closes << " close";
    for (const auto& [nr, count] : calls.others)
        out << ", " << count << " x call " << nr;
    return out.str();
}

TraceResult traceFileCalls(const std::string& path, const std::function<void()>& body)
{
    TraceResult result;
    const pid_t pid = ::fork();
    // A failed fork returns the default result with no counts.
    if (pid < 0)
        return result;
    // runChild never returns, so the child never runs the tracer code below.
    if (pid == 0)
        runChild(body);
    Tracer tracer(pid, path);
    result.status = tracer.run();
    // After an early return the child may still be stopped under trace; it is killed and reaped so
    // nothing is left behind.
    if (!tracer.ended()) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    result.calls = tracer.calls();
    return result;
}

} // namespace navlore::test

// Whole processes, each beside its floor in the same run (the two alternate round by round):
//   script-session   — `navlore --script` playing a whole Tallomar 4 session, beside /bin/true;
//   save-show, save-diff — `navlore show --json` of a full Tallomar 4 save and `navlore diff` of it
//                      and a copy, beside `navlore --version`: neither loads a window toolkit;
//   startup/<platform> — `navlore --quit-on-paint` beside the bare Qt window (bench/BareWindow),
//                      both quitting on their first paint; offscreen always, xcb when DISPLAY is
//                      set (bench/run.sh starts Xvfb for it).
// Wall time is from fork to reaped; process time is user + system time of the child; peak memory
// is the child's own maximum resident set size (VmHWM as it exits).

#include "bench/BenchSupport.h"
#include "bench/SaveImages.h"

#include "core/SaveImage.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm4File.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace navlore::bench {

namespace {

struct ProcessRun {
    bool ok = false;
    double wall = 0; // seconds
    double cpu = 0;  // seconds, user + system
    double rss = 0;  // bytes, peak resident set
};

// This process's environment, with name set to value when a name is given.
std::vector<std::string> environmentWith(const std::string& name = {},
                                         const std::string& value = {})
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (name.empty() || std::string(*e).rfind(name + "=", 0) != 0)
            env.emplace_back(*e);
    }
    if (!name.empty())
        env.push_back(name + "=" + value);
    return env;
}

// The peak resident set of a stopped process, from /proc; 0 when it cannot be read.
double highWaterMark(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) * 1024.0;
    }
    return 0;
}

// Runs argv to its end with standard input, output and error on /dev/null.
//
// The peak memory is read from the child itself as it exits (it is stopped there through ptrace):
// the rusage figure would also count the memory of this process, which the child shares until
// it has started its program. Where ptrace is not allowed the rusage figure is taken instead.
ProcessRun runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    std::vector<char*> args, envp;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    ProcessRun run;
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    double peak = 0;
    for (;;) {
        if (::wait4(pid, &status, 0, &usage) != pid)
            return run;
        if (WIFEXITED(status) || WIFSIGNALED(status))
            break;
        int signal = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            peak = highWaterMark(pid);
        } else if (WSTOPSIG(status) == SIGTRAP && peak == 0) {
            // Stopped on starting its program: from here on, stop it once more as it exits.
            ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
        } else {
            signal = WSTOPSIG(status);
        }
        ::ptrace(PTRACE_CONT, pid, nullptr, signal);
    }
    run.wall = secondsSince(start);
    run.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.rss = peak > 0 ? peak : static_cast<double>(usage.ru_maxrss) * 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Round-by-round samples of a subject process and its floor process.
struct ProcessSamples {
    SideBySide wall, cpu, rss;

    void add(const ProcessRun& floor, const ProcessRun& subject)
    {
        wall.add(floor.wall, subject.wall);
        cpu.add(floor.cpu, subject.cpu);
        rss.add(floor.rss, subject.rss);
    }
};

void reportProcessCounters(benchmark::State& state, const ProcessSamples& s,
                           const std::string& floorName)
{
    state.counters["wall_ms"] = s.wall.subjectMedian() * 1e3;
    state.counters["cpu_ms"] = s.cpu.subjectMedian() * 1e3;
    state.counters["peak_MB"] = s.rss.subjectMedian() / 1e6;
    state.counters[floorName + "_wall_ms"] = s.wall.floorMedian() * 1e3;
    state.counters[floorName + "_cpu_ms"] = s.cpu.floorMedian() * 1e3;
    state.counters[floorName + "_peak_MB"] = s.rss.floorMedian() / 1e6;
    state.counters["wall_ratio"] = s.wall.ratio();
    state.counters["peak_ratio"] = s.rss.ratio();
}

// One round after the other: floor, subject; subject, floor; ... so that neither side always
// runs on a cache the other has just warmed.
template <typename Prepare>
void benchProcesses(benchmark::State& state, const std::vector<std::string>& floorArgv,
                    const std::vector<std::string>& subjectArgv,
                    const std::vector<std::string>& env, const std::string& floorName,
                    Prepare prepare)
{
    ProcessSamples samples;
    bool floorFirst = true;
    for (auto _ : state) {
        prepare();
        ProcessRun floor, subject;
        if (floorFirst) {
            floor = runProcess(floorArgv, env);
            subject = runProcess(subjectArgv, env);
        } else {
            subject = runProcess(subjectArgv, env);
            floor = runProcess(floorArgv, env);
        }
        floorFirst = !floorFirst;
        if (!floor.ok || !subject.ok) {
            state.SkipWithError(floor.ok ? "the subject failed" : "the floor failed");
            return;
        }
        samples.add(floor, subject);
        state.SetIterationTime(subject.wall);
    }
    reportProcessCounters(state, samples, floorName);
    state.counters["cpu_ratio"] = samples.cpu.ratio();
}

// The script of a whole Tallomar 4 session: open the save, change the money, then in each mode
// select an entry, change its first value and apply it (the item mode marks the entry owned), and
// save. The numbers are the command and control ids of the menu and the main form.
std::string sessionScript(const std::string& savePath)
{
    return "file " + savePath +
           "\n"
           "command 57601\n"    // Open
           "type 1003 123456\n" // money
           "click 1061\n"       // character mode
           "select 1060 5\n"
           "type 1065 80\n"
           "click 1072\n" // apply
           "click 1064\n" // fleet mode
           "select 1060 0\n"
           "type 1065 300\n"
           "click 1072\n"
           "click 1063\n" // city mode
           "select 1060 3\n"
           "type 1065 500\n"
           "click 1072\n"
           "click 1062\n" // item mode
           "select 1060 7\n"
           "click 1131\n"     // owned
           "command 57603\n"; // Save
}

void registerScriptSession(SummaryReporter& reporter, const test::TempDir& dir)
{
    const auto image = fullTm4Image();
    const auto savePath = dir.write("savedat1.tm4", image);
    const auto script = sessionScript(savePath);
    const auto scriptPath = dir.write("session.txt", Bytes(script.begin(), script.end()));
    const auto env = environmentWith();
    benchmark::RegisterBenchmark(
        "script-session",
        [=, &dir](benchmark::State& state) {
            benchProcesses(state, {"/bin/true"}, {NAVLORE_EXE, "--script", scriptPath}, env, "true",
                           [&] { dir.write("savedat1.tm4", image); });
            // The last session's save must have reached the file.
            if (SaveImage(test::readFile(savePath)).u32(test::tm4file::variant(1).money) != 123456)
                state.SkipWithError("the session did not save the money");
        })
        ->Iterations(40)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    reporter.expect("script-session", {"cpu_ms", 20, "ms"});
    reporter.expect("script-session", {"peak_MB", 15, "MB"});
}

// `navlore show` and `navlore diff` of full Tallomar 4 saves beside `navlore --version`, the
// program's own start-up: reading and comparing saves adds little to it.
void registerSaveCommands(SummaryReporter& reporter, const test::TempDir& dir)
{
    const auto image = fullTm4Image();
    const auto savePath = dir.write("savedat1.tm4", image);
    // A copy: diff reads, decodes, compares and encodes all the same (and exits 0).
    const auto copyPath = dir.write("savedat2.tm4", image);
    const auto env = environmentWith();
    const std::pair<std::string, std::vector<std::string>> commands[] = {
        {"save-show", {NAVLORE_EXE, "show", savePath, "--json"}},
        {"save-diff", {NAVLORE_EXE, "diff", savePath, copyPath}},
    };
    for (const auto& [name, argv] : commands) {
        benchmark::RegisterBenchmark(
            name.c_str(),
            [=](benchmark::State& state) {
                benchProcesses(state, {NAVLORE_EXE, "--version"}, argv, env, "version", [] {});
            })
            ->Iterations(40)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        reporter.expect(name, {"wall_ratio", 1.5, "x"});
    }
}

#ifdef BARE_WINDOW_EXE
void registerStartup(SummaryReporter& reporter, const std::string& platform)
{
    const auto env = environmentWith("QT_QPA_PLATFORM", platform);
    const std::string name = "startup/" + platform;
    benchmark::RegisterBenchmark(name.c_str(),
                                 [=](benchmark::State& state) {
                                     benchProcesses(state, {BARE_WINDOW_EXE},
                                                    {NAVLORE_EXE, "--quit-on-paint"}, env, "bare",
                                                    [] {});
                                 })
        ->Iterations(30)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    reporter.expect(name, {"wall_ratio", 1.3, "x"});
    reporter.expect(name, {"peak_ratio", 1.3, "x"});
}
#endif

} // namespace

} // namespace navlore::bench

int main(int argc, char** argv)
{
    using namespace navlore::bench;
    navlore::test::TempDir dir;
    SummaryReporter reporter;
    registerScriptSession(reporter, dir);
    registerSaveCommands(reporter, dir);
#ifdef BARE_WINDOW_EXE
    registerStartup(reporter, "offscreen");
    if (const char* display = std::getenv("DISPLAY"); display && *display)
        registerStartup(reporter, "xcb");
#endif
    return runBenchmarks(argc, argv, reporter);
}

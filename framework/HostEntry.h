#pragma once

// Running the program in real windows, whatever the window host. Which host a program has, and
// how it reaches the host's entry point (linked in, or looked up in a library loaded only when
// windows are shown, so that script mode never loads a widget toolkit), is the program's choice
// (app/CMakeLists.txt): the framework names no host.
//
// The contract of a host entry point:
//   int entry(int argc, char** argv, navlore::CWinApp& app, const navlore::RunOptions& options);
// - argc/argv are the program's arguments as given to main (UTF-8 on every system); a host may
//   read its own options from them and must not keep pointers into them past its return.
// - app is constructed and has m_strCommandFile set (UTF-8 path, empty for none); InitInstance
//   has not run. The entry point makes itself the host (setHost), calls app.InitInstance() (which
//   creates and shows the main window through Host::showFrame) and returns 1 at once, with the
//   host unset, when InitInstance returns false.
// - RunMode::Interactive: runs the message loop until the main window closes
//   (Host::closeFrame); returns 0, or the host's own non-zero code on a failure of its own.
// - RunMode::QuitOnPaint: the same, but ends the loop as soon as the main window has been
//   painted once; returns 0.
// - RunMode::Snapshot: shows nothing to a person and answers message boxes itself; runs
//   runSnapshots (HostRules.h) with a camera of its own and returns what it returns.
// - A host that cannot start at all (no display, a missing library) writes one line starting
//   with "navlore: " to standard error and returns 1.
// - Before returning, the entry point calls setHost(nullptr); app and its windows are destroyed
//   by the caller afterwards.
// A host declares its entry point extern "C", so that a program can look it up by name.

#include <string>

namespace navlore {

class CWinApp;

enum class RunMode {
    Interactive, // the editor, with a person at the windows
    Snapshot,    // images of every window, then quit
    QuitOnPaint, // quit when the main window is first painted (start-up timing)
};

struct RunOptions {
    RunMode mode = RunMode::Interactive;
    std::string folder; // RunMode::Snapshot: the folder for the images (UTF-8)
};

// A host's entry point (the contract above).
using HostEntryFn = int (*)(int argc, char** argv, CWinApp& app, const RunOptions& options);

// Runs app in the window host whose entry point the program hands in (see the contract above)
// and returns its exit code; 1 without one (the program has said why on standard error).
int runInWindows(HostEntryFn entry, int argc, char** argv, CWinApp& app, const RunOptions& options);

} // namespace navlore

// In the browser the HTML host (hosts/web/) is linked into the page's module. The programs built
// for Node (the tests, the command line) have no window host: the symbol stays unresolved.

#include "framework/HostEntry.h"

#include <iostream>

extern "C" int navlore_run_web(int argc, char** argv, navlore::CWinApp& app,
                               const navlore::RunOptions& options) __attribute__((weak));

namespace navlore {

HostEntryFn windowHostEntry()
{
    if (!navlore_run_web) {
        std::cerr << "navlore: this build has no window host (script mode only)\n";
        return nullptr;
    }
    return &navlore_run_web;
}

} // namespace navlore

/*
 * Calls the host's entry point with everything given; exit code 1 without one.
 */
#include "framework/HostEntry.h"

namespace navlore {

int runInWindows(HostEntryFn entry, int argc, char** argv, CWinApp& app, const RunOptions& options)
{
    return entry ? entry(argc, argv, app, options) : 1;
}

} // namespace navlore

#include "framework/HostEntry.h"

namespace navlore {

int runInWindows(int argc, char** argv, CWinApp& app, const RunOptions& options)
{
    const auto entry = windowHostEntry();
    return entry ? entry(argc, argv, app, options) : 1;
}

} // namespace navlore

// Stands in for the Win32 host (platform/win32/) in a build that does not have it: script mode
// works, windows do not.

#include "platform/Host.h"
#include "platform/HostEntry.h"

#include <cstdio>

extern "C" int navlore_run_win32(int, char**, navlore::CWinApp&, const navlore::RunOptions&)
{
    navlore::setHost(nullptr);
    std::fputs("navlore: this build has no window host; only --script works\n", stderr);
    return 1;
}

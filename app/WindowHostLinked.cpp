// A window host linked into the program (Win32 in navlore.exe): its entry point, named by
// app/CMakeLists.txt as NAVLORE_HOST_ENTRY.

#include "app/WindowHost.h"

extern "C" int NAVLORE_HOST_ENTRY(int argc, char** argv, navlore::CWinApp& app,
                                  const navlore::RunOptions& options);

namespace navlore {

HostEntryFn windowHostEntry()
{
    return &NAVLORE_HOST_ENTRY;
}

} // namespace navlore
